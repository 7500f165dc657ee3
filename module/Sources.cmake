# The format's and the replay's sources, named once for the native build (this
# folder's CMakeLists.txt) and the web page's (web/CMakeLists.txt).
set(QW_FORMAT_SOURCES Module.cpp Instrument.cpp FieldText.cpp)
set(QW_REPLAY_SOURCES Player.cpp PlayerSynth.cpp)
list(TRANSFORM QW_FORMAT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM QW_REPLAY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
