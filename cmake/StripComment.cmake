# Run by a stripping install (CPack's, or `cmake --install --strip`) after every other
# install rule (cmake/Package.cmake). strip leaves the compiler's name and version
# in each program and library (the .comment section), which Debian's packages leave
# out: this takes it out of the ELF files this install has just written, and touches
# nothing else. QW_OBJCOPY is set just before.
if(CMAKE_INSTALL_DO_STRIP)
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    set(file "$ENV{DESTDIR}${file}")  # the manifest names the files without DESTDIR
    if(IS_SYMLINK "${file}" OR IS_DIRECTORY "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")  # "\x7fELF"
      execute_process(COMMAND "${QW_OBJCOPY}" --remove-section=.comment "${file}" RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "objcopy could not take .comment out of ${file}")
      endif()
    endif()
  endforeach()
endif()
