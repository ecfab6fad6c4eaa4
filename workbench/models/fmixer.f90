! fmixer.f90: the mixer of the workbench written in Fortran: material streams
! and heat or work streams into one outlet, with the stream-set balances
! (U3SRES, U3SPAT, U3SJAC: the overall mass balance when the case asks for
! it, one balance per component of the block, the energy balance), the
! outlet pressure: the lowest inlet pressure less the parameter dp (Pa,
! default 0), and without the overall balance the outlet's total flow as the
! sum of its component flows (TOTAL_FLOW, last).  The same equations, in the
! same order and with the same names, as the C++ mixer (mixer.cpp and the
! total-flow equation of model_block.hpp), and the same reasons when it
! refuses a value of dp or a block of another shape (u3run_model_message).
! Component-flow form only; analytic derivatives.
!
! Compiled with 8-byte INTEGER, REAL and LOGICAL, as the library's module
! u3util wants; every entry point is bind(C) under the name that
! u3run_model.h gives it, every argument by reference.  The block record and
! the constants come from the module u3run_model, and fmixer_interfaces at
! the end states each entry point's interface from it, so that the compiler
! checks every definition here against the workbench's.  The interface fixes
! the arguments, so some go unread: each such entry names them in an empty
! associate block (of no elements), which says so to the compiler as well,
! and the file compiles without a warning under -Wall -Wextra.

module fmixer_block
  use, intrinsic :: iso_c_binding, only: c_int64_t, c_double, c_char
  ! The block record, the constants and the interfaces of u3run_model.h.
  use u3run_model
  implicit none

  type(u3run_block), save :: blk
  integer(c_int64_t), allocatable, save :: izsub(:), dmin(:, :), dqin(:, :), dmout(:, :), &
      dqout(:, :)
  ! The overall balance; without it, the total-flow equation in its place.
  logical(8), save :: lovbal = .false.
  real(c_double), save :: dp = 0
  integer(c_int64_t), save :: kpout = 0, kpref = 0, neqm = 0
  ! Why the last call failed, for u3run_model_message.
  character(len=200), save :: message = ' '

contains

  ! Whether the block has the mixer's shape: one or more material inlets, one
  ! material outlet, heat or work streams in only, the component-flow form;
  ! else the reason in MESSAGE, in the words of the C++ models.
  logical function fits(b)
    type(u3run_block), intent(in) :: b
    fits = .false.
    if (b%nmin < 1) then
      call misfit(b%nmin, 'material inlet', 'one or more')
    else if (b%nmout /= 1) then
      call misfit(b%nmout, 'material outlet', 'one')
    else if (b%nqout /= 0) then
      call misfit(b%nqout, 'outlet heat or work stream', 'none')
    else if (b%eoform /= 0) then
      write (message, '(a,i0,a)') "the case's stream form is ", b%eoform, &
          ' (options.form); this model works in the component-flow form, 0, only'
    else
      fits = .true.
    end if
  end function fits

  ! "the block has N WHATs; this model takes TAKES" into MESSAGE.
  subroutine misfit(n, what, takes)
    integer(c_int64_t), intent(in) :: n
    character(len=*), intent(in) :: what, takes
    character(len=24) :: count
    if (n == 0) then
      count = 'no'
    else
      write (count, '(i0)') n
    end if
    if (n == 1) then
      message = 'the block has ' // trim(count) // ' ' // what // '; this model takes ' // takes
    else
      message = 'the block has ' // trim(count) // ' ' // what // 's; this model takes ' // takes
    end if
  end subroutine misfit

  ! A copy of N descriptors, one of room at least.
  subroutine take(desc, n, copy)
    integer(c_int64_t), intent(in) :: desc(16, *), n
    integer(c_int64_t), allocatable, intent(out) :: copy(:, :)
    allocate(copy(16, max(n, 1_c_int64_t)))
    copy = 0
    if (n > 0) copy(:, 1:n) = desc(:, 1:n)
  end subroutine take

  ! The outlet's total flow: the sum of its component flows, in the order of
  ! the block's components, less FT(out); entries FI(out) for i = 1..NZSUB,
  ! then FT(out), with derivatives 1 and -1.
  function total_flow_residual(x) result(r)
    use u3util, only: u3_mstrm_kfi, u3_mstrm_kft
    real(c_double), intent(in) :: x(*)
    real(c_double) :: r, flows
    integer(c_int64_t) :: i
    flows = 0
    do i = 1, blk%nzsub
      flows = flows + x(u3_mstrm_kfi(dmout(:, 1), i))
    end do
    r = flows - x(u3_mstrm_kft(dmout(:, 1)))
  end function total_flow_residual

  ! Its entries as equation ROW, after the NJAC entries there; NJAC is advanced.
  subroutine total_flow_pattern(row, njac, irow, icol)
    use u3util, only: u3_mstrm_kfi, u3_mstrm_kft
    integer(c_int64_t), intent(in) :: row
    integer(c_int64_t), intent(inout) :: njac, irow(*), icol(*)
    integer(c_int64_t) :: i
    do i = 1, blk%nzsub
      njac = njac + 1
      irow(njac) = row
      icol(njac) = u3_mstrm_kfi(dmout(:, 1), i)
    end do
    njac = njac + 1
    irow(njac) = row
    icol(njac) = u3_mstrm_kft(dmout(:, 1))
  end subroutine total_flow_pattern

  subroutine total_flow_jacobian(njac, vjac)
    integer(c_int64_t), intent(inout) :: njac
    real(c_double), intent(inout) :: vjac(*)
    vjac(njac + 1:njac + blk%nzsub) = 1.0
    vjac(njac + blk%nzsub + 1) = -1.0
    njac = njac + blk%nzsub + 1
  end subroutine total_flow_jacobian

