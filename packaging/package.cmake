# The Debian package, built by `script/package` (cpack -G DEB in a Release tree). Its
# dependencies are worked out by dpkg-shlibdeps from the libraries the program links.

# cpack packs the tree as built and builds nothing itself: script/package builds first, and a
# test that packs the test build must not rebuild what other tests are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gladewend)
set(CPACK_PACKAGE_VENDOR "${GLADEWEND_MAKER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a ride into a painted forest path")
# Debian wants the lines of the long description under 80 columns, with a leading blank.
set(CPACK_PACKAGE_DESCRIPTION "Gladewend shows one painting, a sunlit forest path seen from the
saddle, and sets it in motion as if you rode into it: a slow zoom toward
the path's vanishing point, the rock of the saddle, faint dust motes,
and every 46 seconds a shaft of warm light.
.
It runs full screen, in a window, or as a hack of XScreenSaver and
mate-screensaver.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLADEWEND_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver")
# The icons live in the hicolor theme, which desktops look in only where its index is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hicolor-icon-theme)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # gladewend_VERSION_ARCH.deb
set(CPACK_STRIP_FILES ON)
# Only what the program needs at run time, whatever else the tree may install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};gladewend;gladewend;/")
include(CPack)
