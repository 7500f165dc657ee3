# quadwave-play: plays tunes in a terminal. A client of libquadwave like any other
# (the static library, so that it runs without the shared one installed), with the
# player's ALSA output and the shared command-line code.
if(QW_PLATFORM)
  file(GLOB QW_PLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/play/*.cpp)
  add_executable(quadwave-play ${QW_PLAY_SOURCES} ${CMAKE_SOURCE_DIR}/audio/AlsaOutput.cpp)
  target_link_libraries(quadwave-play PRIVATE libquadwave_static qw_library PkgConfig::ALSA)
  target_compile_definitions(quadwave-play PRIVATE QW_VERSION="${PROJECT_VERSION}")
endif()
