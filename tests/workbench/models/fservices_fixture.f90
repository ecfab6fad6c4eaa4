! fservices_fixture.f90: a fixture model of the workbench's tests, in
! Fortran, that calls every property service through the module u3run_model,
! so that an interface of the module that differs from the header's (an
! argument left out or in another order) shows.  A heater: one material
! inlet, heat streams in, one material outlet; its own variable is the
! outlet's temperature T.  Equations: the stream-set balances (U3SRES, with
! the overall balance), P(out) - P(in) = 0, and H(out) - h(F(out), T) = 0 by
! u3run_molar_enthalpy_d, with its analytic derivatives (check compares them
! with the numerical ones).  Its set-up of T checks the other services
! against it: u3run_temperature_d gives back the inlet's temperature from its
! enthalpy, with dT/dH the inverse of dH/dT, and u3run_vapour_pressure's
! slope matches its own central difference; each is a fault of the run
! (IERR 7) when it does not.  Component-flow form only.
module fservices_block
  use, intrinsic :: iso_c_binding, only: c_int64_t, c_double, c_char
  use u3run_model
  implicit none
  type(u3run_block), save :: blk
  integer(c_int64_t), allocatable, save :: izsub(:), dmin(:, :), dqin(:, :), dmout(:, :), dqout(:, :)
  logical(8), save :: lovbal = .true.
  integer(c_int64_t), save :: nf = 0, kt = 0
contains
  subroutine take(desc, n, copy)
    integer(c_int64_t), intent(in) :: desc(16, *), n
    integer(c_int64_t), allocatable, intent(out) :: copy(:, :)
    allocate(copy(16, max(n, 1_c_int64_t)))
    copy = 0
    if (n > 0) copy(:, 1:n) = desc(:, 1:n)
  end subroutine take

  ! The outlet's (or inlet's) component flows.
  subroutine flows_of(desc, x, f)
    use u3util, only: u3_mstrm_kfi
    integer(c_int64_t), intent(in) :: desc(16)
    real(c_double), intent(in) :: x(*)
    real(c_double), intent(out) :: f(:)
    integer(c_int64_t) :: i
    do i = 1, blk%nzsub
      f(i) = max(x(u3_mstrm_kfi(desc, i)), 0.0_c_double)
    end do
  end subroutine flows_of
end module fservices_block

function u3run_model_version() bind(c, name='u3run_model_version') result(v)
  use fservices_block
  implicit none
  integer(c_int64_t) :: v
  v = u3run_model_version_number
end function u3run_model_version

subroutine u3run_model_setup(b, izsub_in, descmin, descqin, descmout, descqout, nyown, neq, &
    nzmax, ierr) bind(c, name='u3run_model_setup')
  use fservices_block
  use u3util
  implicit none
  type(u3run_block), intent(in) :: b
  integer(c_int64_t), intent(in) :: izsub_in(*)
  integer(c_int64_t), intent(inout) :: descmin(16, *), descqin(16, *), descmout(16, *), &
      descqout(16, *)
  integer(c_int64_t), intent(out) :: nyown, neq, nzmax, ierr
  integer(c_int64_t) :: nz
  if (b%nmin /= 1 .or. b%nmout /= 1 .or. b%nqout /= 0 .or. b%eoform /= 0) then
    ierr = 3
    return
  end if
  blk = b
  izsub = izsub_in(1:b%nzsub)
  call take(descmin, b%nmin, dmin)
  call take(descqin, b%nqin, dqin)
  call take(descmout, b%nmout, dmout)
  call take(descqout, b%nqout, dqout)
  call u3snf(b%nmin, b%nqin, b%nmout, b%nqout, b%nzsub, lovbal, nf)
  call u3snnz(b%nmin, b%nqin, b%nmout, b%nqout, b%nzsub, lovbal, nz)
  kt = b%nys + 1
  nyown = 1
  neq = nf + 2
  nzmax = nz + 2 + b%nzsub + 3
  ierr = 0
