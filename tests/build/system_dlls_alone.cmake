# SPDX-License-Identifier: MIT
# Fails when the Windows program imports a DLL that Windows does not ship:
# MinGW's C++ and thread runtimes, Qt, or a library Qt links (zlib, libpng,
# PCRE2, HarfBuzz, FreeType). It must import KERNEL32.dll, so a program that
# could not be read fails too.
#   cmake -DPROGRAM=... -DOBJDUMP=... -P system_dlls_alone.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]*" imported "${headers}")
string(TOLOWER "${imported}" lower)
if(NOT lower MATCHES "kernel32\\.dll")
    message(FATAL_ERROR "no KERNEL32.dll among the imports of ${PROGRAM}: ${imported}")
endif()
if(lower MATCHES "libstdc|libgcc|libwinpthread|libssp|qt[0-9]|zlib|png|pcre|harfbuzz|freetype")
    message(FATAL_ERROR "${PROGRAM} needs a DLL that Windows does not ship: ${imported}")
endif()
message(STATUS "imports: ${imported}")
