# SPDX-License-Identifier: MIT
# The GoogleTest tests that a Windows build does not compile, each listed as
# skipped with its reason, so that its test run shows what it leaves
# unchecked and why. Nothing here names a test: the list is read from the
# sources at configure time.
#
# A file of tests/ that holds tests and is built into none of this build's
# programs (each folder's CMakeLists.txt builds the _posix files where there
# is POSIX, the _linux ones where there is Linux, and neither on Windows) gives
# the reason in a comment that starts "// Skipped on Windows: " and runs on
# over the comment lines that follow it, up to an empty comment line or a
# line of code. Written directly above a test, the comment is that test's
# reason; anywhere else it is the reason for every other test of the file.
# A test left with no reason stops the configuration.

# The tests of one source, as "Suite.Name" (a parameterised suite's tests by
# their pattern's name), and the reason of each, in the same order.
function(vaskerel_posix_only_tests_of file out_names out_reasons)
    file(READ "${file}" text)
    # The text is split into a list of lines: its own semicolons, brackets
    # and backslashes are kept out of the list's way until the reasons are
    # written.
    string(ASCII 1 semicolon)
    string(ASCII 2 open)
    string(ASCII 3 close)
    string(ASCII 4 backslash)
    string(REPLACE "\\" "${backslash}" text "${text}")
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open}" text "${text}")
    string(REPLACE "]" "${close}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(file_reason "")
    set(reason "")      # the comment being read, or the one just read
    set(reading FALSE)  # within that comment
    set(names "")
    set(reasons "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^// Skipped on Windows: (.*)$")
            set(reason "${CMAKE_MATCH_1}")
            set(reading TRUE)
            continue()
        endif()
        if(reading AND line MATCHES "^// +([^ ].*)$")
            string(APPEND reason " ${CMAKE_MATCH_1}")
            continue()
        endif()
        set(reading FALSE)
        if(line MATCHES "^TEST(_F|_P)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
            list(APPEND names "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
            # "-" when the test has none of its own, for the file's below (a
            # list keeps no empty first item).
            if(reason STREQUAL "")
                set(reason "-")
            endif()
            list(APPEND reasons "${reason}")
            set(reason "")
        elseif(NOT reason STREQUAL "")
            if(NOT file_reason STREQUAL "")
                message(FATAL_ERROR "${file}: two reasons for the whole file to be skipped "
                    "on Windows: \"${file_reason}\" and \"${reason}\"")
            endif()
            set(file_reason "${reason}")
            set(reason "")
        endif()
    endforeach()

    set(resolved "")
    foreach(name reason IN ZIP_LISTS names reasons)
        if(reason STREQUAL "-")
            set(reason "${file_reason}")
        endif()
        if(reason STREQUAL "")
            message(FATAL_ERROR "${file}: ${name} is not built on Windows and no comment "
                "\"// Skipped on Windows: ...\" gives the reason, above the test or for its file")
        endif()
        string(REPLACE "${semicolon}" "\\;" reason "${reason}")
        string(REPLACE "${open}" "[" reason "${reason}")
        string(REPLACE "${close}" "]" reason "${reason}")
        string(REPLACE "${backslash}" "\\" reason "${reason}")
        list(APPEND resolved "${reason}")
    endforeach()
    set(${out_names} "${names}" PARENT_SCOPE)
    set(${out_reasons} "${resolved}" PARENT_SCOPE)
endfunction()

# Run at the end of tests/CMakeLists.txt, after every folder's, when every
# test program of the build is known: writes posix_only_test.cpp and builds it as
# posix_only_tests, one skipped test for each test of a source that no
# program of the build compiles.
function(vaskerel_posix_only_tests)
    set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
    # The programs of tests/ and of each folder below it.
    set(folders "${dir}")
    set(targets "")
    while(folders)
        list(POP_FRONT folders folder)
        get_directory_property(folder_targets DIRECTORY "${folder}" BUILDSYSTEM_TARGETS)
        get_directory_property(subfolders DIRECTORY "${folder}" SUBDIRECTORIES)
        list(APPEND targets ${folder_targets})
        list(APPEND folders ${subfolders})
    endwhile()
    set(built "")
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        if(NOT sources)
            continue()
        endif()
        get_target_property(target_dir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "^\\$<")
                get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${target_dir}")
                list(APPEND built "${absolute}")
            endif()
        endforeach()
    endforeach()

    file(GLOB_RECURSE candidates LIST_DIRECTORIES false CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(SORT candidates)
    string(CONCAT code
        "// Written by tests/build/posix_only_tests.cmake from the tests of the\n"
        "// sources that this build does not compile: each is skipped, with its reason.\n"
        "\n"
        "#include <gtest/gtest.h>\n"
        "\n"
        "namespace {\n")
    set(seen "")
    foreach(file IN LISTS candidates)
        if(file IN_LIST built)
            continue()
        endif()
        file(STRINGS "${file}" tests REGEX "^TEST(_F|_P)?\\(")
        if(NOT tests)
            continue() # a helper, or a test of Qt Test
        endif()
        # A test added to the file configures the build again.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
        vaskerel_posix_only_tests_of("${file}" names reasons)
        file(RELATIVE_PATH relative "${dir}" "${file}")
        foreach(name reason IN ZIP_LISTS names reasons)
            if(name IN_LIST seen)
                continue() # one program's test and another's of the same name
            endif()
            list(APPEND seen "${name}")
            string(REPLACE "." ", " arguments "${name}")
            string(REPLACE "\\" "\\\\" reason "${reason}")
            string(REPLACE "\"" "\\\"" reason "${reason}")
            string(APPEND code "\nTEST(${arguments}) {\n"
                "    GTEST_SKIP() << \"${relative}: ${reason}\";\n}\n")
        endforeach()
    endforeach()
    string(APPEND code "\n} // namespace\n")
    # Rewritten only when it changes, so that an unchanged list is not built again.
    set(out "${CMAKE_CURRENT_BINARY_DIR}/posix_only_test.cpp")
    file(WRITE "${out}.new" "${code}")
    configure_file("${out}.new" "${out}" COPYONLY)
    file(REMOVE "${out}.new")

    add_executable(posix_only_tests "${out}")
    target_link_libraries(posix_only_tests PRIVATE vaskerel_build_options GTest::gtest_main)
    gtest_discover_tests(posix_only_tests DISCOVERY_TIMEOUT 60)
endfunction()
