# SPDX-License-Identifier: MIT
# Every test of the Linux build is in this build's test run, run or skipped
# with its reason: each GoogleTest test that a source of tests/ defines
# (TEST, TEST_F and TEST_P, a parameterised one by any instance's name or
# its own; the _posix and _linux files' among them) and each test that
# the build files of tests/ (each folder's CMakeLists.txt, windows.cmake)
# add by name is among the tests that ctest lists
# here. The sources and the build file are read, not the Linux build's
# list, so that a Windows build alone sees what it leaves out: a test of a
# file the Windows build does not compile, one that nothing here skips, or
# a program whose tests were never registered.
# Arguments: -DCTEST=... -DBUILD_DIR=... (the build's top folder)
# -DTESTS_DIR=... (the sources' tests/).

execute_process(COMMAND "${CTEST}" --show-only=json-v1
    WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only in ${BUILD_DIR} failed (${status}): ${error}")
endif()
string(JSON count LENGTH "${json}" tests)
set(present "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${json}" tests ${i} name)
        list(APPEND present "${name}")
    endforeach()
endif()

# Whether a test of this build has a name that matches `pattern`.
function(listed pattern out)
    set(${out} FALSE PARENT_SCOPE)
    foreach(name IN LISTS present)
        if(name MATCHES "${pattern}")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

set(missing "")
set(checked 0)

# The GoogleTest tests: ctest names each "Suite.Name", an instance of a
# parameterised test "Instances/Suite.Name/" and its index or the name that
# its parameter gives it.
set(space "[ \t\r\n]*")
set(word "[A-Za-z0-9_]+")
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${TESTS_DIR}/*.cpp")
list(SORT sources)
foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(REGEX MATCHALL "(^|\n)TEST(_F|_P)?\\(${space}${word}${space},${space}${word}${space}\\)"
        tests "${text}")
    file(RELATIVE_PATH relative "${TESTS_DIR}" "${source}")
    foreach(test IN LISTS tests)
        string(REGEX REPLACE "[ \t\r\n]" "" test "${test}")
        string(REGEX REPLACE "^TEST(_F|_P)?\\((${word}),(${word})\\)$" "\\2.\\3" name "${test}")
        string(REPLACE "." "\\." pattern "${name}")
        listed("^(${word}/)?${pattern}(/.*)?$" found)
        math(EXPR checked "${checked} + 1")
        if(NOT found)
            list(APPEND missing "${name} (tests/${relative})")
        endif()
    endforeach()
endforeach()

# The other tests, by the names the build files of tests/ give them; a part
# of a name that a variable gives stands for any text. A name that is a
# variable alone is a helper's own and is checked where the helper is called.
file(GLOB_RECURSE build_files LIST_DIRECTORIES false "${TESTS_DIR}/CMakeLists.txt")
list(SORT build_files)
list(APPEND build_files "${TESTS_DIR}/windows.cmake")
set(calls "")
foreach(build_file IN LISTS build_files)
    file(READ "${build_file}" text)
    file(RELATIVE_PATH relative "${TESTS_DIR}" "${build_file}")
    string(REGEX MATCHALL "(add_test\\(NAME|vaskerel_gui_test\\(|vaskerel_skipped_test\\()${space}[^ \t\r\n)]+"
        file_calls "${text}")
    foreach(call IN LISTS file_calls)
        list(APPEND calls "${call}|tests/${relative}")
    endforeach()
endforeach()
foreach(call_in IN LISTS calls)
    string(REGEX REPLACE "\\|[^|]*$" "" call "${call_in}")
    string(REGEX REPLACE "^.*\\|" "" where "${call_in}")
    string(REGEX REPLACE "^[^(]*\\((NAME)?${space}" "" name "${call}")
    if(name MATCHES "^\\$\\{${word}\\}$")
        continue()
    endif()
    string(REGEX REPLACE "([.+*?^$|()])" "\\\\\\1" pattern "${name}")
    string(REGEX REPLACE "\\\\\\$\\{${word}\\}" ".+" pattern "${pattern}")
    listed("^${pattern}$" found)
    math(EXPR checked "${checked} + 1")
    if(NOT found)
        list(APPEND missing "${name} (${where})")
    endif()
endforeach()

if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n  " lines)
    message(FATAL_ERROR "Neither run nor skipped in this build:\n  ${lines}\n"
        "A test that cannot run here is skipped with its reason: a comment "
        "\"// Skipped on Windows: ...\" in its source (tests/build/posix_only_tests.cmake), "
        "or vaskerel_skipped_test() beside the test, in its folder's CMakeLists.txt.")
endif()
list(LENGTH present total)
message("${checked} tests of the sources and the build files of tests/, each among the ${total} "
    "of this build")
