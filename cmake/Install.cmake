# What `cmake --install` (and so the Debian package) puts under the prefix, in the
# GNU layout: the player and the tools in bin/, the bundled tunes, the desktop entry
# and its icon, a man page for every program, and the documentation.
include(GNUInstallDirs)

set(QW_INSTALL_TUNES_DIR ${CMAKE_INSTALL_DATADIR}/quadwave/modules)
set(QW_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quadwave)

# The programs look for the bundled tunes relative to their own folder, so that the
# tree works under whatever prefix it is installed or unpacked to.
file(RELATIVE_PATH QW_TUNES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QW_INSTALL_TUNES_DIR})
target_compile_definitions(qw_app PRIVATE QW_TUNES_FROM_BIN="${QW_TUNES_FROM_BIN}")

install(TARGETS quadwave quadwave-render quadwave-tune quadwave-shot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/modules/ DESTINATION ${QW_INSTALL_TUNES_DIR} FILES_MATCHING PATTERN "*.mod")

install(FILES ${CMAKE_SOURCE_DIR}/data/quadwave.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# data/icon.py draws the icon at whole multiples of the logo's pixels.
foreach(size 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/quadwave-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quadwave.png)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/docs/man/quadwave.1 ${CMAKE_SOURCE_DIR}/docs/man/quadwave-render.1
              ${CMAKE_SOURCE_DIR}/docs/man/quadwave-tune.1 ${CMAKE_SOURCE_DIR}/docs/man/quadwave-shot.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README's links and picture point into docs/, so docs/ keeps its place beside it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${QW_INSTALL_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${QW_INSTALL_DOC_DIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)
