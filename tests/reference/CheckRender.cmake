# Renders one bundled tune as its row of the reference table says and compares the
# SHA-256 of the sound (--raw) and of the scope pictures (--scope) with the row's.
#   cmake -DRENDER=quadwave-render [-DEMULATOR=qemu-arm] -DTABLE=renders.txt
#         -DTUNE=modules/NAME.mod -DWORK=scratch-folder -P CheckRender.cmake
get_filename_component(name "${TUNE}" NAME)

include("${CMAKE_CURRENT_LIST_DIR}/ReferenceRow.cmake")
# The row: tune, blocks, raw and scope SHA-256.
reference_row(row "${TABLE}" "${TUNE}" make_table.sh 4 "${name}")
list(GET row 1 blocks)
list(GET row 2 expected_raw)
list(GET row 3 expected_scope)

file(MAKE_DIRECTORY "${WORK}")
set(failures)
foreach(stream raw scope)
  set(output "${WORK}/${name}.${stream}")
  execute_process(COMMAND ${EMULATOR} "${RENDER}" --${stream} --volume 50 --blocks ${blocks} -o "${output}" "${TUNE}"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: quadwave-render --${stream} failed (${status}): ${errors}")
  endif()
  file(SHA256 "${output}" actual)
  file(REMOVE "${output}")
  if(NOT actual STREQUAL expected_${stream})
    string(APPEND failures "\n  ${name}, --${stream} stream: SHA-256 ${actual}, the table says ${expected_${stream}}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the render differs from the reference table:${failures}\n"
                      "Playback changed. If that is meant, regenerate the table with "
                      "tests/reference/make_table.sh and say why in the same commit.")
endif()
message(STATUS "${name}: --raw and --scope match the reference table (${blocks} blocks)")
