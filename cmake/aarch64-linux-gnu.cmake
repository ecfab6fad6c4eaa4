# Cross build for 64-bit ARM Linux with Debian's cross compilers
# (g++-aarch64-linux-gnu, gfortran-aarch64-linux-gnu), its programs run by
# qemu-user.  Used by tools/cross-aarch64.sh, which also builds GoogleTest for it:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#     -DU3_WORKBENCH=OFF -DU3_BENCH=OFF -DGTest_DIR=...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(U3_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${U3_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${U3_TRIPLET}-g++)
set(CMAKE_Fortran_COMPILER ${U3_TRIPLET}-gfortran)
# Libraries and headers of the target only; programs (python3) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${U3_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The target's programs, tests among them, run under user-mode emulation with
# the target's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${U3_TRIPLET})
