# quadwave-bench-block: the cost of one audio block (mix, then tick) on the bundled
# tunes and on a built-in worst case, exact and hi-fi.
file(GLOB QW_BENCH_BLOCK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/block/*.cpp)
add_executable(quadwave-bench-block ${QW_BENCH_BLOCK_SOURCES})
target_link_libraries(quadwave-bench-block PRIVATE qw_core qw_library qw_test_support benchmark::benchmark)
target_compile_definitions(quadwave-bench-block PRIVATE QW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# quadwave-bench-api: blocks rendered through libquadwave's C API, for callgrind's
# instruction counts (block/instructions.sh).
add_executable(quadwave-bench-api ${CMAKE_CURRENT_SOURCE_DIR}/block/api_blocks.c)
target_link_libraries(quadwave-bench-api PRIVATE ${QW_LIBQUADWAVE})
