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
    endforeach()
endforeach()

foreach(layer IN LISTS layers)
    if(NOT count_${layer})
        message(FATAL_ERROR "no file under ${SOURCE_DIR}/${layer}: the table is out of date")
    endif()
endforeach()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "${checked} files, each including only its own layer and those below it")
