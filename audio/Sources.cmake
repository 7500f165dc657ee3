# The mixers' and the core's sources, named once for the native build (this
# folder's CMakeLists.txt) and the web page's (web/CMakeLists.txt).
set(QW_MIXER_SOURCES LSoundPlayer.cpp HiFiMixer.cpp HiFiMixerAt.cpp BandLimitedSteps.cpp HalfBandDecimator.cpp
  KaiserWindow.cpp)
set(QW_CORE_SOURCES TuneStream.cpp)
list(TRANSFORM QW_MIXER_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM QW_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
