# quadwave-tune: writes module files from tune text and dumps them back. Its classes
# form the library qw_tune, which the tune tests link as well.
file(GLOB QW_TUNE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tune/*.cpp)
list(REMOVE_ITEM QW_TUNE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tune/main.cpp)
# Tune texts, WAV files and modules are read by the bounded whole-file reader, so
# that a folder or a device named by mistake gets a message, not an abort.
add_library(qw_tune STATIC ${QW_TUNE_SOURCES})
target_link_libraries(qw_tune PUBLIC qw_format qw_tool_output)

add_executable(quadwave-tune ${CMAKE_CURRENT_LIST_DIR}/tune/main.cpp)
target_link_libraries(quadwave-tune PRIVATE qw_tune)
