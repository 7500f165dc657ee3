# quadwave-render: renders a tune file to WAV, raw blocks or scope pictures, block
# by block as the audio thread plays it.
file(GLOB QW_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp)
add_executable(quadwave-render ${QW_RENDER_SOURCES})
target_link_libraries(quadwave-render PRIVATE qw_core qw_tool_output)
