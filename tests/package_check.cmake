# SPDX-License-Identifier: MIT
# Builds the Debian package as a packager would, twice, and runs lintian on
# it: no error and no warning may remain. Each build is a Release build out
# of tree, beside its own copy of the sources, and the two copies lie in
# folders of different names and depths; the two packages must be the same
# byte for byte.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCPACK=... -DLINTIAN=... -P package_check.cmake
if(NOT LINTIAN)
    message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh installs it)")
endif()
function(run directory)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

# Both builds carry the time of the latest changelog entry, as
# dpkg-buildpackage stamps a package.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
run("${SOURCE_DIR}" "${DPKG_PARSECHANGELOG}" -l packaging/debian/changelog -S Timestamp)
string(STRIP "${out}" timestamp)
set(ENV{SOURCE_DATE_EPOCH} "${timestamp}")

# The sources without the build folders that may lie in them.
file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(FILTER sources EXCLUDE REGEX "^(\\.git|build.*)$")

file(REMOVE_RECURSE "${WORK_DIR}")
set(packages)
foreach(source_dir "${WORK_DIR}/one/vaskerel" "${WORK_DIR}/two/levels/deeper/src-other")
    file(MAKE_DIRECTORY "${source_dir}")
    foreach(entry IN LISTS sources)
        file(COPY "${SOURCE_DIR}/${entry}" DESTINATION "${source_dir}")
    endforeach()
    get_filename_component(build_dir "${source_dir}/../build" ABSOLUTE)
    file(MAKE_DIRECTORY "${build_dir}")
    run("${build_dir}" "${CMAKE_COMMAND}" -S "${source_dir}" -B "${build_dir}"
        -DCMAKE_BUILD_TYPE=Release -DVASKEREL_BUILD_TESTS=OFF -DVASKEREL_BUILD_BENCH=OFF
        -DVASKEREL_BUILD_TOOLS=OFF)
    run("${build_dir}" "${CMAKE_COMMAND}" --build "${build_dir}" --parallel 2)
    # CPack copies the umask into the archive headers; Debian's tools use 022.
    run("${build_dir}" sh -c "umask 022 && exec \"$0\" -G DEB" "${CPACK}")
    file(GLOB package "${build_dir}/*.deb")
    list(LENGTH package count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one package in ${build_dir}, found: ${package}")
    endif()
    list(APPEND packages "${package}")
endforeach()

list(GET packages 0 first)
list(GET packages 1 second)
file(SHA256 "${first}" first_sum)
file(SHA256 "${second}" second_sum)
if(NOT first_sum STREQUAL second_sum)
    message(FATAL_ERROR "two builds in two folders differ:\n"
                        "${first_sum}  ${first}\n${second_sum}  ${second}")
endif()
message(STATUS "both builds: ${first_sum}")

run("${WORK_DIR}" "${LINTIAN}" --fail-on error,warning --info "${first}")
message(STATUS "lintian ${first}:\n${out}")
