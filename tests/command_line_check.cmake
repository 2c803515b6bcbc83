# SPDX-License-Identifier: MIT
# Runs the built program as a user on a terminal without any display would:
# --help and --version print and succeed, a wrong argument is refused in one
# line, and no argument says that there is no display, all without a window.
#   cmake -DPROGRAM=... -P command_line_check.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

function(expect arguments status stdout_regex stderr_regex)
    execute_process(COMMAND "${PROGRAM}" ${arguments} TIMEOUT 20
                    RESULT_VARIABLE actual OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(what "vaskerel ${arguments}")
    if(NOT actual STREQUAL "${status}")
        message(FATAL_ERROR "${what}: exit status ${actual}, expected ${status}\n${out}${err}")
    endif()
    if(NOT out MATCHES "${stdout_regex}")
        message(FATAL_ERROR "${what}: standard output\n${out}\ndoes not match ${stdout_regex}")
    endif()
    if(NOT err MATCHES "${stderr_regex}")
        message(FATAL_ERROR "${what}: standard error\n${err}\ndoes not match ${stderr_regex}")
    endif()
endfunction()

expect("--help" 0 "^Usage: vaskerel .*--version" "^$")
expect("--version" 0 "^vaskerel ${VERSION}\n$" "^$")
expect("--bogus" 2 "^$" "^vaskerel: unknown option '--bogus'[^\n]*\n$")
expect("stray" 2 "^$" "^vaskerel: unexpected argument 'stray'[^\n]*\n$")
expect("" 1 "^$" "^vaskerel: no display[^\n]*\n$")
# A display that cannot be reached is one line too, not the toolkit's abort.
set(ENV{DISPLAY} ":199")
expect("" 1 "^$" "^vaskerel: cannot show its windows on the display[^\n]*:199\n$")
message(STATUS "command line as documented")
