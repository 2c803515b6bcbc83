# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop and a
# distribution need: the programs, a valid launcher, valid AppStream metadata
# under the same desktop id, the icon in every size, the manual pages and the
# package's documents.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DDESKTOP_ID=... -DVALIDATOR=...
#         -DAPPSTREAMCLI=... -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    bin/vaskerel
    bin/vaskerel-cli
    share/applications/${DESKTOP_ID}.desktop
    share/metainfo/${DESKTOP_ID}.metainfo.xml
    share/icons/hicolor/16x16/apps/vaskerel.png
    share/icons/hicolor/32x32/apps/vaskerel.png
    share/icons/hicolor/48x48/apps/vaskerel.png
    share/icons/hicolor/128x128/apps/vaskerel.png
    share/icons/hicolor/256x256/apps/vaskerel.png
    share/icons/hicolor/scalable/apps/vaskerel.svg
    share/man/man1/vaskerel.1.gz
    share/man/man1/vaskerel-cli.1.gz
    share/bash-completion/completions/vaskerel-cli
    share/zsh/vendor-completions/_vaskerel-cli
    share/fish/vendor_completions.d/vaskerel-cli.fish
    share/doc/vaskerel/copyright
    share/doc/vaskerel/changelog.Debian.gz
    share/doc/vaskerel-cli/copyright
    share/doc/vaskerel-cli/changelog.Debian.gz)
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "missing from the install tree: ${path}")
    endif()
endforeach()
foreach(program vaskerel vaskerel-cli)
    if(IS_DIRECTORY "${PREFIX}/bin/${program}")
        message(FATAL_ERROR "bin/${program} is not a program")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/${DESKTOP_ID}.desktop" launcher)
foreach(line "Name=Vaskerel" "Categories=Utility;Security;" "Exec=vaskerel" "Icon=vaskerel"
             "StartupWMClass=Vaskerel")
    list(FIND launcher "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the launcher lacks ${line}")
    endif()
endforeach()

if(NOT VALIDATOR)
    message(FATAL_ERROR "desktop-file-validate is not installed")
endif()
execute_process(COMMAND "${VALIDATOR}" "${PREFIX}/share/applications/${DESKTOP_ID}.desktop"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR output MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()

# Software centres find the launcher through the metadata's id and launchable.
file(READ "${PREFIX}/share/metainfo/${DESKTOP_ID}.metainfo.xml" metainfo)
foreach(element "<id>${DESKTOP_ID}</id>"
                "<launchable type=\"desktop-id\">${DESKTOP_ID}.desktop</launchable>"
                "<binary>vaskerel</binary>")
    string(FIND "${metainfo}" "${element}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the metadata lacks ${element}")
    endif()
endforeach()
if(NOT APPSTREAMCLI)
    message(FATAL_ERROR "appstreamcli is not installed")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
                        "${PREFIX}/share/metainfo/${DESKTOP_ID}.metainfo.xml"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
# Infos and pedantic notes may remain; errors and warnings may not.
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "appstreamcli validate: ${output}")
endif()

# The manual pages are compressed without a name or time stamp.
foreach(page vaskerel vaskerel-cli)
    file(READ "${PREFIX}/share/man/man1/${page}.1.gz" header LIMIT 8 HEX)
    if(NOT header STREQUAL "1f8b080000000000")
        message(FATAL_ERROR "man1/${page}.1.gz is not gzip -n output: ${header}")
    endif()
endforeach()
message(STATUS "install tree complete; launcher and metadata valid")
