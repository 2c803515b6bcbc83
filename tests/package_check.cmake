# SPDX-License-Identifier: MIT
# Builds the Debian package as a packager would, from a Release build of the
# source tree, and runs lintian on it: no error and no warning may remain.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCPACK=... -DLINTIAN=... -P package_check.cmake
if(NOT LINTIAN)
    message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh installs it)")
endif()
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB old "${WORK_DIR}/*.deb")
if(old)
    file(REMOVE ${old})
endif()
run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DCMAKE_BUILD_TYPE=Release
    -DVASKEREL_BUILD_TESTS=OFF -DVASKEREL_BUILD_BENCH=OFF -DVASKEREL_BUILD_TOOLS=OFF)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}" --parallel 2)
# CPack copies the umask into the archive headers; Debian's tools use 022.
run(sh -c "umask 022 && exec \"$0\" -G DEB" "${CPACK}")
file(GLOB packages "${WORK_DIR}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${packages}")
endif()
run("${LINTIAN}" --fail-on error,warning --info ${packages})
message(STATUS "lintian ${packages}:\n${out}")
