# `cpack -G DEB` in the build folder packs what cmake/Install.cmake installs, under
# /usr, into a Debian package. Its dependencies come from the libraries the
# programs link (dpkg-shlibdeps, from Debian's dpkg-dev).
set(QW_PACKAGE_MAINTAINER "Quadwave maintainers <maintainers@users.noreply.c-seed-aea2a6d6.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadwave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quadwave")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music player for four-voice Amiga tracker modules")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quadwave)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first and indents this long description as Debian wants,
# an empty line becoming " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quadwave plays four-voice tracker modules from the Amiga in their three
layouts (KVXA, V.2 and V.3), with sampled and synthesised instruments, on
one animated 320x240 screen: colour bars and a bouncing logo, a starfield
behind the menu of tunes, a text scroller and a four-channel scope.

Made for the GP2X handheld, it runs on a Linux desktop with SDL and ALSA.
The package holds the player, six bundled tunes and the tools:
quadwave-tune writes modules from text, quadwave-render renders them to
WAV, and quadwave-shot draws the player's screen without a display.")

include(CPack)
