# SPDX-License-Identifier: MIT
# The Windows downloads as scripts/release-windows.sh makes them, twice, in
# two folders of different names and depths:
#  - each zip and the installer are the same byte for byte from both, and
#    each SHA-256 file beside them holds its download's sum;
#  - each zip holds its one folder and exactly the files listed below: the
#    suite's, both programs with the licences and the notices that the
#    linked code requires, the recipe of the static Qt, LICENSE.txt and
#    README.txt; vaskerel-cli's, the program with LICENSE.txt and
#    README.txt; vaskerel-cli.exe is the same in both;
#  - everything that the release build installs is in one of the zips;
#  - the READMEs name the version and the notices Qt's source, with no
#    placeholder left;
#  - each executable imports Windows' own DLLs alone (no MinGW runtime, no
#    Qt, none of the libraries Qt links: system_dlls_alone.cmake) and
#    keeps, stripped, its icon, version and manifest (resources_check.cmake;
#    unchecked without icoutils).
# The zips are left unzipped in WORK_DIR/fresh, where the programs run
# from for the checks after this one.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=1.0.0 -DQT_SOURCE_VERSION=...
#         -DUNZIP=... -DOBJDUMP=... -DWRESTOOL=... -DICOTOOL=...
#         -P windows_release_check.cmake
# Runs a command in a folder; its standard output in `out`, its standard
# error in `error`, and the script fails with both if the command fails.
function(run directory)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}\n${out}${error}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(error "${error}" PARENT_SCOPE)
endfunction()

set(suite vaskerel-${VERSION}-windows-x86_64)
set(cli vaskerel-cli-${VERSION}-windows-x86_64)
set(setup ${suite}-setup.exe)
set(suite_files
    LICENSE.txt NOTICES.txt README.txt vaskerel-cli.exe vaskerel.exe
    licenses/FreeType.txt licenses/GCC-runtime.txt licenses/HarfBuzz.txt
    licenses/MinGW-w64-runtime.txt licenses/PCRE2.txt licenses/Qt-Debian-copyright.txt
    licenses/Qt-GPL-3.0.txt licenses/Qt-LGPL-3.0.txt licenses/libpng.txt licenses/zlib.txt
    qt/0001-directwrite-font-database-needs-direct2d.patch qt/configure-options)
set(cli_files LICENSE.txt README.txt vaskerel-cli.exe)

file(REMOVE_RECURSE "${WORK_DIR}")
set(first "${WORK_DIR}/release-a")
set(second "${WORK_DIR}/release-b/again")
foreach(out IN ITEMS "${first}" "${second}")
    file(MAKE_DIRECTORY "${out}")
    run("${WORK_DIR}" bash "${SOURCE_DIR}/scripts/release-windows.sh" "${out}")
endforeach()

foreach(download ${suite}.zip ${cli}.zip ${setup})
    file(SHA256 "${first}/${download}" first_sum)
    file(SHA256 "${second}/${download}" second_sum)
    if(NOT first_sum STREQUAL second_sum)
        message(FATAL_ERROR "two builds in two folders differ:\n"
            "${first_sum}  ${first}/${download}\n${second_sum}  ${second}/${download}")
    endif()
    foreach(out IN ITEMS "${first}" "${second}")
        run("${out}" sha256sum --check --strict "${download}.sha256")
    endforeach()
    message(STATUS "both builds: ${first_sum}  ${download}")
endforeach()

# Each zip's entries, and then its files as a user unzips them.
set(fresh "${WORK_DIR}/fresh")
file(MAKE_DIRECTORY "${fresh}")
set(zipped)
foreach(folder ${suite} ${cli})
    if(folder STREQUAL "${suite}")
        set(expected ${suite_files})
    else()
        set(expected ${cli_files})
    endif()
    list(TRANSFORM expected PREPEND "${folder}/")
    run("${first}" "${UNZIP}" -Z1 "${folder}.zip")
    string(REGEX REPLACE "\n$" "" entries "${out}")
    string(REPLACE "\n" ";" entries "${entries}")
    set(missing ${expected})
    list(REMOVE_ITEM missing ${entries})
    set(extra ${entries})
    list(REMOVE_ITEM extra ${expected})
    if(missing OR extra)
        message(FATAL_ERROR "${folder}.zip holds other files than it should:\n"
            "  missing: ${missing}\n  not expected: ${extra}")
    endif()
    run("${fresh}" "${UNZIP}" -q "${first}/${folder}.zip")
    list(TRANSFORM entries REPLACE "^[^/]*/(.*)$" "\\1")
    list(APPEND zipped ${entries})
endforeach()
file(SHA256 "${fresh}/${suite}/vaskerel-cli.exe" suite_cli)
file(SHA256 "${fresh}/${cli}/vaskerel-cli.exe" cli_cli)
if(NOT suite_cli STREQUAL cli_cli)
    message(FATAL_ERROR "the two zips' vaskerel-cli.exe differ")
endif()

# An install rule of no zip's component would leave its file out of both.
run("${WORK_DIR}" "${CMAKE_COMMAND}" --install "${first}/build" --prefix "${WORK_DIR}/whole")
file(GLOB_RECURSE whole RELATIVE "${WORK_DIR}/whole" "${WORK_DIR}/whole/*")
list(REMOVE_ITEM whole ${zipped})
if(whole)
    message(FATAL_ERROR "installed but in no zip: ${whole}")
endif()

# The texts filled in at configure time.
foreach(text ${suite}/README.txt ${suite}/NOTICES.txt ${cli}/README.txt)
    file(READ "${fresh}/${text}" content)
    if(content MATCHES "@[A-Z_]+@")
        message(FATAL_ERROR "${text} keeps a placeholder: ${CMAKE_MATCH_0}")
    endif()
    if(text MATCHES "NOTICES")
        set(named "${QT_SOURCE_VERSION}")
    else()
        set(named " ${VERSION} ")
    endif()
    string(FIND "${content}" "${named}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${text} does not name \"${named}\"")
    endif()
endforeach()

foreach(program vaskerel vaskerel-cli)
    set(path "${fresh}/${suite}/${program}.exe")
    run("${WORK_DIR}" "${CMAKE_COMMAND}" -DPROGRAM=${path} -DOBJDUMP=${OBJDUMP}
        -P "${CMAKE_CURRENT_LIST_DIR}/system_dlls_alone.cmake")
    string(REGEX REPLACE "^-- |\n$" "" imports "${out}")
    message(STATUS "${program}.exe ${imports}")
    run("${WORK_DIR}" "${CMAKE_COMMAND}" -DPROGRAM=${path} -DNAME=${program} -DVERSION=${VERSION}
        -DLICENSE=${SOURCE_DIR}/LICENSE -DWRESTOOL=${WRESTOOL} -DICOTOOL=${ICOTOOL}
        -DWORK_DIR=${WORK_DIR}/resources-check/${program}
        -P "${CMAKE_CURRENT_LIST_DIR}/resources_check.cmake")
    if("${out}${error}" MATCHES "SKIPPED: [^\n]*")
        message(STATUS "${program}.exe's resources unchecked: ${CMAKE_MATCH_0}")
    else()
        message(STATUS "${program}.exe keeps its icon, version and manifest")
    endif()
endforeach()