end subroutine u3run_model_setup

subroutine u3run_model_names(nword, vnames, enames, ierr) bind(c, name='u3run_model_names')
  use fservices_block
  use u3util
  implicit none
  integer(c_int64_t), intent(in) :: nword
  integer(c_int64_t), intent(inout) :: vnames(*), enames(nword, *)
  integer(c_int64_t), intent(out) :: ierr
  integer(c_int64_t) :: neq
  neq = 0
  call u3vnam(blk%blkid, 'TEMP', nword, vnames)
  call u3sel(blk%nmin, blk%nqin, blk%nmout, blk%nqout, blk%blkid, blk%nzsub, izsub, lovbal, nword, &
      neq, enames)
  call u3enam(blk%blkid, 'PRES', nword, enames(1, neq + 1))
  call u3enam(blk%blkid, 'ENTH', nword, enames(1, neq + 2))
  ierr = 0
end subroutine u3run_model_names

subroutine u3run_model_init(x, lb, ub, sbnd, scl, fixed, ierr) bind(c, name='u3run_model_init')
  use fservices_block
  use u3util
  implicit none
  real(c_double), intent(inout) :: x(*), lb(*), ub(*), sbnd(*), scl(*)
  integer(c_int64_t), intent(inout) :: fixed(*)
  integer(c_int64_t), intent(out) :: ierr
  real(c_double) :: f(blk%nzsub), dn(blk%nzsub), ps(blk%nzsub), dps(blk%nzsub), up(blk%nzsub), &
      down(blk%nzsub)
  real(c_double) :: p, h, t, v, dtdh, dtdp, hh, dhdt, dhdp, tu, td
  integer(c_int64_t) :: err, i
  associate (unread => fixed(1:0))  ! T is free
  end associate
  call flows_of(dmin(:, 1), x, f)
  p = x(u3_mstrm_kp(dmin(:, 1)))
  h = x(u3_mstrm_kh(dmin(:, 1)))
  call u3run_temperature_d(blk%nzsub, f, p, h, u3run_phase_equilibrium, t, v, dtdh, dtdp, dn, err)
  ierr = 7  ! IERR 2 of a service: below an Antoine set (toluene's starts at 308.52 K)
  if (err == 1) return
  call u3run_molar_enthalpy_d(blk%nzsub, f, t, p, u3run_phase_equilibrium, hh, dhdt, dhdp, dn, v, err)
  if (err == 1 .or. abs(hh - h) > 1e-9 * abs(h) .or. abs(dtdh * dhdt - 1) > 1e-9) return
  tu = t + 1e-3
  td = t - 1e-3
  call u3run_vapour_pressure(blk%nzsub, t, ps, dps, err)
  call u3run_vapour_pressure(blk%nzsub, tu, up, ps, err)
  call u3run_vapour_pressure(blk%nzsub, td, down, ps, err)
  do i = 1, blk%nzsub
    if (abs(dps(i) - (up(i) - down(i)) / (tu - td)) > 1e-5 * dps(i)) return
  end do
  x(kt) = t
  lb(kt) = 100
  ub(kt) = 2000
  sbnd(kt) = 50
  scl(kt) = 100
  ierr = 0
end subroutine u3run_model_init

subroutine u3run_model_residuals(x, f, ierr) bind(c, name='u3run_model_residuals')
  use fservices_block
  use u3util
  implicit none
  real(c_double), intent(in) :: x(*)
  real(c_double), intent(inout) :: f(*)
  integer(c_int64_t), intent(out) :: ierr
  real(c_double) :: fl(blk%nzsub), dn(blk%nzsub), h, dhdt, dhdp, v
  integer(c_int64_t) :: neq
  neq = 0
  call u3sres(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, x, neq, f)
  f(neq + 1) = x(u3_mstrm_kp(dmout(:, 1))) - x(u3_mstrm_kp(dmin(:, 1)))
  call flows_of(dmout(:, 1), x, fl)
  call u3run_molar_enthalpy_d(blk%nzsub, fl, x(kt), x(u3_mstrm_kp(dmout(:, 1))), &
      u3run_phase_equilibrium, h, dhdt, dhdp, dn, v, ierr)
  if (ierr == 2) ierr = 0
  f(neq + 2) = x(u3_mstrm_kh(dmout(:, 1))) - h
end subroutine u3run_model_residuals

subroutine u3run_model_pattern(nz, irow, icol, ierr) bind(c, name='u3run_model_pattern')
  use fservices_block
  use u3util
  implicit none
  integer(c_int64_t), intent(out) :: nz, ierr
  integer(c_int64_t), intent(inout) :: irow(*), icol(*)
  integer(c_int64_t) :: neq, njac, i
  neq = 0
  njac = 0
  call u3spat(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, neq, njac, irow, icol)
  irow(njac + 1:njac + 2) = neq + 1
  icol(njac + 1) = u3_mstrm_kp(dmout(:, 1))
  icol(njac + 2) = u3_mstrm_kp(dmin(:, 1))
  njac = njac + 2
  do i = 1, blk%nzsub
    njac = njac + 1
    irow(njac) = neq + 2
    icol(njac) = u3_mstrm_kfi(dmout(:, 1), i)
  end do
  irow(njac + 1:njac + 3) = neq + 2
  icol(njac + 1) = u3_mstrm_kp(dmout(:, 1))
  icol(njac + 2) = u3_mstrm_kh(dmout(:, 1))
  icol(njac + 3) = kt
  nz = njac + 3
  ierr = 0
end subroutine u3run_model_pattern

subroutine u3run_model_jacobian(x, nz, vjac, ierr) bind(c, name='u3run_model_jacobian')
  use fservices_block
  use u3util
  implicit none
  real(c_double), intent(in) :: x(*)
  integer(c_int64_t), intent(in) :: nz
  real(c_double), intent(inout) :: vjac(*)
  integer(c_int64_t), intent(out) :: ierr
  real(c_double) :: fl(blk%nzsub), dn(blk%nzsub), h, dhdt, dhdp, v
  integer(c_int64_t) :: njac
  njac = 0
  call u3sjac(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, x, njac, vjac)
  vjac(njac + 1) = 1
  vjac(njac + 2) = -1
  njac = njac + 2
  call flows_of(dmout(:, 1), x, fl)
  call u3run_molar_enthalpy_d(blk%nzsub, fl, x(kt), x(u3_mstrm_kp(dmout(:, 1))), &
      u3run_phase_equilibrium, h, dhdt, dhdp, dn, v, ierr)
  if (ierr == 2) ierr = 0
  vjac(njac + 1:njac + blk%nzsub) = -dn
  njac = njac + blk%nzsub
  vjac(njac + 1) = -dhdp
  vjac(njac + 2) = 1
  vjac(njac + 3) = -dhdt
  if (njac + 3 /= nz) ierr = 2
end subroutine u3run_model_jacobian

subroutine u3run_model_end() bind(c, name='u3run_model_end')
  use fservices_block
  implicit none
  if (allocated(izsub)) deallocate(izsub, dmin, dqin, dmout, dqout)
end subroutine u3run_model_end

! Every entry point above with the module's interface, checked by the compiler.
subroutine fservices_interfaces()
  use u3run_model
  implicit none
  procedure(u3run_model_version_i) :: u3run_model_version
  procedure(u3run_model_setup_i) :: u3run_model_setup
  procedure(u3run_model_names_i) :: u3run_model_names
  procedure(u3run_model_init_i) :: u3run_model_init
  procedure(u3run_model_residuals_i) :: u3run_model_residuals
  procedure(u3run_model_pattern_i) :: u3run_model_pattern
  procedure(u3run_model_jacobian_i) :: u3run_model_jacobian
  procedure(u3run_model_end_i) :: u3run_model_end
end subroutine fservices_interfaces
