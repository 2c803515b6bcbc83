# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs:
# the program, a valid launcher and the icon in every size.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVALIDATOR=... -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    bin/vaskerel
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
if(NOT IS_DIRECTORY "${PREFIX}/bin" OR IS_DIRECTORY "${PREFIX}/bin/vaskerel")
    message(FATAL_ERROR "bin/vaskerel is not a program")
endif()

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
