! f_messages: a gfortran caller of the messages, the names and the text
! utilities, with 8-byte INTEGER, REAL and LOGICAL, through the generated
! module u3util: the hidden lengths of CHARACTER arguments (a name and an
! array of lines), the NUL-terminated entries, and LOGICAL both ways: read
! by the library from gfortran's .true. and .false., written by the library
! as -1 and 0.
!
! The engine stand-in prints messages on standard output; the program flushes
! its own output before every call that may print, so that the lines keep
! their order.
program f_messages
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_int64_t, c_null_char, c_new_line
  use, intrinsic :: iso_fortran_env, only: output_unit
  use u3util
  implicit none

  interface
    subroutine u3host_setcomp(ncomp, ids) bind(c, name='U3HOST_SETCOMP')
      import :: c_int64_t
      integer(c_int64_t), intent(in) :: ncomp
      integer(c_int64_t), intent(in) :: ids(*)
    end subroutine u3host_setcomp
  end interface

  integer, parameter :: nword = 8
  character(len=74) :: lines(2)
  character(len=10) :: short(3)
  character(len=12) :: padded
  integer :: compids(2, 2), blkid(2), idin(2), enames(nword, 6), neq, k
  integer :: words(4), cut(4), blank(2)
  integer :: lconv
  character(len=4*nword) :: s

  call u3s2i('WATER', 2, compids(1, 1))
  call u3s2i('methanol', 2, compids(1, 2))
  call u3host_setcomp(2_c_int64_t, compids)
  call u3s2i('b 1', 2, blkid)

  ! Two text lines of 74 characters and a name of six: the name's length
  ! comes before the lines' element length.
  lines(1) = 'FIRST LINE'
  lines(2) = 'SECOND LINE'
  call say('U3ERROR_SIG_SEVERE')
  call u3error_sig_severe(4, 'MYSTEP', 42, 2, lines)
  ! A name in a longer field: the code line ends at its last non-blank.
  padded = 'ABC'
  call say('U3ERROR_SIG_ERROR, name in 12 characters, code -7')
  call u3error_sig_error(4, padded, -7, 1, lines(2))
  ! The engine shows a message whose level is at most the diagnostic level.
  call say('U3ERROR_ZQ_PRINT level 7')
  call u3error_zq_print(7, 7, 12, 'ZQ', 1, lines)
  call say('U3ERROR_ZQ_PRINT level -1')
  call u3error_zq_print(4, -1, 12, 'ZQ', 2, lines)
  ! Lines of 10 characters: the element length strides the array.
  short = [character(len=10) :: 'ONE', 'TWO', 'THREE']
  call say('U3ERROR_SIG_INFO, 3 lines of 10')
  call u3error_sig_info(4, 'IGNORED', 0, 3, short)
  call say('u3error_sig_warning_c')
  call u3error_sig_warning_c(4_c_int32_t, 'CSTEP'//c_null_char, 8_c_int32_t, &
      'A'//c_new_line//'B'//c_new_line//c_null_char)

  ! LOGICAL written by the library (-1 or 0, INTEGER in the module), read on bit 0.
  call say('')
  call u3_mstrm_is_conven(1, [1], lconv)
  write (*, '(a,i0,a,l1)') 'one substream of type 1: ', lconv, ' ', btest(lconv, 0)
  call say('')
  call u3_mstrm_is_conven(2, [1, 1], lconv)
  write (*, '(a,i0,a,l1)') 'two substreams: ', lconv, ' ', btest(lconv, 0)
  blank = 0
  call u3s2i(' ', 2, blank)
  write (*, '(a,l1,a,l1)') 'U3_UNNAMED blank: ', btest(u3_unnamed(2, blank), 0), &
      ', named: ', btest(u3_unnamed(2, compids(1, 1)), 0)

  ! LOGICAL written by gfortran and read by the library.
  enames = 0
  neq = 0
  call u3sel(1, 0, 1, 0, blkid, 2, [2, 1], .true., nword, neq, enames)
  call u3sel(0, 0, 0, 0, blkid, 1, [1], .false., nword, neq, enames)
  write (*, '(a,i0)') 'U3SEL names: ', neq
  do k = 1, neq
    call u3i2s(nword, enames(1, k), s)
    write (*, '(2x,a)') trim(s)
  end do

  ! Names and text from CHARACTER arguments.
  call u3vnam(blkid, ' tout', nword, enames(1, 1))
  call u3i2s(nword, enames(1, 1), s)
  write (*, '(3a)') 'U3VNAM: [', trim(s), ']'
  call u3s2i('FEED', 2, idin)
  call u3svid(blkid, idin, 2, nword, enames(1, 1))
  call u3i2s(nword, enames(1, 1), s)
  write (*, '(3a)') 'U3SVID: [', trim(s), ']'
  call u3s2i('B1.FEED.STR.FLOW', 4, words)
  call u3trim_lofc('.', 4, words, cut)
  call u3i2s(4, cut, s)
  write (*, '(3a)') 'U3TRIM_LOFC: [', trim(s), ']'
  call u3trim_rofc('.xyz', 4, words, cut)
  call u3i2s(4, cut, s)
  write (*, '(3a)') 'U3TRIM_ROFC: [', trim(s), ']'

contains

  ! A heading line, flushed so that what the library prints comes after it.
  subroutine say(what)
    character(len=*), intent(in) :: what
    if (len(what) > 0) write (*, '(2a)') '-- ', what
    flush (output_unit)
  end subroutine say

end program f_messages
