# `cpack -G DEB` in the build folder makes one Debian package of every component
# that qw_debian_package names (cmake/DebianPackage.cmake), from what
# cmake/Install.cmake and the others install, under /usr. Its dependencies come from
# the libraries the programs link (dpkg-shlibdeps, from Debian's dpkg-dev).
#
# Two packagings of one commit give the same bytes: cmake/PackageTime.cmake sets
# every time stamp in the archives to the commit's time (SOURCE_DATE_EPOCH), CPack
# writes the files in a fixed order with owner root, and the build leaves its own
# folders out of what it compiles (cmake/Hardening.cmake).
set(QW_PACKAGE_MAINTAINER "Quadwave maintainers <maintainers@users.noreply.c-seed-aea2a6d6.example>"
    CACHE STRING "Maintainer named in the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadwave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quadwave authors")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quadwave)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_QUADWAVE_SOURCE_DIR ${CMAKE_SOURCE_DIR})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QW_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE quadwave)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plugins run with libquadwave.so.1, which dpkg-shlibdeps finds in the build
# tree (its package is not installed); their packages name libquadwave1 themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/libquadwave)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The rest waits until every folder is configured, so that a package may be named
# from any of them: the packages are the components qw_debian_package named, with
# its settings. The last install rule takes the compiler's .comment out of the
# programs and libraries a stripping install writes.
macro(qw_debian_packages)
  get_property(CPACK_COMPONENTS_ALL GLOBAL PROPERTY QW_DEBIAN_COMPONENTS)
  get_property(QW_DEBIAN_SETTINGS GLOBAL PROPERTY QW_DEBIAN_SETTINGS)
  foreach(setting ${QW_DEBIAN_SETTINGS})
    get_property(${setting} GLOBAL PROPERTY ${setting})
  endforeach()
  install(CODE "set(QW_OBJCOPY \"${CMAKE_OBJCOPY}\")" ALL_COMPONENTS)
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/StripComment.cmake ALL_COMPONENTS)
  include(CPack)
endmacro()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qw_debian_packages)
