# Every library from outside that the program, its tests, benchmarks and painter link, looked up
# once here; the folders below use the targets. SDL2 comes by cmake/sdl2_dev.cmake.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)  # PNG plates and frames
find_package(JPEG REQUIRED)                                        # JPEG plates
find_package(X11 REQUIRED)  # Xlib, its extensions MIT-SHM (Xext), MIT-SCREEN-SAVER (Xss), RandR, and Xau
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
include(${CMAKE_CURRENT_LIST_DIR}/wayland_glue.cmake)  # wayland-scanner, wayland-protocols
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)        # the idle mode's session bus
find_package(PlasmaWaylandProtocols CONFIG REQUIRED)            # KDE's idle protocol
include(${CMAKE_CURRENT_LIST_DIR}/sdl2_dev.cmake)

# libpng: the painter writes with it, and tests and benchmarks read and write references.
if(GLADEWEND_TESTS OR GLADEWEND_BENCH OR GLADEWEND_PAINTER OR GLADEWEND_FUZZ)
  find_package(PNG REQUIRED)
endif()
if(GLADEWEND_TESTS)
  find_package(GTest REQUIRED)
  find_package(SDL2_image REQUIRED)
endif()
if(GLADEWEND_BENCH)
  find_package(benchmark REQUIRED)
endif()
