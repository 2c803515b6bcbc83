# SPDX-License-Identifier: MIT
# Fails when a source of the core or of vaskerel-cli includes a file of the
# windows (a source of vaskerel_gui or vaskerel_app) or a Qt header. The link
# lines keep Qt's libraries away from the core; this keeps the windows'
# headers away too, whichever folder they sit in. shell/ keeps the arithmetic
# of its own windows (centring, backdrop, conversions) beside them, so only
# shell/ itself may include from there; the runs and vaskerel-cli reach the
# outside through seams/ and the operating system through platform/, and
# vaskerel-cli takes nothing from the windows' start-up folder app/.
# -DLISTS: a file that sets CORE_FILES, GUI_FILES, INCLUDE_ROOTS, SHELL_DIR
# and CLI_DIR.
cmake_minimum_required(VERSION 3.22)
include(${LISTS})
if(NOT SHELL_DIR OR NOT CLI_DIR)
    message(FATAL_ERROR "${LISTS} names no shell or cli folder: the lists are out of date")
endif()
set(found "")
foreach(file IN LISTS CORE_FILES)
    if(NOT EXISTS "${file}")
        continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
        if(included MATCHES "^Qt|^Q[A-Z]")
            list(APPEND found "${file}: ${line} (a Qt header)")
            continue()
        endif()
        if(included MATCHES "^shell/" AND NOT file MATCHES "^${SHELL_DIR}/")
            list(APPEND found "${file}: ${line} (the windows' shell folder)")
            continue()
        endif()
        if(included MATCHES "^app/" AND file MATCHES "^${CLI_DIR}/")
            list(APPEND found "${file}: ${line} (the windows' start-up folder)")
            continue()
        endif()
        foreach(root IN LISTS INCLUDE_ROOTS)
            get_filename_component(path "${root}/${included}" ABSOLUTE)
            if(path IN_LIST GUI_FILES)
                list(APPEND found "${file}: ${line} (a file of the windows)")
            endif()
        endforeach()
    endforeach()
endforeach()
list(LENGTH CORE_FILES checked)
if(checked LESS 10)
    message(FATAL_ERROR "only ${checked} core and command-line files to check: the lists are wrong")
endif()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "The core or vaskerel-cli includes what it must not:\n  ${text}")
endif()
message(STATUS "${checked} core and command-line files include nothing of the windows")
