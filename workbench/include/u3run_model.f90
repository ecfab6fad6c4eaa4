! u3run_model.f90: the model interface of the workbench u3run for Fortran:
! what u3run_model.h declares for C.  A model in Fortran uses this module
! for the block record (type u3run_block), the constants, the interfaces of
! the functions it exports (abstract: u3run_model_setup_i and so on, one per
! function of u3run_model.h under its name with _i appended) and the
! interfaces of the property services it may call.  Compile it with the
! model, with 8-byte INTEGER and REAL as the library's module u3util wants
! (-fdefault-integer-8 -fdefault-real-8); it holds no code.
!
! Every function is bind(C) under the name of u3run_model.h and takes
! every argument by reference; arrays are assumed-size (*) or sized by
! arguments as described there.  A model states that its function has the
! interface of this module with a procedure declaration, e.g.
!     procedure(u3run_model_setup_i) :: u3run_model_setup
! in any scope of the same file, and gfortran then checks the definition
! against it.
module u3run_model
  use, intrinsic :: iso_c_binding, only: c_int64_t, c_double, c_char
  implicit none
  private :: c_int64_t, c_double, c_char

  ! U3RUN_MODEL_VERSION: what u3run_model_version returns.
  integer(c_int64_t), parameter :: u3run_model_version_number = 1
  ! Kinds of a parameter, the answers of u3run_model_param, U3RUN_CASE_REFUSED.
  integer(c_int64_t), parameter :: u3run_param_number = 1, u3run_param_text = 2
  integer(c_int64_t), parameter :: u3run_param_ok = 0, u3run_param_unknown = 1, &
      u3run_param_bad = 2
  integer(c_int64_t), parameter :: u3run_case_refused = -1
  ! The phases of the services with derivatives.
  integer(c_int64_t), parameter :: u3run_phase_equilibrium = 0, u3run_phase_vapour = 1, &
      u3run_phase_liquid = 2

  ! struct u3run_block: the block as the workbench built it (u3run_model.h
  ! describes each word).  Work streams: the energy balance of the library
  ! takes a work stream's value with a minus sign, an inlet's and an outlet's
  ! alike (inlets minus outlets: -W for an inlet, +W for an outlet), a heat
  ! stream's with a plus sign.
  type, bind(c) :: u3run_block
    integer(c_int64_t) :: nmin, nqin, nmout, nqout, nsubst, subtype, ncomp, nzsub, nys, eoform
    integer(c_int64_t) :: blkid(2)
    integer(c_int64_t) :: kdiag, lovbal
  end type u3run_block

  ! ---- the functions a model exports --------------------------------------------
  abstract interface
    function u3run_model_version_i() bind(c) result(v)
      import :: c_int64_t
      integer(c_int64_t) :: v
    end function u3run_model_version_i

    subroutine u3run_model_setup_i(b, izsub, descmin, descqin, descmout, descqout, nyown, neq, &
        nzmax, ierr) bind(c)
      import :: c_int64_t, u3run_block
      type(u3run_block), intent(in) :: b
      integer(c_int64_t), intent(in) :: izsub(*)
      integer(c_int64_t), intent(inout) :: descmin(16, *), descqin(16, *), descmout(16, *), &
          descqout(16, *)
      integer(c_int64_t), intent(out) :: nyown, neq, nzmax, ierr
    end subroutine u3run_model_setup_i

    subroutine u3run_model_names_i(nword, vnames, enames, ierr) bind(c)
      import :: c_int64_t
      integer(c_int64_t), intent(in) :: nword
      integer(c_int64_t), intent(inout) :: vnames(*), enames(nword, *)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_model_names_i

    subroutine u3run_model_init_i(x, lb, ub, sbnd, scl, fixed, ierr) bind(c)
      import :: c_int64_t, c_double
      real(c_double), intent(inout) :: x(*), lb(*), ub(*), sbnd(*), scl(*)
      integer(c_int64_t), intent(inout) :: fixed(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_model_init_i

    subroutine u3run_model_residuals_i(x, f, ierr) bind(c)
      import :: c_int64_t, c_double
      real(c_double), intent(in) :: x(*)
      real(c_double), intent(inout) :: f(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_model_residuals_i

    subroutine u3run_model_pattern_i(nz, irow, icol, ierr) bind(c)
      import :: c_int64_t
      integer(c_int64_t), intent(out) :: nz, ierr
      integer(c_int64_t), intent(inout) :: irow(*), icol(*)
    end subroutine u3run_model_pattern_i

    subroutine u3run_model_jacobian_i(x, nz, vjac, ierr) bind(c)
      import :: c_int64_t, c_double
      real(c_double), intent(in) :: x(*)
      integer(c_int64_t), intent(in) :: nz
      real(c_double), intent(inout) :: vjac(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_model_jacobian_i

    subroutine u3run_model_param_i(name, name_len, kind, n, values, text, width, ierr) bind(c)
      import :: c_int64_t, c_double, c_char
      integer(c_int64_t), intent(in) :: name_len, kind, n, width
      character(kind=c_char), intent(in) :: name(name_len), text(*)
      real(c_double), intent(in) :: values(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_model_param_i

    subroutine u3run_model_message_i(text, text_len) bind(c)
      import :: c_int64_t, c_char
      integer(c_int64_t), intent(in) :: text_len
      character(kind=c_char), intent(inout) :: text(text_len)
    end subroutine u3run_model_message_i

    subroutine u3run_model_end_i() bind(c)
    end subroutine u3run_model_end_i
  end interface

  ! ---- the services of the workbench, for a model ---------------------------------
  interface
    subroutine u3run_molar_enthalpy(nz, flows, t, p, h, ierr) bind(c, name='u3run_molar_enthalpy')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: nz
      real(c_double), intent(in) :: flows(*), t, p
      real(c_double), intent(out) :: h
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_molar_enthalpy

    subroutine u3run_temperature(nz, flows, p, h, t, vfrac, ierr) bind(c, name='u3run_temperature')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: nz
      real(c_double), intent(in) :: flows(*), p, h
      real(c_double), intent(out) :: t, vfrac
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_temperature

    subroutine u3run_molar_enthalpy_d(nz, flows, t, p, phase, h, dhdt, dhdp, dhdn, vfrac, ierr) &
        bind(c, name='u3run_molar_enthalpy_d')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: nz, phase
      real(c_double), intent(in) :: flows(*), t, p
      real(c_double), intent(out) :: h, dhdt, dhdp, dhdn(*), vfrac
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_molar_enthalpy_d

    subroutine u3run_temperature_d(nz, flows, p, h, phase, t, vfrac, dtdh, dtdp, dtdn, ierr) &
        bind(c, name='u3run_temperature_d')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: nz, phase
      real(c_double), intent(in) :: flows(*), p, h
      real(c_double), intent(out) :: t, vfrac, dtdh, dtdp, dtdn(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_temperature_d

    subroutine u3run_vapour_pressure(nz, t, psat, dpsatdt, ierr) bind(c, name='u3run_vapour_pressure')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: nz
      real(c_double), intent(in) :: t
      real(c_double), intent(out) :: psat(*), dpsatdt(*)
      integer(c_int64_t), intent(out) :: ierr
    end subroutine u3run_vapour_pressure
  end interface
end module u3run_model
