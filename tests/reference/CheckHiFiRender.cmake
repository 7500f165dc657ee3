# Renders one bundled tune hi-fi at one rate as its row of the hi-fi reference table
# says and compares the SHA-256 of the sound with the row's. Where it differs, the
# row's block digests find the first 20 ms block that does, and the message gives
# its first frame.
#   cmake -DRENDER=quadwave-render -DTABLE=hifi.txt -DTUNE=modules/NAME.mod -DRATE=44100
#         -DWORK=scratch-folder -P CheckHiFiRender.cmake
get_filename_component(name "${TUNE}" NAME)
set(digest_size 8)  # hex digits of a block digest

include("${CMAKE_CURRENT_LIST_DIR}/ReferenceRow.cmake")
# The row: tune, rate, blocks, SHA-256 and the block digests.
reference_row(row "${TABLE}" "${TUNE}" make_hifi_table.sh 5 "${name}" "${RATE}")
list(GET row 2 blocks)
list(GET row 3 expected)
list(GET row 4 block_digests)
string(LENGTH "${block_digests}" digits)
math(EXPR wanted "${blocks} * ${digest_size}")
if(NOT digits EQUAL wanted)
  message(FATAL_ERROR "${name}: its row at ${RATE} Hz in ${TABLE} has ${digits} digits of block digests, "
                      "not ${wanted} (${digest_size} for each of ${blocks} blocks)")
endif()

file(MAKE_DIRECTORY "${WORK}")
set(output "${WORK}/${name}.${RATE}.raw")
execute_process(COMMAND "${RENDER}" --rate ${RATE} --raw --volume 50 --blocks ${blocks} -o "${output}" "${TUNE}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: quadwave-render --rate ${RATE} failed (${status}): ${errors}")
endif()
file(SHA256 "${output}" actual)
if(actual STREQUAL expected)
  file(REMOVE "${output}")
  message(STATUS "${name}: the hi-fi render at ${RATE} Hz matches the reference table (${blocks} blocks)")
  return()
endif()

# The first block whose digest differs: a block is 20 ms, 4 bytes a frame.
file(SIZE "${output}" size)
math(EXPR frames_per_block "${RATE} / 50")
math(EXPR block_bytes "${frames_per_block} * 4")
math(EXPR last "${blocks} - 1")
set(where "the same blocks but not the same length (${size} bytes)")
foreach(block RANGE ${last})
  math(EXPR offset "${block} * ${block_bytes}")
  if(offset GREATER_EQUAL size)
    set(where "block ${block} is missing: the render ends at ${size} bytes")
    break()
  endif()
  file(READ "${output}" bytes OFFSET ${offset} LIMIT ${block_bytes} HEX)
  string(SHA256 digest "${bytes}")
  string(SUBSTRING "${digest}" 0 ${digest_size} digest)
  math(EXPR at "${block} * ${digest_size}")
  string(SUBSTRING "${block_digests}" ${at} ${digest_size} reference)
  if(NOT digest STREQUAL reference)
    math(EXPR frame "${block} * ${frames_per_block}")
    math(EXPR end "${frame} + ${frames_per_block} - 1")
    math(EXPR ms "${block} * 20")
    set(where "first in block ${block}, from frame ${frame} to ${end} (${ms} ms in)")
    break()
  endif()
endforeach()
file(REMOVE "${output}")
message(FATAL_ERROR "the hi-fi render differs from the reference table:\n"
                    "  ${name} at ${RATE} Hz: SHA-256 ${actual}, the table says ${expected};\n"
                    "  the streams differ ${where}.\n"
                    "Hi-fi playback changed. If that is meant, regenerate the table with "
                    "tests/reference/make_hifi_table.sh and say why in the same commit.")
