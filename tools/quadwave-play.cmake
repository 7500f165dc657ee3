# quadwave-play: plays tunes in a terminal. A client of libquadwave like any other
# (the static library, so that it runs without the shared one installed), with the
# player's ALSA output and the shared command-line code. Its classes form the
# library qw_play, which its tests link as well.
if(QW_PLATFORM)
  file(GLOB QW_PLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/play/*.cpp)
  list(REMOVE_ITEM QW_PLAY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/play/main.cpp)
  add_library(qw_play STATIC ${QW_PLAY_SOURCES})
  target_link_libraries(qw_play PUBLIC libquadwave_static qw_library qw_alsa)

  add_executable(quadwave-play ${CMAKE_CURRENT_LIST_DIR}/play/main.cpp)
  target_link_libraries(quadwave-play PRIVATE qw_play)
  target_compile_definitions(quadwave-play PRIVATE QW_VERSION="${PROJECT_VERSION}")
endif()
