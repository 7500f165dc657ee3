# One Debian package per install component. Every package carries the same two
# files that Debian asks of each: the machine-readable copyright file and the
# changelog of the packaging, gzipped as changelog.Debian.gz, in
# /usr/share/doc/PACKAGE. A component becomes a package by one call:
#
#   qw_debian_package(COMPONENT PACKAGE name SECTION section
#                     DESCRIPTION "summary\nlong description..."
#                     [DEPENDS "other (= version), ..."] [ARCHITECTURE all]
#                     [CONTROL_EXTRA file...] [LINTIAN_OVERRIDES tag why ...])
#
# The description's first line is the summary; the rest is the long description,
# an empty line between paragraphs. Depends adds to what dpkg-shlibdeps finds in
# the component's programs and libraries; CONTROL_EXTRA files (a shared library's
# shlibs and triggers) go into the control archive; each LINTIAN_OVERRIDES tag is
# overridden, its reason written above it. cmake/Package.cmake turns the calls into
# CPack's settings once the whole tree is configured, so they may come from any
# folder.
set(QW_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/cmake/debian)

# The changelog's newest entry gives the package version: the project's version,
# then the Debian revision.
file(STRINGS ${QW_DEBIAN_DIR}/changelog QW_DEBIAN_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QW_DEBIAN_CHANGELOG_TOP MATCHES "^quadwave \\(([^-]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog must start with: quadwave (VERSION-REVISION) ...")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog's newest entry is for ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry for this version")
endif()
set(QW_DEBIAN_REVISION ${CMAKE_MATCH_2})

# qw_gzip(SOURCE OUTPUT): the build writes OUTPUT (a name ending in .gz), SOURCE
# compressed the way Debian wants: at the highest level, and without the name and
# time stamp gzip would store, so that the same text gives the same bytes.
find_program(QW_GZIP gzip REQUIRED)
function(qw_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" copy ${output})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${QW_GZIP} -9nf ${copy}
                     DEPENDS ${source} VERBATIM)
endfunction()
set(QW_DEBIAN_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
qw_gzip(${QW_DEBIAN_DIR}/changelog ${QW_DEBIAN_CHANGELOG_GZ})
add_custom_target(qw_debian_changelog ALL DEPENDS ${QW_DEBIAN_CHANGELOG_GZ})

function(qw_debian_package component)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGE;SECTION;DESCRIPTION;DEPENDS;ARCHITECTURE"
                        "CONTROL_EXTRA;LINTIAN_OVERRIDES")
  if(NOT arg_PACKAGE OR NOT arg_SECTION OR NOT arg_DESCRIPTION OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qw_debian_package(${component}): needs PACKAGE, SECTION and DESCRIPTION")
  endif()
  install(FILES ${QW_DEBIAN_DIR}/copyright ${QW_DEBIAN_CHANGELOG_GZ}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${arg_PACKAGE} COMPONENT ${component})
  # lintian asks a new package's first changelog entry to close the bug that asked
  # Debian for it; these packages are the project's own, not uploads to Debian.
  set(overrides ${CMAKE_BINARY_DIR}/debian/${arg_PACKAGE}.lintian-overrides)
  file(WRITE ${overrides} "# Built by the project itself, not uploaded to Debian: no ITP bug to close.\n"
                          "${arg_PACKAGE}: initial-upload-closes-no-bugs\n")
  while(arg_LINTIAN_OVERRIDES)
    list(POP_FRONT arg_LINTIAN_OVERRIDES tag why)
    file(APPEND ${overrides} "# ${why}\n${arg_PACKAGE}: ${tag}\n")
  endwhile()
  install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${arg_PACKAGE} COMPONENT ${component})

  string(TOUPPER ${component} upper)
  foreach(setting PACKAGE_NAME:PACKAGE PACKAGE_SECTION:SECTION DESCRIPTION:DESCRIPTION
                  PACKAGE_DEPENDS:DEPENDS PACKAGE_ARCHITECTURE:ARCHITECTURE
                  PACKAGE_CONTROL_EXTRA:CONTROL_EXTRA)
    string(REPLACE ":" ";" setting ${setting})
    list(GET setting 0 name)
    list(GET setting 1 argument)
    if(DEFINED arg_${argument})
      set_property(GLOBAL PROPERTY CPACK_DEBIAN_${upper}_${name} "${arg_${argument}}")
      set_property(GLOBAL APPEND PROPERTY QW_DEBIAN_SETTINGS CPACK_DEBIAN_${upper}_${name})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QW_DEBIAN_COMPONENTS ${component})
endfunction()
