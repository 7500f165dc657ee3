# Shared by the reference checks: one row of a reference table, found by its
# leading fields. Rows are whitespace-separated fields; `#` starts a comment line.
#
# reference_row(OUT TABLE TUNE WRITER FIELDS KEY...): the row of TABLE whose first
# fields are KEY... (the tune's file name, then any more keys), as a list in OUT.
# It stops the check with a message when there is no such row, when TUNE is gone
# though its row is there, or when the row has other than FIELDS fields; WRITER is
# the script that writes the table, named in those messages.
function(reference_row out table tune writer fields)
  set(key ${ARGN})
  list(LENGTH key keyCount)
  math(EXPR lastKey "${keyCount} - 1")
  list(JOIN key " " keyText)

  file(STRINGS "${table}" rows REGEX "^[^#]")
  set(row)
  foreach(line IN LISTS rows)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" ";" lineFields "${line}")
    list(LENGTH lineFields lineCount)
    if(lineCount LESS keyCount)
      continue()
    endif()
    list(SUBLIST lineFields 0 ${keyCount} lineKey)
    if(lineKey STREQUAL key)
      set(row ${lineFields})
    endif()
  endforeach()

  if(NOT row)
    message(FATAL_ERROR "${keyText}: no row in ${table}; a new bundled tune needs one "
                        "(tests/reference/${writer} writes the table)")
  endif()
  if(NOT EXISTS "${tune}")
    message(FATAL_ERROR "${keyText}: the table has a row for it but ${tune} is gone; "
                        "regenerate the table with tests/reference/${writer}")
  endif()
  list(LENGTH row count)
  if(NOT count EQUAL fields)
    message(FATAL_ERROR "${keyText}: its row in ${table} has ${count} fields, not ${fields}")
  endif()
  set(${out} ${row} PARENT_SCOPE)
endfunction()
