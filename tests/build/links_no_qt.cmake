# SPDX-License-Identifier: MIT
# Fails when the program's dynamic section names any Qt library. It must
# name the C library, so a program that could not be read fails too.
#   cmake -DPROGRAM=... -DREADELF=... -P links_no_qt.cmake
execute_process(COMMAND "${READELF}" -d "${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed MATCHES "libc\\.so")
    message(FATAL_ERROR "no libc among the needed libraries of ${PROGRAM}: ${needed}")
endif()
if(needed MATCHES "libQt")
    message(FATAL_ERROR "${PROGRAM} links Qt: ${needed}")
endif()
message(STATUS "needed: ${needed}")
