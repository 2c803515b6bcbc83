# SPDX-License-Identifier: MIT
# Installing on Linux: the program, its launcher and its icon in the sizes
# desktops ask for, and the command-line companion with its shell
# completions; packaging/install.cmake adds the manual pages.
#
# Two install components, one Debian package each (packaging/debian/
# cpack.cmake): gui, the windows and what a desktop needs of them (package
# vaskerel), and cli, vaskerel-cli with what it needs (package
# vaskerel-cli). Every install() names its component.
set(VASKEREL_COMPONENTS cli)
if(VASKEREL_GUI)
    list(APPEND VASKEREL_COMPONENTS gui)
endif()
set(VASKEREL_cli_PROGRAM vaskerel-cli)
set(VASKEREL_gui_PROGRAM vaskerel)
foreach(component IN LISTS VASKEREL_COMPONENTS)
    set(program ${VASKEREL_${component}_PROGRAM})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT ${component})
    # A stripped install (the package's) leaves out the compiler's
    # .comment section too, as Debian's own stripping does.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component})
endforeach()
if(VASKEREL_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/${VASKEREL_DESKTOP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
    foreach(size 16 32 48 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/vaskerel-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME vaskerel.png COMPONENT gui)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/vaskerel.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT gui)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/${VASKEREL_DESKTOP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT gui)
endif()
# vaskerel-cli's shell completions, where each shell looks for those of
# installed packages: bash-completion's folder of completions loaded on
# demand (its completionsdir, /usr/share/bash-completion/completions on
# Debian), zsh's vendor-completions and fish's vendor_completions.d.
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/vaskerel-cli.bash RENAME vaskerel-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/_vaskerel-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/vaskerel-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT cli)