end module fmixer_block

function u3run_model_version() bind(c, name='u3run_model_version') result(v)
  use fmixer_block
  implicit none
  integer(c_int64_t) :: v
  v = u3run_model_version_number
end function u3run_model_version

subroutine u3run_model_param(name, name_len, kind, n, values, text, width, ierr) &
    bind(c, name='u3run_model_param')
  use fmixer_block
  implicit none
  integer(c_int64_t), intent(in) :: name_len, kind, n, width
  character(kind=c_char), intent(in) :: name(name_len), text(*)
  real(c_double), intent(in) :: values(*)
  integer(c_int64_t), intent(out) :: ierr
  associate (unread_text => text(1:0), unread_width => width)  ! dp is a number
  end associate
  if (name_len /= 2) then
    ierr = u3run_param_unknown
  else if (name(1) /= 'd' .or. name(2) /= 'p') then
    ierr = u3run_param_unknown
  else if (kind /= u3run_param_number .or. n /= 1) then
    ierr = u3run_param_bad
  else if (.not. (values(1) >= 0)) then
    ierr = u3run_param_bad
  else
    dp = values(1)
    ierr = u3run_param_ok
  end if
  if (ierr == u3run_param_unknown) message = 'it takes dp'
  if (ierr == u3run_param_bad) message = 'dp must be one number >= 0 (Pa)'
end subroutine u3run_model_param

subroutine u3run_model_message(text, text_len) bind(c, name='u3run_model_message')
  use fmixer_block
  implicit none
  integer(c_int64_t), intent(in) :: text_len
  character(kind=c_char), intent(inout) :: text(text_len)
  integer(c_int64_t) :: k
  do k = 1, text_len
    if (k <= len(message)) then
      text(k) = message(k:k)
    else
      text(k) = ' '
    end if
  end do
end subroutine u3run_model_message

subroutine u3run_model_setup(b, izsub_in, descmin, descqin, descmout, descqout, nyown, neq, &
    nzmax, ierr) &
    bind(c, name='u3run_model_setup')
  use fmixer_block
  use u3util
  implicit none
  type(u3run_block), intent(in) :: b
  integer(c_int64_t), intent(in) :: izsub_in(*)
  integer(c_int64_t), intent(inout) :: descmin(16, *), descqin(16, *), descmout(16, *), &
      descqout(16, *)
  integer(c_int64_t), intent(out) :: nyown, neq, nzmax, ierr
  integer(c_int64_t) :: nf, nz
  ! One outlet, at least one material inlet, the component-flow form.
  if (.not. fits(b)) then
    ierr = u3run_case_refused
    return
  end if
  blk = b
  izsub = izsub_in(1:b%nzsub)
  call take(descmin, b%nmin, dmin)
  call take(descqin, b%nqin, dqin)
  call take(descmout, b%nmout, dmout)
  call take(descqout, b%nqout, dqout)
  lovbal = btest(b%lovbal, 0)
  call u3snf(b%nmin, b%nqin, b%nmout, b%nqout, b%nzsub, lovbal, nf)
  call u3snnz(b%nmin, b%nqin, b%nmout, b%nqout, b%nzsub, lovbal, nz)
  neqm = nf + 1
  nzmax = nz + 2
  if (.not. lovbal) then
    neqm = neqm + 1
    nzmax = nzmax + b%nzsub + 1
  end if
  nyown = 0
  neq = neqm
  ierr = 0
end subroutine u3run_model_setup

subroutine u3run_model_names(nword, vnames, enames, ierr) bind(c, name='u3run_model_names')
  use fmixer_block
  use u3util
  implicit none
  integer(c_int64_t), intent(in) :: nword
  integer(c_int64_t), intent(inout) :: vnames(*), enames(nword, *)
  integer(c_int64_t), intent(out) :: ierr
  integer(c_int64_t) :: neq
  associate (unread => vnames(1:0))  ! no variables of its own
  end associate
  neq = 0
  call u3sel(blk%nmin, blk%nqin, blk%nmout, blk%nqout, blk%blkid, blk%nzsub, izsub, lovbal, nword, &
      neq, enames)
  neq = neq + 1
  call u3enam(blk%blkid, 'OUTLET_PRES', nword, enames(1, neq))
  if (.not. lovbal) then
    neq = neq + 1
    call u3enam(blk%blkid, 'TOTAL_FLOW', nword, enames(1, neq))
  end if
  ierr = merge(0, 2, neq == neqm)
