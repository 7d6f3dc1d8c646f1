# Installing Gladewend: the program and its painting side by side in libexec/gladewend/, a
# relative link bin/gladewend to the program, the manual page, and the files that desktops
# and screen-saver daemons read.
include(GNUInstallDirs)

set(gladewend_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/gladewend)
install(TARGETS gladewend RUNTIME DESTINATION ${gladewend_program_dir} COMPONENT gladewend)
install(FILES ${PROJECT_SOURCE_DIR}/assets/plate.png DESTINATION ${gladewend_program_dir} COMPONENT gladewend)

# The program looks for plate.png beside its real file (/proc/self/exe resolves links), so
# bin/ holds only a link; a relative one, so the tree runs wherever it is unpacked.
file(RELATIVE_PATH gladewend_link_target ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/gladewend/gladewend)
# Makes the relative link DIR/NAME -> TARGET at install time. With ONLY_USR, only where the
# prefix is /usr (the package's too, which CPack stages in a directory of its own ending in /usr).
function(gladewend_install_link dir name target only_usr)
  if(IS_ABSOLUTE ${dir})
    set(where "\$ENV{DESTDIR}${dir}")
  else()
    set(where "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(make_link "
      message(STATUS \"Installing: ${where}/${name} -> ${target}\")
      file(MAKE_DIRECTORY \"${where}\")
      file(CREATE_LINK \"${target}\" \"${where}/${name}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${where}/${name}\")")
  if(only_usr)
    set(make_link "if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr/?$\")${make_link}\n    endif()")
  endif()
  install(CODE "${make_link}" COMPONENT gladewend)
endfunction()

gladewend_install_link(${CMAKE_INSTALL_BINDIR} gladewend ${gladewend_link_target} FALSE)
# Daemons that run only what they find in the hack directory (mate-screensaver) look in
# /usr/libexec/xscreensaver/ alone, so only a /usr install places a link there.
file(RELATIVE_PATH gladewend_hack_link_target ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/gladewend/gladewend)
gladewend_install_link(${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver gladewend ${gladewend_hack_link_target} TRUE)

set(packaging ${CMAKE_CURRENT_LIST_DIR})
# Manual pages go out compressed, as man expects them in a package; -n keeps the name and time
# out of the file, so every build makes the same bytes.
find_program(GZIP gzip REQUIRED)
# Their name, version and maker are the ones CMakeLists.txt writes.
set(gladewend_pages "")
foreach(page gladewend.6 gladewend-add-to-xscreensaver.1)
  set(built ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${packaging}/${page}.in ${built} @ONLY)
  add_custom_command(OUTPUT ${built}.gz
    COMMAND ${GZIP} -9nkf ${built}
    DEPENDS ${built}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND gladewend_pages ${built}.gz)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${built}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT gladewend)
endforeach()
add_custom_target(manual_page ALL DEPENDS ${gladewend_pages})
add_dependencies(gladewend manual_page)  # built with the program, which is what script/package builds
# XScreenSaver lists a saver only once it is in the programs: list of ~/.xscreensaver, a file
# users would rather not edit: this adds it there, on the PATH beside the program's link.
install(PROGRAMS ${packaging}/gladewend-add-to-xscreensaver DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gladewend)
# Debian's documentation pair: the machine-readable copyright file and the changelog, in the
# changelog's own format, compressed the same way as the manual page.
set(GLADEWEND_MAINTAINER "${GLADEWEND_MAKER} <packages@583software.invalid>"
    CACHE STRING "Maintainer of the Debian package, and signer of its changelog: Name <address>")
set(gladewend_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(${packaging}/changelog.in ${gladewend_changelog} @ONLY)
add_custom_command(OUTPUT ${gladewend_changelog}.gz
  COMMAND ${GZIP} -9nkf ${gladewend_changelog}
  DEPENDS ${gladewend_changelog}
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${gladewend_changelog}.gz)
add_dependencies(gladewend changelog)
install(FILES ${packaging}/copyright ${gladewend_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT gladewend)
install(FILES ${packaging}/gladewend.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gladewend)
# mate-screensaver (and xfce4-screensaver, where a distribution has it) lists the savers it
# offers from here.
install(FILES ${packaging}/gladewend-screensaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
        RENAME gladewend.desktop COMPONENT gladewend)
# The idle mode started with the session: an autostart entry that the user enables by copying it
# to ~/.config/autostart/ (or through the desktop's autostart settings); installed where no
# session starts it by itself.
install(FILES ${packaging}/gladewend-idle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/gladewend/autostart
        COMPONENT gladewend)
install(FILES ${packaging}/gladewend.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config COMPONENT gladewend)
# The icon the launchers name (Icon=gladewend), cut from the painting by the painter
# (script/paint); one per size in the hicolor theme.
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/gladewend-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME gladewend.png COMPONENT gladewend)
endforeach()
