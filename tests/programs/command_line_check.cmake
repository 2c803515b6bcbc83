# SPDX-License-Identifier: MIT
# Runs the built program as a user on a terminal without any display would:
# --help and --version print and succeed, a wrong argument is refused in one
# line, and no argument says that there is no display, all without a window.
#   cmake -DPROGRAM=... -DVERSION=... -DQT_PLUGINS=... -DWORK_DIR=... -P command_line_check.cmake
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
    set(err "${err}" PARENT_SCOPE) # for further checks by the caller
endfunction()

expect("--help" 0 "^Usage: vaskerel .*--version" "^$")
expect("--version" 0 "^vaskerel ${VERSION}\n$" "^$")
expect("--bogus" 2 "^$" "^vaskerel: unknown option '--bogus'[^\n]*\n$")
expect("stray" 2 "^$" "^vaskerel: unexpected argument 'stray'[^\n]*\n$")
# What shows as nothing or as a plain space is spelled out (a no-break space,
# a combining mark at the start); a letter keeps its combining accent.
string(ASCII 194 160 no_break_space)
string(ASCII 204 129 combining_acute)
string(ASCII 195 188 u_diaeresis)
expect("--x${no_break_space}" 2 "^$" "^vaskerel: unknown option '--x\\\\u00a0'[^\n]*\n$")
expect("${combining_acute}x" 2 "^$" "^vaskerel: unexpected argument '\\\\u0301x'[^\n]*\n$")
expect("Gr${u_diaeresis}nfeld-e${combining_acute}" 2 "^$"
       "^vaskerel: unexpected argument 'Gr${u_diaeresis}nfeld-e${combining_acute}'[^\n]*\n$")
expect("" 1 "^$" "^vaskerel: no display[^\n]*\n$")
# Help and version that cannot be written fail, saying so in one line.
foreach(argument --help --version)
    execute_process(COMMAND "${PROGRAM}" ${argument} TIMEOUT 20 OUTPUT_FILE /dev/full
                    RESULT_VARIABLE actual ERROR_VARIABLE err)
    if(NOT actual STREQUAL "1" OR
       NOT err MATCHES "^vaskerel: cannot write standard output: No space left on device\n$")
        message(FATAL_ERROR "vaskerel ${argument} > /dev/full: exit status ${actual}\n${err}")
    endif()
endforeach()
# A display that cannot be reached is one line too, not the toolkit's abort.
set(ENV{DISPLAY} ":199")
expect("" 1 "^$" "^vaskerel: cannot show its windows on the display[^\n]*:199\n$")
unset(ENV{DISPLAY})

# A Wayland display with no compositor behind it. The line asks whether Qt's
# Wayland platform is installed only when it is not: a copy of the program
# whose qt.conf points at an empty plugin folder stands for that.
unset(ENV{QT_PLUGIN_PATH})
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/runtime" "${WORK_DIR}/no-plugins/plugins")
file(CHMOD "${WORK_DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${WORK_DIR}/runtime")
set(ENV{WAYLAND_DISPLAY} "no-compositor")
set(no_wayland_line "^vaskerel: cannot show its windows on the display \\(platform wayland\\): ")
file(GLOB wayland_platform "${QT_PLUGINS}/platforms/libqwayland*")
if(wayland_platform)
    expect("" 1 "^$" "${no_wayland_line}[^\n]*wl_display[^\n]*\n$")
    if(err MATCHES "qt6-wayland")
        message(FATAL_ERROR "the Wayland platform is installed, yet:\n${err}")
    endif()
endif()
file(COPY "${PROGRAM}" DESTINATION "${WORK_DIR}/no-plugins")
file(WRITE "${WORK_DIR}/no-plugins/qt.conf" "[Paths]\nPlugins=${WORK_DIR}/no-plugins/plugins\n")
get_filename_component(program_name "${PROGRAM}" NAME)
set(PROGRAM "${WORK_DIR}/no-plugins/${program_name}")
expect("" 1 "^$" "${no_wayland_line}[^\n]*\\(is qt6-wayland installed\\?\\)\n$")
message(STATUS "command line as documented")
