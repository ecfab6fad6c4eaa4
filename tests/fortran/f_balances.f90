! f_balances: a gfortran caller of the stream-set balances, with 8-byte
! INTEGER, REAL and LOGICAL, through the generated module u3util.
!
! A mixer block MIX1 over four components: two feeds and a heat stream in,
! one product and a work stream out, carrying WATER and ETHANOL.  Its
! overall balance, the balances of ETHANOL and WATER (in that order) and the
! energy balance, taken through U3SRES, U3SPAT and U3SJAC in the
! component-flow form and in the fraction form.
program f_balances
  use, intrinsic :: iso_c_binding, only: c_int64_t, c_double
  use u3util
  implicit none

  interface
    ! The engine stand-in's set-up entries: NCOMP component IDs of two packed
    ! words each; an information stream of class CLS (2 heat, 3 work).
    subroutine u3host_setcomp(ncomp, ids) bind(c, name='U3HOST_SETCOMP')
      import :: c_int64_t
      integer(c_int64_t), intent(in) :: ncomp
      integer(c_int64_t), intent(in) :: ids(*)
    end subroutine u3host_setcomp
    subroutine u3host_addinfo(id, cls, value, istrm) bind(c, name='U3HOST_ADDINFO')
      import :: c_int64_t, c_double
      integer(c_int64_t), intent(in) :: id(2), cls
      real(c_double), intent(in) :: value
      integer(c_int64_t), intent(out) :: istrm
    end subroutine u3host_addinfo
  end interface

  integer, parameter :: ncomp = 4, nword = 8, ncbal = 2
  character(len=8), parameter :: cnames(ncomp) = &
      [character(len=8) :: 'WATER', 'METHANOL', 'ETHANOL', 'N2']
  integer :: compids(2, ncomp), cgid(2), blkid(2)
  integer :: idmin(2, 2), idqin(2, 1), idmout(2, 1), idqout(2, 1)
  integer :: descmin(16, 2), descqin(16, 1), descmout(16, 1), descqout(16, 1)
  integer :: subtype(1), izsub(2), icbal(ncbal), ierr, k, istrm

  do k = 1, ncomp
    call u3s2i(cnames(k), 2, compids(1, k))
  end do
  call u3host_setcomp(int(ncomp, c_int64_t), compids)

  call u3s2i('MISSING', 2, cgid)
  call u3_msidx_mb_create(cgid)
  call u3s2i('MIX1', 2, blkid)
  call u3s2i('FEED1', 2, idmin(1, 1))
  call u3s2i('FEED2', 2, idmin(1, 2))
  call u3s2i('Q1', 2, idqin(1, 1))
  call u3s2i('PROD', 2, idmout(1, 1))
  call u3s2i('W1', 2, idqout(1, 1))
  call u3host_addinfo(idqin(1, 1), 2_c_int64_t, 0.0_c_double, istrm)
  call u3host_addinfo(idqout(1, 1), 3_c_int64_t, 0.0_c_double, istrm)
  subtype(1) = 1
  izsub = [1, 3]
  icbal = [3, 1]

  call balances(0)
  call balances(2)

  call u3_set_eoform(0)
  call u3_msidx_mb_destroy()

contains

  subroutine balances(form)
    integer, intent(in) :: form
    integer :: ny, nf, nz, neq, njac, i
    real, allocatable :: x(:), resid(:), vjac(:)
    integer, allocatable :: irow(:), icol(:), enames(:, :)
    character(len=4*nword) :: text

    call u3_set_eoform(form)
    call u3sdesc2(2, 1, 1, 1, 1, subtype, 2, izsub, idmin, idqin, idmout, idqout, &
        blkid, descmin, descqin, descmout, descqout, ierr)
    call u3sny(2, 1, 1, 1, descmin, descqin, descmout, descqout, ny)
    call u3snf(2, 1, 1, 1, ncbal, .true., nf)
    call u3snnz(2, 1, 1, 1, ncbal, .true., nz)
    write (*, '(a,i0,a,i0,a,i0,a,i0,a,i0)') 'form ', form, ': IERR = ', ierr, ', NY = ', ny, &
        ', NF = ', nf, ', NNZ = ', nz

    allocate (x(ny), resid(nf), vjac(nz), irow(nz), icol(nz), enames(nword, nf))
    x = [(0.25 * i, i = 1, ny)]

    neq = 0
    njac = 0
    call u3spat(2, 1, 1, 1, descmin, descqin, descmout, descqout, ncbal, icbal, .true., &
        neq, njac, irow, icol)
    write (*, '(a,i0,a,i0)') '  U3SPAT: NEQ = ', neq, ', NJAC = ', njac
    njac = 0
    call u3sjac(2, 1, 1, 1, descmin, descqin, descmout, descqout, ncbal, icbal, .true., &
        x, njac, vjac)
    write (*, '(a,i0)') '  U3SJAC: NJAC = ', njac
    neq = 0
    call u3sres(2, 1, 1, 1, descmin, descqin, descmout, descqout, ncbal, icbal, .true., &
        x, neq, resid)
    write (*, '(a,i0)') '  U3SRES: NEQ = ', neq
    neq = 0
    call u3sel(2, 1, 1, 1, blkid, ncbal, icbal, .true., nword, neq, enames)

    do i = 1, nf
      call u3i2s(nword, enames(1, i), text)
      write (*, '(2x,a,i0,1x,a,a,f12.5)') 'row ', i, trim(text), ': residual', resid(i)
      do k = 1, nz
        if (irow(k) == i) write (*, '(4x,a,i0,a,i0,a,f10.5)') 'entry ', k, ' column ', &
            icol(k), ' value ', vjac(k)
      end do
    end do
    deallocate (x, resid, vjac, irow, icol, enames)
  end subroutine balances

end program f_balances
