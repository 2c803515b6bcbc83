# SPDX-License-Identifier: MIT
# The Windows downloads, one install component each, staged as
#   cmake --install BUILD --strip --component COMPONENT --prefix FOLDER
# into the one folder that each zip holds (scripts/release-windows.sh):
#  - suite (vaskerel-VERSION-windows-x86_64.zip): vaskerel.exe and
#    vaskerel-cli.exe, LICENSE.txt, README.txt (from README-suite.txt),
#    NOTICES.txt, the licences of everything linked in (licenses/) and the
#    recipe of the static Qt they link (qt/);
#  - cli (vaskerel-cli-VERSION-windows-x86_64.zip): vaskerel-cli.exe alone,
#    with LICENSE.txt and README.txt.
# Everything lies at the top of the prefix: the zip's folder is the folder
# the programs run from. A stripped install strips the executables with
# CMAKE_STRIP, as `strip` with no options does.
set(VASKEREL_COMPONENTS cli)
if(VASKEREL_GUI)
    list(APPEND VASKEREL_COMPONENTS suite)
endif()
set(windows_sources "${PROJECT_SOURCE_DIR}/packaging/windows")
set(windows_texts "${PROJECT_BINARY_DIR}/windows")

# A text of packaging/windows, its @NAME@ placeholders filled from the
# arguments given as NAME=value.
function(vaskerel_windows_text input output)
    foreach(pair IN LISTS ARGN)
        string(REGEX MATCH "^([A-Z_]+)=(.*)$" matched "${pair}")
        set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()
    configure_file("${windows_sources}/${input}" "${windows_texts}/${output}" @ONLY)
endfunction()

install(TARGETS vaskerel-cli RUNTIME DESTINATION . COMPONENT cli)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt COMPONENT cli)
vaskerel_windows_text(README.txt cli/README.txt VERSION=${PROJECT_VERSION})
install(FILES "${windows_texts}/cli/README.txt" DESTINATION . COMPONENT cli)

if(NOT VASKEREL_GUI)
    return()
endif()
install(TARGETS vaskerel vaskerel-cli RUNTIME DESTINATION . COMPONENT suite)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt COMPONENT suite)
vaskerel_windows_text(README-suite.txt suite/README.txt VERSION=${PROJECT_VERSION})
install(FILES "${windows_texts}/suite/README.txt" DESTINATION . COMPONENT suite)

# The notices name Qt's exact source: the Debian source package's version
# (6.4.2+dfsg-10) that build-qt-windows.sh wrote beside the Qt it built, and
# the upstream version before its "+". Another Qt needs its version given.
set(qt_source_version_file "${QT6_INSTALL_PREFIX}/.source-version")
set(qt_source_version "")
if(EXISTS "${qt_source_version_file}")
    file(STRINGS "${qt_source_version_file}" qt_source_version LIMIT_COUNT 1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qt_source_version_file}")
endif()
set(VASKEREL_QT_SOURCE_VERSION "${qt_source_version}" CACHE STRING
    "Windows: the Debian version of the Qt sources linked in (6.4.2+dfsg-10), for NOTICES.txt")
if(VASKEREL_QT_SOURCE_VERSION)
    string(REGEX REPLACE "\\+.*$" "" qt_upstream_version "${VASKEREL_QT_SOURCE_VERSION}")
    vaskerel_windows_text(NOTICES.txt suite/NOTICES.txt QT_VERSION=${qt_upstream_version}
        QT_DEBIAN_VERSION=${VASKEREL_QT_SOURCE_VERSION})
    install(FILES "${windows_texts}/suite/NOTICES.txt" DESTINATION . COMPONENT suite)
else()
    # A build for the tests alone may link another Qt; its suite is never
    # staged without the notices.
    install(CODE "message(FATAL_ERROR \"NOTICES.txt needs Qt's source version: \"
        \"no ${qt_source_version_file}; set VASKEREL_QT_SOURCE_VERSION\")" COMPONENT suite)
endif()

# The licences: those kept here, and the MinGW-w64 runtime's and GCC's
# runtime libraries' as Debian ships them with the cross compiler.
file(GLOB licenses CONFIGURE_DEPENDS "${windows_sources}/licenses/*.txt")
install(FILES ${licenses} DESTINATION licenses COMPONENT suite)
foreach(pair "mingw-w64-x86-64-dev:MinGW-w64-runtime" "gcc-mingw-w64-base:GCC-runtime")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 package)
    list(GET pair 1 name)
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
        message(FATAL_ERROR "no ${copyright}: the Windows downloads carry it as "
            "licenses/${name}.txt (scripts/install-deps.sh windows installs ${package})")
    endif()
    install(FILES "${copyright}" DESTINATION licenses RENAME ${name}.txt COMPONENT suite)
endforeach()
file(GLOB qt_patches CONFIGURE_DEPENDS "${windows_sources}/qt/*.patch")
install(FILES "${windows_sources}/qt/configure-options" ${qt_patches} DESTINATION qt
        COMPONENT suite)
