! f_scaling: a gfortran caller of the scaling routines, with 8-byte INTEGER
! and REAL, through the generated module u3util: the defaults, the engine's
! scale block seen as the common block the engine keeps, the copy of a scale
! vector, the largest magnitudes of stream data and the three-word header.
! The arguments that the library does not read take whatever a caller passes
! there: a scalar, an INTEGER array, a CHARACTER, a REAL array.
program f_scaling
  use u3util
  implicit none

  ! The engine's scale block, words 1 to 7 the model's scale factors.
  real :: uu_sclblk(8)
  common /uu_sclblk_c/ uu_sclblk
  bind(c, name='UU_SCLBLK') :: /uu_sclblk_c/

  real :: s(7), src(4), dst(4), smax(4)
  real :: vmin1(2), vmin2(2), vmin3(2), vqin(1), vmout1(1), vmout2(1), vmout3(1), vqout(1)
  integer :: ihdr(3), hdr(5), idesc(16, 2), k

  write (*, '(a,7es12.4)') 'scale block at load:', uu_sclblk(1:7)
  call u3gscl(s(1), s(2), s(3), s(4), s(5), s(6), s(7))
  write (*, '(a,7es12.4)') 'U3GSCL:             ', s
  s = [(10.0 * k, k = 1, 7)]
  call u3pscl(s(1), s(2), s(3), s(4), s(5), s(6), s(7))
  write (*, '(a,7es12.4)') 'after U3PSCL:       ', uu_sclblk(1:7)
  call u3gscl(s(1), s(2), s(3), s(4), s(5), s(6), s(7))
  write (*, '(a,7es12.4)') 'U3GSCL again:       ', s

  src = [1.5, -2.5, 3.5, -4.5]
  dst = 0.0
  call u3scpy(src, 3, dst)
  write (*, '(a,4f8.2)') 'U3SCPY 3:', dst
  call u3scpy(src, 0, dst(4))
  write (*, '(a,4f8.2)') 'U3SCPY 0:', dst

  vmin1 = [1.0, -3.0]
  vmin2 = [-5.0, 2.0]
  vmin3 = [0.5, 0.25]
  vqin = [-7.5]
  vmout1 = [-4.0]
  vmout2 = [6.0]
  vmout3 = [-0.75]
  vqout = [1.0]
  idesc = 0
  call u3scal(2, 1, 1, 1, 0, vmin1, idesc, vmin2, vmin3, vqin, vmout1, 'unused', vmout2, &
      vmout3, vqout, smax(1), smax(2), smax(3), smax(4))
  write (*, '(a,4f8.2)') 'U3SCAL:', smax
  call u3scal(0, 0, 0, 0, src, vmin1, 1.0, vmin2, vmin3, vqin, vmout1, idesc(1, 1), vmout2, &
      vmout3, vqout, smax(1), smax(2), smax(3), smax(4))
  write (*, '(a,4f8.2)') 'U3SCAL, no streams:', smax

  ihdr = [4, 10, 20]
  call u3hdr(ihdr, 0, hdr(1), hdr(2), hdr(3), hdr(4), hdr(5))
  write (*, '(a,5(1x,i0))') 'U3HDR:', hdr
  call u3hdr(ihdr, idesc, hdr(1), hdr(2), hdr(3), hdr(4), hdr(5))
  write (*, '(a,5(1x,i0))') 'U3HDR, an array not read:', hdr
end program f_scaling
