# Installing: the library, the engine stand-in, the public headers, the
# Fortran interface, the data files and the workbench under a prefix, with a
# CMake package (find_package(u3util CONFIG)) and pkg-config files.
#   cmake --install BUILD_DIR --prefix PREFIX
include(CMakePackageConfigHelpers)

# Installed programs and plugins find the installed libraries relative to
# where they lie, so that an installed tree may be moved.
function(u3_install_rpath target from_dir)
  u3_relative_path(rel ${from_dir} ${CMAKE_INSTALL_LIBDIR})
  if(IS_ABSOLUTE "${rel}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rel}")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
  endif()
endfunction()

# ---- libraries, headers, the Fortran module, data ------------------------------
set_target_properties(u3util_fortran PROPERTIES EXPORT_NAME fortran)
install(TARGETS u3util u3host u3util_fortran EXPORT u3utilTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/u3util.h ${CMAKE_SOURCE_DIR}/include/u3host.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB U3HOST_HEADERS ${CMAKE_SOURCE_DIR}/host/include/*.hpp)
install(FILES ${U3HOST_HEADERS} DESTINATION ${U3_INSTALL_HOST_INCLUDEDIR})
install(FILES ${U3F_DIR}/mod/u3util.mod ${U3F_DIR}/mod/u3run_model.mod DESTINATION ${U3_INSTALL_FMODDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${U3_INSTALL_DATADIR}/data
  FILES_MATCHING PATTERN "*.csv")

# ---- the workbench: u3run, the plugin header, the bundled models and cases ------
# u3run finds the installed models and cases relative to itself
# (workbench/src/bundled.cpp).  A model's library links neither libu3util
# nor libu3host (u3run's process has them): u3util::model is the include
# path of u3run_model.h and u3util.h.
add_library(u3model INTERFACE)
target_include_directories(u3model INTERFACE
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/workbench/include> $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(u3model PROPERTIES EXPORT_NAME model)
u3_install_rpath(u3run ${CMAKE_INSTALL_BINDIR})
install(TARGETS u3run u3model EXPORT u3utilTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The model interface: for C and C++, what C++ models keep of their block
# (model_block.hpp, which the heater and the drum include), and for Fortran
# the module u3run_model's source (its module file is installed with
# u3util.mod).
install(FILES ${CMAKE_SOURCE_DIR}/workbench/include/u3run_model.h
  ${CMAKE_SOURCE_DIR}/workbench/include/u3run_ad.hpp
  ${CMAKE_SOURCE_DIR}/workbench/models/model_block.hpp
  ${CMAKE_SOURCE_DIR}/workbench/include/u3run_model.f90
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The bundled models: the workbench lists their targets in the global
# property U3RUN_MODELS.
get_property(U3RUN_MODELS GLOBAL PROPERTY U3RUN_MODELS)
install(TARGETS ${U3RUN_MODELS} LIBRARY DESTINATION ${U3_INSTALL_MODELDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/workbench/cases/ DESTINATION ${U3_INSTALL_DATADIR}/cases
  FILES_MATCHING PATTERN "*.toml")
# The models to start from (their cases are the bundled ones of their
# names): the splitter in C, self-contained; the heater and the flash drum
# in C++ with model_block.hpp, and the drum again with its derivatives from
# the AD header (it needs Eigen's headers); the mixer in Fortran with the
# module u3run_model.
install(FILES ${CMAKE_SOURCE_DIR}/workbench/models/splitter.c ${CMAKE_SOURCE_DIR}/workbench/models/fmixer.f90
  ${CMAKE_SOURCE_DIR}/workbench/models/heater.cpp ${CMAKE_SOURCE_DIR}/workbench/models/drum.cpp
  ${CMAKE_SOURCE_DIR}/workbench/models/addrum.cpp
  DESTINATION ${U3_INSTALL_DATADIR}/examples)

# ---- the CMake package ----------------------------------------------------------
install(EXPORT u3utilTargets NAMESPACE u3util:: DESTINATION ${U3_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/u3utilConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/u3utilConfig.cmake
  INSTALL_DESTINATION ${U3_INSTALL_CMAKEDIR}
  PATH_VARS U3_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/u3utilConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/u3utilConfig.cmake
  ${CMAKE_BINARY_DIR}/cmake/u3utilConfigVersion.cmake DESTINATION ${U3_INSTALL_CMAKEDIR})

# ---- pkg-config -------------------------------------------------------------------
# Written when installing, for the prefix installed to (which --prefix may
# change after the configuration).
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(U3_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(U3_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(U3_PC_HOST_INCLUDEDIR "\${includedir}/u3host")
if(IS_ABSOLUTE "${U3_INSTALL_FMODDIR}")
  set(U3_PC_FMODDIR "${U3_INSTALL_FMODDIR}")
else()
  set(U3_PC_FMODDIR "\${prefix}/${U3_INSTALL_FMODDIR}")
endif()
set(U3_PC_PREFIX "@U3_PC_PREFIX@")   # kept for the second pass, at install time
foreach(pc u3util u3host u3util-fortran)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/cmake/${pc}.pc.in @ONLY)
  install(CODE "set(U3_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_BINARY_DIR}/cmake/${pc}.pc.in\" \"${CMAKE_BINARY_DIR}/cmake/${pc}.pc\" @ONLY)")
  install(FILES ${CMAKE_BINARY_DIR}/cmake/${pc}.pc DESTINATION ${U3_INSTALL_PKGCONFIGDIR})
endforeach()