end subroutine u3run_model_names

subroutine u3run_model_init(x, lb, ub, sbnd, scl, fixed, ierr) bind(c, name='u3run_model_init')
  use fmixer_block
  use u3util
  implicit none
  real(c_double), intent(inout) :: x(*), lb(*), ub(*), sbnd(*), scl(*)
  integer(c_int64_t), intent(inout) :: fixed(*)
  integer(c_int64_t), intent(out) :: ierr
  integer(c_int64_t) :: k, kp
  associate (unread_lb => lb(1:0), unread_ub => ub(1:0), unread_sbnd => sbnd(1:0), &
      unread_scl => scl(1:0), unread_fixed => fixed(1:0))  ! the streams' as U3SPTX wrote them
  end associate
  ! The reference is the inlet of the lowest pressure at the start (inlets are fixed).
  kpout = u3_mstrm_kp(dmout(:, 1))
  kpref = u3_mstrm_kp(dmin(:, 1))
  do k = 2, blk%nmin
    kp = u3_mstrm_kp(dmin(:, k))
    if (x(kp) < x(kpref)) kpref = kp
  end do
  ierr = 0
end subroutine u3run_model_init

subroutine u3run_model_residuals(x, f, ierr) bind(c, name='u3run_model_residuals')
  use fmixer_block
  use u3util
  implicit none
  real(c_double), intent(in) :: x(*)
  real(c_double), intent(inout) :: f(*)
  integer(c_int64_t), intent(out) :: ierr
  integer(c_int64_t) :: neq
  neq = 0
  call u3sres(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, x, neq, f)
  f(neq + 1) = x(kpout) - x(kpref) + dp
  if (.not. lovbal) f(neq + 2) = total_flow_residual(x)
  ierr = 0
end subroutine u3run_model_residuals

subroutine u3run_model_pattern(nz, irow, icol, ierr) bind(c, name='u3run_model_pattern')
  use fmixer_block
  use u3util
  implicit none
  integer(c_int64_t), intent(out) :: nz, ierr
  integer(c_int64_t), intent(inout) :: irow(*), icol(*)
  integer(c_int64_t) :: neq, njac
  neq = 0
  njac = 0
  call u3spat(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, neq, njac, irow, icol)
  neq = neq + 1
  irow(njac + 1) = neq
  icol(njac + 1) = kpout
  irow(njac + 2) = neq
  icol(njac + 2) = kpref
  njac = njac + 2
  if (.not. lovbal) call total_flow_pattern(neq + 1, njac, irow, icol)
  nz = njac
  ierr = 0
end subroutine u3run_model_pattern

subroutine u3run_model_jacobian(x, nz, vjac, ierr) bind(c, name='u3run_model_jacobian')
  use fmixer_block
  use u3util
  implicit none
  real(c_double), intent(in) :: x(*)
  integer(c_int64_t), intent(in) :: nz
  real(c_double), intent(inout) :: vjac(*)
  integer(c_int64_t), intent(out) :: ierr
  integer(c_int64_t) :: njac
  njac = 0
  call u3sjac(blk%nmin, blk%nqin, blk%nmout, blk%nqout, dmin, dqin, dmout, dqout, blk%nzsub, &
      izsub, lovbal, x, njac, vjac)
  vjac(njac + 1) = 1.0
  vjac(njac + 2) = -1.0
  njac = njac + 2
  if (.not. lovbal) call total_flow_jacobian(njac, vjac)
  ierr = merge(0, 2, njac == nz)
end subroutine u3run_model_jacobian

subroutine u3run_model_end() bind(c, name='u3run_model_end')
  use fmixer_block
  implicit none
  if (allocated(izsub)) deallocate(izsub, dmin, dqin, dmout, dqout)
  dp = 0
  kpout = 0
  kpref = 0
  neqm = 0
  lovbal = .false.
  message = ' '
end subroutine u3run_model_end

! The entry points above with the interfaces of the module u3run_model: a
! definition that differs from its interface (an argument's type, rank or
! intent) is reported where the file is compiled.  Never called.
subroutine fmixer_interfaces()
  use u3run_model
  implicit none
  procedure(u3run_model_version_i) :: u3run_model_version
  procedure(u3run_model_param_i) :: u3run_model_param
  procedure(u3run_model_message_i) :: u3run_model_message
  procedure(u3run_model_setup_i) :: u3run_model_setup
  procedure(u3run_model_names_i) :: u3run_model_names
  procedure(u3run_model_init_i) :: u3run_model_init
  procedure(u3run_model_residuals_i) :: u3run_model_residuals
  procedure(u3run_model_pattern_i) :: u3run_model_pattern
  procedure(u3run_model_jacobian_i) :: u3run_model_jacobian
  procedure(u3run_model_end_i) :: u3run_model_end
end subroutine fmixer_interfaces
