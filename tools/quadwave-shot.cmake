# quadwave-shot: the player's screen after some frames, drawn headless by the real
# Demo with a fixed random seed and scripted buttons, saved as BMP, PNG (through
# libpng) or RGB565.
if(QW_PLATFORM)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  file(GLOB QW_SHOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/shot/*.cpp)
  add_executable(quadwave-shot ${QW_SHOT_SOURCES})
  target_link_libraries(quadwave-shot PRIVATE qw_app qw_tool_output PkgConfig::PNG)
endif()
