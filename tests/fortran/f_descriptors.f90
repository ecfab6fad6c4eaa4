! f_descriptors: a gfortran caller of the stream descriptor build, with
! 8-byte INTEGER and REAL, through the generated module u3util.
!
! A mixer block MIX1 over four components: two feeds, a heat stream in,
! one product and a work stream out, carrying WATER and ETHANOL only.
program f_descriptors
  use, intrinsic :: iso_c_binding, only: c_int64_t
  use u3util
  implicit none

  interface
    ! The engine stand-in's set-up entry: NCOMP IDs of two packed words each.
    subroutine u3host_setcomp(ncomp, ids) bind(c, name='U3HOST_SETCOMP')
      import :: c_int64_t
      integer(c_int64_t), intent(in) :: ncomp
      integer(c_int64_t), intent(in) :: ids(*)
    end subroutine u3host_setcomp
  end interface

  integer, parameter :: ncomp = 4, nword = 8
  character(len=8), parameter :: cnames(ncomp) = &
      [character(len=8) :: 'WATER', 'METHANOL', 'ETHANOL', 'N2']
  integer :: compids(2, ncomp), cgid(2), blkid(2)
  integer :: idmin(2, 2), idqin(2, 1), idmout(2, 1), idqout(2, 1)
  integer :: descmin(16, 2), descqin(16, 1), descmout(16, 1), descqout(16, 1)
  integer :: subtype(1), izsub(2), ierr, k, kvar, nwords
  integer :: vname(nword), words(3)
  character(len=4*nword) :: text
  character(len=10) :: long
  character(len=3) :: short

  do k = 1, ncomp
    call u3s2i(cnames(k), 2, compids(1, k))
  end do
  call u3host_setcomp(int(ncomp, c_int64_t), compids)

  call u3s2i('MISSING', 2, cgid)
  call u3_msidx_mb_create(cgid)
  write (*, '(a,l1)') 'MSIDX bead created: ', u3_msidx_midxbd(1) > 0

  call u3s2i('MIX1', 2, blkid)
  call u3s2i('FEED1', 2, idmin(1, 1))
  call u3s2i('FEED2', 2, idmin(1, 2))
  call u3s2i('Q1', 2, idqin(1, 1))
  call u3s2i('PROD', 2, idmout(1, 1))
  call u3s2i('W1', 2, idqout(1, 1))
  subtype(1) = 1
  izsub = [1, 3]
  descmin = 0
  descqin = 0
  descmout = 0
  descqout = 0

  call u3sdesc2(2, 1, 1, 1, 1, subtype, 2, izsub, idmin, idqin, idmout, idqout, &
      blkid, descmin, descqin, descmout, descqout, ierr)
  write (*, '(a,i0,a,i0)') 'U3SDESC2 form ', u3_get_eoform(), ': IERR = ', ierr
  call show_all()

  ! The fraction form: five more words per material stream ahead of the fractions.
  call u3_set_eoform(2)
  call u3sdesc2(2, 1, 1, 1, 1, subtype, 2, izsub, idmin, idqin, idmout, idqout, &
      blkid, descmin, descqin, descmout, descqout, ierr)
  write (*, '(a,i0,a,i0)') 'U3SDESC2 form ', u3_get_eoform(), ': IERR = ', ierr
  call show_all()

  ! An empty subset is refused and leaves the descriptors as they were.
  call u3_set_eoform(0)
  call u3sdesc2(2, 1, 1, 1, 1, subtype, 0, izsub, idmin, idqin, idmout, idqout, &
      blkid, descmin, descqin, descmout, descqout, ierr)
  write (*, '(a,i0,a,i0)') 'U3SDESC2 empty subset: IERR = ', ierr, ', outlet KF still ', &
      descmout(1, 1)

  ! Names of model and stream variables.
  call u3vnam(blkid, 'tout', nword, vname)
  call show_name('U3VNAM tout', vname)
  do kvar = -3, 1
    if (kvar == 0) cycle
    call u3svid(blkid, idmin(1, 1), kvar, nword, vname)
    write (text, '(a,i0)') 'U3SVID FEED1 ', kvar
    call show_name(trim(text), vname)
  end do
  call u3svid(blkid, idmout(1, 1), 3, nword, vname)
  call show_name('U3SVID PROD 3', vname)
  call u3svid(blkid, idqin(1, 1), -4, nword, vname)
  call show_name('U3SVID Q1 -4', vname)
  call u3svid(blkid, idqout(1, 1), -5, nword, vname)
  call show_name('U3SVID W1 -5', vname)

  ! Text in and out of packed words.
  nwords = 3
  call u3s2i('ABCDEF', nwords, words)
  call u3i2s(nwords, words, long)
  write (*, '(3a)') 'U3I2S into 10: [', long, ']'
  call u3i2s(nwords, words, short)
  write (*, '(3a)') 'U3I2S into 3: [', short, ']'
  call u3i2s(1, words(3), short)
  write (*, '(3a)') 'third word: [', short, ']'

  call u3_msidx_mb_destroy()
  write (*, '(a,i0)') 'MSIDX bead after destroy: ', u3_msidx_midxbd(1)

contains

  subroutine show_all()
    integer :: j
    do j = 1, 2
      call show_material('inlet  ', descmin(:, j))
    end do
    call show_information('heat in', descqin(:, 1))
    call show_material('outlet ', descmout(:, 1))
    call show_information('work   ', descqout(:, 1))
  end subroutine show_all

  subroutine show_material(what, desc)
    character(len=*), intent(in) :: what
    integer, intent(in) :: desc(16)
    character(len=8) :: id, blk
    integer :: ny
    call u3i2s(2, desc(3), id)
    call u3i2s(2, desc(9), blk)
    call u3_mstrm_ny(desc, ny)
    write (*, '(2x,a,1x,a,a,i0,a,i0,a,i0,a,i0,a,i0,a,i0,2a,a,i0,a,i0)') what, id, &
        ' KF=', desc(1), ' NCF=', desc(2), ' KPH=', desc(5), ' KODE=', desc(6), &
        ' NZC=', desc(7), ' IMSIDX=', desc(8), ' BLKID=', trim(blk), &
        ' FORM=', desc(11), ' NY=', ny
  end subroutine show_material

  subroutine show_information(what, desc)
    character(len=*), intent(in) :: what
    integer, intent(in) :: desc(16)
    character(len=8) :: id, blk
    integer :: ny
    call u3i2s(2, desc(2), id)
    call u3i2s(2, desc(4), blk)
    call u3_istrm_ny(ny)
    write (*, '(2x,a,1x,a,a,i0,2a,a,i0)') what, id, ' KF=', desc(1), &
        ' BLKID=', trim(blk), ' NY=', ny
  end subroutine show_information

  subroutine show_name(what, name)
    character(len=*), intent(in) :: what
    integer, intent(in) :: name(nword)
    character(len=4*nword) :: s
    call u3i2s(nword, name, s)
    write (*, '(4a)') what, ': [', trim(s), ']'
  end subroutine show_name

end program f_descriptors
