# SPDX-License-Identifier: MIT
# Holds every folder of the sources to its layer: a file includes only from
# its own folder and the folders below it, named from the source root
# ("core/generator/drawnumber.h"), and the layers below the windows include
# no Qt header. The order, lowest first:
#   common < platform < core < gui < app, and cli on core;
# bench/, fuzz/, tools/ and tests/ sit on top and are included by nothing.
# A folder of C++ files that the table below does not name fails the check,
# so a new folder is given its place here first; a build folder among the
# sources (one with a CMakeCache.txt) is passed over.
# Inside the layers too, the includes go one way: no circle of includes
# between files, of any length, within a folder or across folders. A file's
# unit is its path without the extension, so "gui/controls.h" and
# "gui/controls.cpp" are the one unit "gui/controls"; a unit depends on every
# unit its files include, and no unit may depend on itself through others
# (gui/controls.cpp including gui/clipboard.h, gui/clipboard.cpp including
# gui/formwindow.h and gui/formwindow.h including gui/controls.h is the
# circle controls -> clipboard -> formwindow -> controls).
# -DSOURCE_DIR: the source root.
cmake_minimum_required(VERSION 3.22)

set(below_common "")
set(below_platform common)
set(below_core platform common)
set(below_gui core platform common)
set(below_app gui core platform common)
set(below_cli core platform common)
set(below_bench app gui cli core platform common)
set(below_fuzz app gui cli core platform common)
set(below_tools app gui core platform common)
# The tests' own helpers are "support/...", from their own include root.
set(below_tests support app gui cli core platform common)
set(layers common platform core gui app cli bench fuzz tools tests)
set(without_qt common platform core cli)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.h.in")
list(FILTER files EXCLUDE REGEX "^build[^/]*/|^\\.")
list(SORT files)
set(found "")
set(checked 0)
foreach(file IN LISTS files)
    string(REGEX REPLACE "/.*" "" layer "${file}")
    if(NOT layer IN_LIST layers)
        # A build folder inside the sources, whatever its name, holds moc's
        # and rcc's output, which is no layer's.
        if(EXISTS "${SOURCE_DIR}/${layer}/CMakeCache.txt")
            continue()
        endif()
        list(APPEND found "${file}: a folder that has no layer in ${CMAKE_CURRENT_LIST_FILE}")
        continue()
    endif()
    set(allowed ${layer} ${below_${layer}})
    string(REGEX REPLACE "\\.(cpp|h|h\\.in)$" "" unit "${file}")
    if(NOT DEFINED left_${unit})
        set(left_${unit} TRUE)
        list(APPEND units "${unit}")
    endif()
    math(EXPR checked "${checked} + 1")
    math(EXPR count_${layer} "${count_${layer}} + 0 + 1")
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1\\2"
            included "${line}")
        string(SUBSTRING "${included}" 0 1 quote)
        string(SUBSTRING "${included}" 1 -1 included)
        if(quote STREQUAL "<")
            if(layer IN_LIST without_qt AND included MATCHES "^Qt|^Q[A-Z]")
                list(APPEND found "${file}: ${line} (a Qt header below the windows)")
            endif()
            continue()
        endif()
        if(NOT included MATCHES "/")
            # moc's output for a test's own classes, beside the test.
            if(NOT (layer STREQUAL "tests" AND included MATCHES "\\.moc$"))
                list(APPEND found "${file}: ${line} (an include that names no folder)")
            endif()
            continue()
        endif()
        string(REGEX REPLACE "/.*" "" target "${included}")
        if(NOT target IN_LIST allowed)
            list(JOIN allowed ", " names)
            list(APPEND found "${file}: ${line} (${layer}/ includes only from ${names})")
        endif()
        # The unit it depends on; the tests' helpers are named from tests/.
        if(layer STREQUAL "tests" AND target STREQUAL "support")
            set(included "tests/${included}")
        endif()
        string(REGEX REPLACE "\\.(cpp|h|h\\.in)$" "" needed "${included}")
        if(NOT needed STREQUAL unit)
            list(APPEND needs_${unit} "${needed}")
        endif()
    endforeach()
endforeach()

# Takes away, as often as one can be, every unit left that needs no unit
# left: what is left then is the units on a circle and those that lead to one.
macro(take_away_free_units)
    set(taken_any TRUE)
    while(taken_any)
        set(taken_any FALSE)
        set(still "")
        foreach(unit IN LISTS left)
            set(free TRUE)
            foreach(needed IN LISTS needs_${unit})
                if(DEFINED left_${needed})
                    set(free FALSE)
                    break()
                endif()
            endforeach()
            if(free)
                unset(left_${unit})
                set(taken_any TRUE)
            else()
                list(APPEND still "${unit}")
            endif()
        endforeach()
        set(left ${still})
    endwhile()
endmacro()

set(left ${units})
take_away_free_units()
while(left)
    # Every unit left needs one left: walking from the first to one it needs,
    # and on, comes round to a unit again, and from there on is a circle.
    list(GET left 0 unit)
    set(path "")
    while(NOT unit IN_LIST path)
        list(APPEND path "${unit}")
        foreach(needed IN LISTS needs_${unit})
            if(DEFINED left_${needed})
                set(unit "${needed}")
                break()
            endif()
        endforeach()
    endwhile()
    list(FIND path "${unit}" start)
    list(SUBLIST path ${start} -1 circle)
    list(APPEND circle "${unit}")
    list(JOIN circle " -> " text)
    list(APPEND found "a circle of includes between files: ${text}")
    # Without it, the rest may hold another circle.
    foreach(on IN LISTS circle)
        unset(left_${on})
    endforeach()
    list(REMOVE_ITEM left ${circle})
    take_away_free_units()
endwhile()

foreach(layer IN LISTS layers)
    if(NOT count_${layer})
        message(FATAL_ERROR "no file under ${SOURCE_DIR}/${layer}: the table is out of date")
    endif()
endforeach()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "Includes across the layers or in a circle:\n  ${text}")
endif()
list(LENGTH units unit_count)
message(STATUS "${checked} files, each including only its own layer and those below it; "
    "${unit_count} units, no circle of includes among them")
