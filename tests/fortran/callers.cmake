# The Fortran callers: each tests/fortran/*.f90 is a program built with gfortran
# for 8-byte INTEGER, REAL and LOGICAL and linked as a model's code is, through
# the module u3util and its plain-name entries; its standard output must be its
# .expected file.  In a cross build the program runs under the toolchain's
# emulator (CMAKE_CROSSCOMPILING_EMULATOR).  Sets U3_FORTRAN_TESTS, the sources.
file(GLOB U3_FORTRAN_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.f90)
foreach(src ${U3_FORTRAN_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE u3util_fortran u3util u3host)
  target_compile_options(${name} PRIVATE ${U3_FFLAGS})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:${name}>
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/${name}.expected
            -P ${CMAKE_SOURCE_DIR}/tests/compare_output.cmake)
endforeach()
