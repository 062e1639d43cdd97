# make deb: one Debian package per install component, installing under /usr.
#   skipcast-mvx     (programs) the programs, the delivered data, their man pages, README, notices
#   libskipcast0     (lib)      the shared library, SONAME libskipcast.so.0
#   libskipcast-dev  (dev)      skipcast.h, skipcast.pc, the .so link, skipcast(3)
#   python3-skipcast (python)   the Python module skipcast, when it is built
# What only a package carries (man pages gzip -9n, each package's copyright,
# changelog.Debian.gz and lintian override) is EXCLUDE_FROM_ALL: CPack's
# per-component installs take it, make install keeps its plain tree. The plain
# man pages are make install's alone: component "manual", which no package takes.

set(MVX_DEB_VERSION ${PROJECT_VERSION}-1)
set(CPACK_PACKAGE_CONTACT "SKIPCAST MVX maintainers <maintainers@skipcast-mvx.invalid>")
set(MVX_DEB_DIR ${PROJECT_BINARY_DIR}/packaging)

# gzip -9n: the best compression, and no name or time stamp, so a rebuild gives the same bytes.
function(mvx_gzip src out)
  add_custom_command(OUTPUT ${out} COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${src} ${out} DEPENDS ${src}
                     VERBATIM)
endfunction()

set(MVX_DEB_FILES "")
foreach(page IN ITEMS hfp_mvx.1 hfp_predict.1 hfp_serve.1 placegen.1 ctyimport.1 skipcast.3)
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(component programs)
  if(section STREQUAL "3")
    set(component dev)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT manual)
  mvx_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page} ${MVX_DEB_DIR}/${page}.gz)
  install(FILES ${MVX_DEB_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  list(APPEND MVX_DEB_FILES ${MVX_DEB_DIR}/${page}.gz)
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${MVX_DEB_DIR}/changelog @ONLY)
mvx_gzip(${MVX_DEB_DIR}/changelog ${MVX_DEB_DIR}/changelog.Debian.gz)
list(APPEND MVX_DEB_FILES ${MVX_DEB_DIR}/changelog.Debian.gz)
set(package_programs skipcast-mvx)
set(package_lib libskipcast0)
set(package_dev libskipcast-dev)
set(package_python python3-skipcast)
set(MVX_DEB_COMPONENTS programs lib dev)
if(TARGET mvx_python)
  list(APPEND MVX_DEB_COMPONENTS python)
endif()
foreach(component IN LISTS MVX_DEB_COMPONENTS)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${MVX_DEB_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_${component}} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME ${package_${component}} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
add_custom_target(mvx_deb_files ALL DEPENDS ${MVX_DEB_FILES})
# hfp_serve's unit: in the package only, and never enabled by it (no
# maintainer script), so a machine serves nothing until asked.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hfp_serve.service DESTINATION lib/systemd/system COMPONENT programs
        EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skipcast-mvx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${MVX_DEB_COMPONENTS})
set(CPACK_DEBIAN_PACKAGE_VERSION ${MVX_DEB_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE skipcast-mvx)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Folders 0755 whatever the umask of the one who builds (install() sets the files).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${package_programs})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION hamradio)
# hfp_predict opens libcurl only for --update-solar, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "libcurl4 | libcurl4t64")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "HF sky-wave propagation predictor for radio amateurs
SKIPCAST MVX predicts HF sky-wave propagation between two places: for each
hop mode the signal, noise, S/N, reliabilities, takeoff angle, S-meter
reading, MUF and path delay, on up to nine frequencies from 1.8 to 30 MHz.

hfp_mvx is the interactive predictor, driven by numbered menus in a text
terminal, with printable single-time pages and 24-hour summary tables.
hfp_predict makes the same predictions from the command line as tables, CSV,
JSON, heat maps and world coverage maps. hfp_serve answers the same
predictions as a JSON service over HTTP (its systemd unit is not enabled).
placegen and ctyimport build the location file of prefixes and countries
that they read.")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME ${package_lib})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_DESCRIPTION
    "HF sky-wave propagation predictions for radio amateurs - library
libskipcast gives other programs the predictions of hfp_predict through a
small C interface: the two places in any form (preset, prefix, locator,
coordinates), any option by its name, and the predicted rows with the
numbers of hfp_predict's CSV.

This package holds the shared library.")
# The shlibs file and the ldconfig trigger are ours: CPack's own shlibs
# (CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS) come with postinst and postrm scripts
# that call ldconfig, which a trigger replaces. So CPack leaves the library
# alone, and deb_config.cmake takes its Depends from dpkg-shlibdeps at cpack time.
configure_file(${CMAKE_CURRENT_LIST_DIR}/shlibs.in ${MVX_DEB_DIR}/shlibs @ONLY)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${MVX_DEB_DIR}/shlibs ${CMAKE_CURRENT_LIST_DIR}/triggers)
set(CPACK_DEBIAN_LIB_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT ${MVX_DEB_DIR}/library_file.txt CONTENT "$<TARGET_FILE:skipcast>")
set(CPACK_MVX_DEB_DIR ${MVX_DEB_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/deb_config.cmake)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${package_dev})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libskipcast0 (= ${MVX_DEB_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "HF sky-wave propagation predictions for radio amateurs - development files
libskipcast gives other programs the predictions of hfp_predict through a
small C interface.

This package holds the header skipcast.h, the pkg-config file skipcast.pc and
the manual page skipcast(3) for building programs against the library.")

# The module is built for one Python 3 version (its file name says which);
# dpkg-shlibdeps adds the libraries it links.
if(TARGET mvx_python)
  math(EXPR mvx_python_next "${MVX_PYTHON_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${package_python})
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= 3.${MVX_PYTHON_MINOR}~), python3 (<< 3.${mvx_python_next}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "HF sky-wave propagation predictions for radio amateurs - Python module
The Python module skipcast gives scripts and notebooks the predictions of
hfp_predict with numbers as numbers: skipcast.predict() returns the rows of a
path, skipcast.coverage_map() a world map as a NumPy array, skipcast.place()
the coordinates of a prefix, callsign, locator or country. Options are
hfp_predict's, as keyword arguments; refused input raises ValueError
subclasses with hfp_predict's messages.")
endif()

include(CPack)
