# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs:
# the programs, the manual page, a valid launcher and the icon in every size.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVALIDATOR=... -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    bin/vaskerel
    bin/vaskerel-cli
    share/man/man1/vaskerel-cli.1
    share/applications/vaskerel.desktop
    share/icons/hicolor/16x16/apps/vaskerel.png
    share/icons/hicolor/32x32/apps/vaskerel.png
    share/icons/hicolor/48x48/apps/vaskerel.png
    share/icons/hicolor/128x128/apps/vaskerel.png)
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

file(STRINGS "${PREFIX}/share/applications/vaskerel.desktop" launcher)
foreach(line "Name=Vaskerel" "Categories=Utility;Security;" "Exec=vaskerel" "Icon=vaskerel")
    list(FIND launcher "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the launcher lacks ${line}")
    endif()
endforeach()

if(NOT VALIDATOR)
    message(FATAL_ERROR "desktop-file-validate is not installed")
endif()
execute_process(COMMAND "${VALIDATOR}" "${PREFIX}/share/applications/vaskerel.desktop"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR output MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()
message(STATUS "install tree complete; launcher valid")
