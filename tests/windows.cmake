# SPDX-License-Identifier: MIT
# The tests that only a Windows build has, included from tests/CMakeLists.txt
# after every folder's: the wiping heap and the console under the debug API
# and Wine, what the executables import and carry as resources, the windows
# on Qt's windows platform under Wine on an X server, and the downloads. Paths
# are from tests/. A Linux test that cannot run here is skipped beside it, in
# its folder's CMakeLists.txt.

# The wiping heap, as it takes a pointer that is no live block: the test
# runs itself again as a child, under the debug API, so it has a main
# of its own.
add_executable(wiping_heap_tests platform/wiping_heap_windows_test.cpp)
target_link_libraries(wiping_heap_tests PRIVATE vaskerel_wiping_allocator
    vaskerel_build_options GTest::gtest)
gtest_discover_tests(wiping_heap_tests DISCOVERY_TIMEOUT 60)
# The password prompt at a console, where the emulator is Wine: it gives
# a program started on a pseudo-terminal a console on it.
find_program(PYTHON3 python3)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine" AND PYTHON3)
    add_test(NAME cli_console_prompt
        COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/programs/console_prompt_windows.py
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vaskerel-cli>)
    set_tests_properties(cli_console_prompt PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
    vaskerel_skipped_test(cli_console_prompt
        "drives the console prompt through Wine on a pseudo-terminal, with python3")
endif()

# vaskerel-cli links the core alone: on Windows, no DLL but the system's, so
# the executable runs on its own.
find_program(OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME cli_needs_system_dlls_alone
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vaskerel-cli> -DOBJDUMP=${OBJDUMP}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/build/system_dlls_alone.cmake)
# Each executable's icon, version and manifest, as Windows reads them;
# skipped without icoutils (scripts/install-deps.sh windows installs it).
find_program(WRESTOOL wrestool)
find_program(ICOTOOL icotool)
foreach(program vaskerel-cli vaskerel)
    if(TARGET ${program})
        add_test(NAME windows_resources_${program}
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
                -DVERSION=${PROJECT_VERSION} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
                -DWRESTOOL=${WRESTOOL} -DICOTOOL=${ICOTOOL}
                -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/resources-check/${program}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/build/resources_check.cmake)
        set_tests_properties(windows_resources_${program} PROPERTIES
            SKIP_REGULAR_EXPRESSION "SKIPPED: ")
    endif()
endforeach()

# Everything below needs the windows.
if(NOT VASKEREL_GUI)
    return()
endif()

find_program(XVFB Xvfb)
find_program(XDOTOOL xdotool)
find_program(XCLIP xclip)
set(wine_on_x FALSE)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine" AND XVFB)
    set(wine_on_x TRUE)
endif()

# A secret copy's privacy formats, read back from the Windows clipboard,
# with a clipboard listener of its own: Qt's windows platform, not the
# offscreen one, owns the clipboard and shows the window and its menus,
# on an X server of its own.
if(wine_on_x)
    add_executable(clipboard_formats_test gui/clipboard_formats_windows_test.cpp)
    target_link_libraries(clipboard_formats_test PRIVATE vaskerel_app vaskerel_wiping_allocator
        vaskerel_test_support vaskerel_build_options Qt6::Test)
    set_target_properties(clipboard_formats_test PROPERTIES AUTOMOC ON AUTOMOC_PATH_PREFIX ON)
    add_test(NAME clipboard_formats_test
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/on_own_x_server.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:clipboard_formats_test>)
    set_tests_properties(clipboard_formats_test PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
        ENVIRONMENT "WINEQT_FORCE_STDERR_LOGGING=1")
else()
    vaskerel_skipped_test(clipboard_formats_test
        "shows the securer on Qt's windows platform through Wine on Xvfb")
endif()

# The window program under Wine on a real X server: the menu found by its
# title, a password generated and copied, the suite ended by its button.
if(wine_on_x AND XDOTOOL AND XCLIP)
    add_test(NAME window_program_on_x
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/on_own_x_server.sh
            bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/window_program_on_x_windows.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vaskerel>)
    set_tests_properties(window_program_on_x PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
    vaskerel_skipped_test(window_program_on_x
        "drives the window program through Wine on Xvfb, with xdotool and xclip")
endif()

# Every character of the securer's texts leaves ink, on Qt's windows
# platform with the program's own font engine, under Wine on an X server
# of its own, at 100%, 125%, 150% and 200%. One at a time: Wine's desktop
# keeps the first display it was started on.
set(scales 100:1 125:1.25 150:1.5 200:2)
if(wine_on_x)
    add_executable(glyph_ink_test gui/glyph_ink_windows_test.cpp)
    target_link_libraries(glyph_ink_test PRIVATE vaskerel_app vaskerel_wiping_allocator
        vaskerel_test_support vaskerel_build_options Qt6::Test)
    set_target_properties(glyph_ink_test PROPERTIES AUTOMOC ON AUTOMOC_PATH_PREFIX ON)
    foreach(percent_scale IN LISTS scales)
        string(REPLACE ":" ";" pair ${percent_scale})
        list(GET pair 0 percent)
        list(GET pair 1 scale)
        add_test(NAME glyph_ink_${percent}
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/on_own_x_server.sh
                ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:glyph_ink_test>)
        set(environment QT_SCALE_FACTOR=${scale} QT_FORCE_STDERR_LOGGING=1)
        list(TRANSFORM environment PREPEND WINE OUTPUT_VARIABLE through_wine)
        set_tests_properties(glyph_ink_${percent} PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
            ENVIRONMENT "${environment};${through_wine}")
    endforeach()
else()
    foreach(percent_scale IN LISTS scales)
        string(REGEX REPLACE ":.*" "" percent ${percent_scale})
        vaskerel_skipped_test(glyph_ink_${percent}
            "shows the securer on Qt's windows platform through Wine on Xvfb")
    endforeach()
endif()

# The downloads, as scripts/release-windows.sh makes them: built twice in
# two folders and compared, with the files of each zip and what its
# executables import (build/windows_release_check.cmake); then, from the
# folders the zips unzip to, the programs under Wine, the window program
# on an X server, and the installer in a Wine prefix of its own. The
# release builds the programs twice more, so it runs alone, and the
# checks after it use what it leaves (the fixture windows_release).
find_program(ZIP zip)
find_program(UNZIP unzip)
find_program(MAKENSIS makensis)
set(release_dir ${CMAKE_CURRENT_BINARY_DIR}/windows-release)
set(release_zips ${release_dir}/fresh)
set(release_suite vaskerel-${PROJECT_VERSION}-windows-x86_64)
set(wine FALSE)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
    set(wine TRUE)
endif()
if(ZIP AND UNZIP AND MAKENSIS)
    add_test(NAME windows_release
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${release_dir}
            -DVERSION=${PROJECT_VERSION} -DQT_SOURCE_VERSION=${VASKEREL_QT_SOURCE_VERSION}
            -DUNZIP=${UNZIP} -DOBJDUMP=${OBJDUMP} -DWRESTOOL=${WRESTOOL} -DICOTOOL=${ICOTOOL}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/build/windows_release_check.cmake)
    set_tests_properties(windows_release PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE
        LABELS package FIXTURES_SETUP windows_release)
else()
    vaskerel_skipped_test(windows_release "makes the zips and the installer with "
        "scripts/release-windows.sh, which needs zip, unzip and makensis (NSIS)")
    set(wine FALSE)
endif()
if(wine)
    add_test(NAME windows_release_programs
        COMMAND ${CMAKE_COMMAND} "-DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DFRESH=${release_zips} -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/build/windows_release_programs.cmake)
    set_tests_properties(windows_release_programs PROPERTIES TIMEOUT 300 LABELS package
        FIXTURES_REQUIRED windows_release)
    add_test(NAME windows_release_installer
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/build/installer_under_wine.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} ${release_dir}/release-a/${release_suite}-setup.exe
            ${release_dir}/release-a/${release_suite}.zip)
    set_tests_properties(windows_release_installer PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE
        LABELS package FIXTURES_REQUIRED windows_release)
else()
    vaskerel_skipped_test(windows_release_programs
        "runs the zips' programs under Wine, from the zips that windows_release makes")
    vaskerel_skipped_test(windows_release_installer
        "runs the installer under Wine, as windows_release makes it")
endif()
if(wine AND wine_on_x AND XDOTOOL AND XCLIP)
    add_test(NAME windows_release_window_program
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/on_own_x_server.sh
            bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/window_program_on_x_windows.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} vaskerel.exe)
    set_tests_properties(windows_release_window_program PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
        LABELS package FIXTURES_REQUIRED windows_release
        WORKING_DIRECTORY ${release_zips}/${release_suite})
else()
    vaskerel_skipped_test(windows_release_window_program "drives the suite's vaskerel.exe "
        "of windows_release's zip through Wine on Xvfb, with xdotool and xclip")
endif()

# Every test of the Linux build runs here or is skipped with its reason:
# each test that a source of tests/, a folder's CMakeLists.txt or this file
# defines is among this build's tests. A build without the windows leaves theirs out, on Linux
# too, so the check is made where they are.
add_test(NAME every_linux_test_on_windows
    COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DTESTS_DIR=${CMAKE_CURRENT_SOURCE_DIR}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/build/every_linux_test_check.cmake)
