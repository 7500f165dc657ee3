# What `cmake --install` (and so the Debian packages) puts under the prefix, in the
# GNU layout: the player and the tools in bin/, the bundled tunes, the desktop entry,
# its icons and the file type of the tunes, a gzipped man page for every program,
# and the documentation. Each file belongs to a component, which becomes a Debian
# package (cmake/DebianPackage.cmake); the player's component is `quadwave`.
# Folders are made world-readable whatever the umask, as Debian's packages have them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(QW_INSTALL_TUNES_DIR ${CMAKE_INSTALL_DATADIR}/quadwave/modules)
set(QW_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quadwave)

# The programs look for the bundled tunes relative to their own folder, so that the
# tree works under whatever prefix it is installed or unpacked to.
file(RELATIVE_PATH QW_TUNES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QW_INSTALL_TUNES_DIR})
target_compile_definitions(qw_app PRIVATE QW_TUNES_FROM_BIN="${QW_TUNES_FROM_BIN}")

set(QW_PROGRAMS quadwave quadwave-play quadwave-render quadwave-tune quadwave-shot)
install(TARGETS ${QW_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT quadwave)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/modules/ DESTINATION ${QW_INSTALL_TUNES_DIR} COMPONENT quadwave
        FILES_MATCHING PATTERN "*.mod")

# The desktop entry opens the tunes' file type, which data/quadwave.xml defines by
# the layout tag; desktops read it from share/mime/packages (Debian's
# shared-mime-info rebuilds its database when a package adds one there).
install(FILES ${CMAKE_SOURCE_DIR}/data/quadwave.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT quadwave)
install(FILES ${CMAKE_SOURCE_DIR}/data/quadwave.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT quadwave)
# data/icon.py draws the icons from the logo sheet.
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/quadwave-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quadwave.png
          COMPONENT quadwave)
endforeach()

foreach(program ${QW_PROGRAMS})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  qw_gzip(${CMAKE_SOURCE_DIR}/docs/man/${program}.1 ${page})
  list(APPEND QW_MAN_PAGES ${page})
endforeach()
add_custom_target(qw_man_pages ALL DEPENDS ${QW_MAN_PAGES})
install(FILES ${QW_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT quadwave)

# The README's links and picture point into docs/, so docs/ keeps its place beside it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${QW_INSTALL_DOC_DIR} COMPONENT quadwave)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${QW_INSTALL_DOC_DIR}/docs COMPONENT quadwave
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)

qw_debian_package(quadwave PACKAGE quadwave SECTION sound DESCRIPTION
"music player for four-voice Amiga tracker modules
Quadwave plays four-voice tracker modules from the Amiga in their three
layouts (KVXA, V.2 and V.3), with sampled and synthesised instruments, on
one animated 320x240 screen: colour bars and a bouncing logo, a starfield
behind the menu of tunes, a text scroller and a four-channel scope.

Made for the GP2X handheld, it runs on a Linux desktop with SDL and ALSA.
The package holds the player, six bundled tunes and the tools:
quadwave-play plays modules in a terminal, quadwave-tune writes modules
from text, quadwave-render renders them to WAV, and quadwave-shot draws
the player's screen without a display.")
