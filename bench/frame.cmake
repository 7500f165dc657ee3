# quadwave-bench-frame: the cost of one Frame of the Demo (with and without the flip)
# while a tune plays into a device that discards its blocks, and the building of the
# menu from a "modules" tree of 10,000 files.
file(GLOB QW_BENCH_FRAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frame/*.cpp)
add_executable(quadwave-bench-frame ${QW_BENCH_FRAME_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/block/WorstCaseTune.cpp)
target_link_libraries(quadwave-bench-frame PRIVATE qw_screen benchmark::benchmark)
