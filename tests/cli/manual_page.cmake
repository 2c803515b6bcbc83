# SPDX-License-Identifier: MIT
# Renders the manual page with every groff warning on; any output fails.
#   cmake -DGROFF=... -DPAGE=... -P manual_page.cmake
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "groff -man -ww on ${PAGE}: ${status}\n${output}")
endif()
