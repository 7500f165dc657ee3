# quadwave-render: renders a tune file to WAV, FLAC, Ogg Vorbis, raw blocks or scope
# pictures, block by block as the audio thread plays it. FLAC and Ogg Vorbis are
# encoded by libsndfile, which the desktop build requires; a plain build (the
# console's cross build) goes without them.
file(GLOB QW_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp)
add_executable(quadwave-render ${QW_RENDER_SOURCES})
target_link_libraries(quadwave-render PRIVATE qw_core qw_tool_output)
if(TARGET PkgConfig::SNDFILE)
  target_sources(quadwave-render PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/render/sndfile/EncodedSound.cpp)
  target_link_libraries(quadwave-render PRIVATE PkgConfig::SNDFILE)
else()
  target_sources(quadwave-render PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/render/nosndfile/EncodedSound.cpp)
endif()
