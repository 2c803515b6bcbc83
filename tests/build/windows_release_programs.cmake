# SPDX-License-Identifier: MIT
# The programs of the Windows zips, run under Wine from the folders the zips
# unzip to (windows_release_check.cmake leaves them in FRESH), with nothing
# of the build beside them or on Wine's search path: vaskerel-cli.exe of
# each zip says its version and lengthens a password read from standard
# input by three characters on its right, and the suite's vaskerel.exe says
# its version.
#   cmake -DWINE=... -DFRESH=... -DVERSION=1.0.0 -P windows_release_programs.cmake
set(suite "${FRESH}/vaskerel-${VERSION}-windows-x86_64")
set(cli "${FRESH}/vaskerel-cli-${VERSION}-windows-x86_64")
set(password "${FRESH}/../password.txt")
file(WRITE "${password}" "sunflower\n")

# Runs a program of a folder under Wine; what it wrote to standard output,
# without the newlines at its end, in `out`.
function(run folder)
    if(NOT EXISTS "${folder}/${ARGV1}")
        message(FATAL_ERROR "no ${ARGV1} in ${folder}")
    endif()
    execute_process(COMMAND ${WINE} ${ARGN} WORKING_DIRECTORY "${folder}"
        INPUT_FILE "${password}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} in ${folder}: ${status}\n${out}${error}")
    endif()
    string(REGEX REPLACE "\n+$" "" out "${out}")
    set(out "${out}" PARENT_SCOPE)
endfunction()

foreach(folder IN ITEMS "${suite}" "${cli}")
    get_filename_component(zip "${folder}" NAME)
    run("${folder}" vaskerel-cli.exe --version)
    if(NOT out STREQUAL "vaskerel-cli (vaskerel) ${VERSION}")
        message(FATAL_ERROR "vaskerel-cli.exe --version of ${zip} said: ${out}")
    endif()
    run("${folder}" vaskerel-cli.exe secure --side right)
    if(NOT out MATCHES "^sunflower[^\r\n][^\r\n][^\r\n]$")
        message(FATAL_ERROR "vaskerel-cli.exe secure --side right of ${zip} said: ${out}")
    endif()
    message(STATUS "${zip}: vaskerel-cli.exe runs")
endforeach()
run("${suite}" vaskerel.exe --version)
if(NOT out STREQUAL "vaskerel ${VERSION}")
    message(FATAL_ERROR "vaskerel.exe --version said: ${out}")
endif()
message(STATUS "vaskerel-${VERSION}-windows-x86_64: vaskerel.exe runs")
