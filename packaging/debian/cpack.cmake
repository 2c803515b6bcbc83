# SPDX-License-Identifier: MIT
# Debian packages, one per component: cpack -G DEB in a Release build
# folder, with stripped binaries. A -dbgsym package of the debugging
# information is optional: the md5sums that CMake 3.25 writes into it name
# the build folder's paths. With SOURCE_DATE_EPOCH set, CPack stamps every
# file with that time.
set(CPACK_PACKAGE_NAME vaskerel)
set(CPACK_PACKAGE_VENDOR "Vaskerel developers")
set(CPACK_PACKAGE_CONTACT "Vaskerel developers <dev@vaskerel.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vaskerel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's description begins with its own summary line (below); an
# empty common summary keeps CPack from putting the project's in front.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_COMPONENTS_ALL ${VASKEREL_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Both packages come from one source, whose changelog names it.
set(CPACK_DEBIAN_PACKAGE_SOURCE vaskerel)
# The Debian revision of this upstream version; packaging/debian/changelog names both.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VASKEREL_DEBIAN_SOURCE_NOTE "\
Random characters come from the operating system's cryptographic random
source. Nothing is read from or written to disk, settings or the network.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME vaskerel)
set(CPACK_COMPONENT_GUI_DESCRIPTION "Password generator and securer behind a menu window")
set(CPACK_DEBIAN_GUI_DESCRIPTION "Password generator and securer behind a menu window
Vaskerel is a small desktop suite of two password tools behind a menu
window. Ostrevan generates a random password of 1 to 9999 characters and
copies it to the clipboard on request; Tresmolin lengthens a password you
type with random characters on its left, its right or both sides, and
writes a short advisory report about it. The same tools for terminals and
scripts are in the package vaskerel-cli.
.
${VASKEREL_DEBIAN_SOURCE_NOTE}")
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "fonts-liberation")
# Wayland alone needs Qt's Wayland platform; with XWayland the suite runs on
# X11. The windows need nothing of the command line, so it is only suggested.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_GUI_PACKAGE_SUGGESTS "vaskerel-cli")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME vaskerel-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_CLI_DESCRIPTION "Password generator and securer for terminals and scripts")
set(CPACK_DEBIAN_CLI_DESCRIPTION "Password generator and securer for terminals and scripts
vaskerel-cli is the command-line companion of the Vaskerel desktop suite,
and needs no display. Its generate command writes random passwords of 1 to
9999 characters; its secure command lengthens a password read from a
terminal without echo, or from standard input, with random characters on
its left, its right or both sides, and can write the suite's short advisory
report about it.
.
${VASKEREL_DEBIAN_SOURCE_NOTE}")
option(VASKEREL_DEB_DBGSYM "Put the debugging information into a -dbgsym package" OFF)
if(VASKEREL_DEB_DBGSYM)
    set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON) # it strips the main package itself
else()
    set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The manual pages, the copyright file and the changelog.
if(NOT WIN32)
    include(${PROJECT_SOURCE_DIR}/packaging/install.cmake)
endif()
include(CPack)
