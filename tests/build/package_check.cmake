# SPDX-License-Identifier: MIT
# Builds the Debian packages (vaskerel and vaskerel-cli) as a packager
# would, twice, and runs lintian on them: no tag may remain, pedantic ones
# included. Each build is a Release build out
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
    file(GLOB built "${build_dir}/*.deb")
    list(SORT built)
    list(LENGTH built count)
    if(NOT count EQUAL 2)
        message(FATAL_ERROR "expected two packages in ${build_dir}, found: ${built}")
    endif()
    list(APPEND packages "${built}")
    # Everything installed is in one of the packages: a file installed
    # without a component would be in neither.
    run("${build_dir}" "${CMAKE_COMMAND}" --install "${build_dir}" --prefix "${build_dir}/whole")
    file(GLOB_RECURSE whole RELATIVE "${build_dir}/whole" "${build_dir}/whole/*")
    set(packed)
    foreach(package IN LISTS built)
        run("${build_dir}" sh -c "dpkg-deb --fsys-tarfile \"$0\" | tar -t" "${package}")
        string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]" files "${out}")
        list(TRANSFORM files REPLACE "^\\./usr/" "")
        list(APPEND packed ${files})
    endforeach()
    list(REMOVE_ITEM whole ${packed})
    if(whole)
        message(FATAL_ERROR "installed but in no package: ${whole}")
    endif()
endforeach()

# The command-line package needs neither Qt nor X11.
foreach(package IN LISTS packages)
    get_filename_component(name "${package}" NAME)
    if(name MATCHES "^vaskerel-cli_")
        run("${WORK_DIR}" dpkg-deb --field "${package}" Depends)
        if(out MATCHES "[Qq]t|libx|libX|xcb|libgl|libGL")
            message(FATAL_ERROR "vaskerel-cli depends on the windows' libraries: ${out}")
        endif()
        message(STATUS "vaskerel-cli depends on: ${out}")
    endif()
endforeach()

# Each package is the same from both builds, and lintian finds nothing in it.
foreach(index 0 1)
    math(EXPR other "${index} + 2")
    list(GET packages ${index} first)
    list(GET packages ${other} second)
    file(SHA256 "${first}" first_sum)
    file(SHA256 "${second}" second_sum)
    if(NOT first_sum STREQUAL second_sum)
        message(FATAL_ERROR "two builds in two folders differ:\n"
                            "${first_sum}  ${first}\n${second_sum}  ${second}")
    endif()
    message(STATUS "both builds: ${first_sum}")
    run("${WORK_DIR}" "${LINTIAN}" -I --pedantic --fail-on error,warning,info,pedantic "${first}")
    message(STATUS "lintian ${first}:\n${out}")
endforeach()
