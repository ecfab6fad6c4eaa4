# The installed layout, under the usual GNU directories of the prefix.
set(U3_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/u3util)                 # data/, cases/
set(U3_INSTALL_HOST_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/u3host)      # the stand-in's set-up headers
set(U3_INSTALL_FMODDIR ${CMAKE_INSTALL_INCLUDEDIR}/u3util/fortran)      # u3util.mod (gfortran's)
set(U3_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/u3util)           # the package config
set(U3_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(U3_INSTALL_MODELDIR ${CMAKE_INSTALL_LIBDIR}/u3run)                  # the workbench's bundled models

# OUT: the path of TO seen from FROM, both directories of the installed tree
# (relative to the prefix, or absolute when a user set them so).  Relative
# when both are, so that an installed tree still works after it is moved.
function(u3_relative_path out from to)
  if(IS_ABSOLUTE "${from}" OR IS_ABSOLUTE "${to}")
    if(NOT IS_ABSOLUTE "${to}")
      set(to "${CMAKE_INSTALL_PREFIX}/${to}")
    endif()
    set(${out} "${to}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel "/prefix/${from}" "/prefix/${to}")
    set(${out} "${rel}" PARENT_SCOPE)
  endif()
endfunction()
