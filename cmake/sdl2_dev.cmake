# Finds SDL2's development files and makes the target SDL2::SDL2. An installed libsdl2-dev wins;
# without it, Debian's own libsdl2-dev serves, unpacked by script/sdl2-dev into this build
# folder's sdl2-dev/ (at the first configure, without root), so that building needs SDL2's shared
# library and headers only, not the package's development dependencies. GLADEWEND_SDL2_DEV names
# such an unpacked folder to use even when libsdl2-dev is installed.
set(GLADEWEND_SDL2_DEV "" CACHE PATH "A folder holding Debian's libsdl2-dev unpacked by script/sdl2-dev, used before an installed one")
set(sdl2_unpacked ${CMAKE_BINARY_DIR}/sdl2-dev)

if(GLADEWEND_SDL2_DEV)
  set(sdl2_from ${GLADEWEND_SDL2_DEV})
else()
  # What an earlier configure found unpacked is looked for again, so that a libsdl2-dev installed
  # since then takes over.
  if(GLADEWEND_SDL2_UNPACKED_CONFIG AND SDL2_DIR STREQUAL GLADEWEND_SDL2_UNPACKED_CONFIG)
    unset(SDL2_DIR CACHE)
  endif()
  find_package(SDL2 CONFIG QUIET)
  if(NOT SDL2_FOUND)
    set(sdl2_from ${sdl2_unpacked})
  endif()
endif()

if(sdl2_from)
  set(sdl2_config ${sdl2_from}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/SDL2)
  if(sdl2_from STREQUAL sdl2_unpacked AND NOT EXISTS ${sdl2_config}/sdl2-config.cmake)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/script/sdl2-dev ${sdl2_unpacked})
  endif()
  if(NOT EXISTS ${sdl2_config}/sdl2-config.cmake)
    message(FATAL_ERROR "SDL2's development files are missing: no ${sdl2_config}/sdl2-config.cmake; install libsdl2-dev or run script/sdl2-dev ${sdl2_from}")
  endif()
  unset(SDL2_DIR CACHE)
  find_package(SDL2 CONFIG REQUIRED PATHS ${sdl2_config} NO_DEFAULT_PATH)
  set(GLADEWEND_SDL2_UNPACKED_CONFIG ${SDL2_DIR} CACHE INTERNAL "the unpacked SDL2 package files last used")
  # SDL_config.h includes <SDL2/_real_SDL_config.h>, which the package keeps in the multiarch
  # folder: without it the compiler would find nothing there, or another version's copy.
  set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
               ${sdl2_from}/usr/include/${CMAKE_LIBRARY_ARCHITECTURE})
  # Linked by the installed runtime's own path, so the program's run path names no build folder.
  get_target_property(sdl2_library SDL2::SDL2 IMPORTED_LOCATION)
  file(REAL_PATH ${sdl2_library} sdl2_library)
  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${sdl2_library} INTERFACE_LINK_DIRECTORIES "")
  message(STATUS "SDL2: development files unpacked in ${sdl2_from}")
endif()
