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
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
  set(gladewend_link_dir "\$ENV{DESTDIR}${CMAKE_INSTALL_BINDIR}")
else()
  set(gladewend_link_dir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
install(CODE "
  set(link \"${gladewend_link_dir}/gladewend\")
  message(STATUS \"Installing: \${link} -> ${gladewend_link_target}\")
  file(MAKE_DIRECTORY \"${gladewend_link_dir}\")
  file(CREATE_LINK \"${gladewend_link_target}\" \"\${link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
" COMPONENT gladewend)

set(packaging ${CMAKE_CURRENT_LIST_DIR})
# Manual pages go out compressed, as man expects them in a package; -n keeps the name and time
# out of the file, so every build makes the same bytes.
find_program(GZIP gzip REQUIRED)
set(gladewend_man ${CMAKE_BINARY_DIR}/man/gladewend.6)
add_custom_command(OUTPUT ${gladewend_man}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/gladewend.6 ${gladewend_man}
  COMMAND ${GZIP} -9nf ${gladewend_man}
  DEPENDS ${packaging}/gladewend.6
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${gladewend_man}.gz)
add_dependencies(gladewend manual_page)  # built with the program, which is what script/package builds
install(FILES ${gladewend_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT gladewend)
install(FILES ${packaging}/gladewend.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gladewend)
# xfce4-screensaver and mate-screensaver list the savers they offer from here.
install(FILES ${packaging}/gladewend-screensaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
        RENAME gladewend.desktop COMPONENT gladewend)
install(FILES ${packaging}/gladewend.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config COMPONENT gladewend)
# The icon the launchers name (Icon=gladewend), cut from the painting by the painter
# (script/paint); one per size in the hicolor theme.
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/gladewend-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME gladewend.png COMPONENT gladewend)
endforeach()
