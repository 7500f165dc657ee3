# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). Every time stamp in a
# package is SOURCE_DATE_EPOCH: the one the caller sets (as Debian's own package
# builds do), or else the time of the commit the source folder holds, so that two
# packagings of one commit give the same bytes whenever they run.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(QW_GIT git)
  if(QW_GIT)
    execute_process(COMMAND ${QW_GIT} -C ${CPACK_QUADWAVE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
  endif()
  if(QW_GIT AND status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  else()
    message(WARNING "No SOURCE_DATE_EPOCH and no git commit in ${CPACK_QUADWAVE_SOURCE_DIR}: "
                    "the packages carry today's time stamps")
  endif()
endif()
