# SPDX-License-Identifier: MIT
# What a distribution ships beside the program: the manual pages, compressed
# as Debian wants them (gzip -9n: no name, no time stamp, so the result is the
# same in every build), and for the Debian package the machine-readable
# copyright file and the changelog.
find_program(GZIP_PROGRAM gzip REQUIRED)

# Every page in docs/man/: name.section becomes man<section>/name.section.gz.
file(GLOB VASKEREL_MAN_PAGES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/man/*.[1-9]")
# The windows' page goes only with the windows.
if(NOT VASKEREL_GUI)
    list(REMOVE_ITEM VASKEREL_MAN_PAGES "${PROJECT_SOURCE_DIR}/docs/man/vaskerel.1")
endif()
set(compressed_pages)
foreach(page IN LISTS VASKEREL_MAN_PAGES)
    get_filename_component(name "${page}" NAME)
    string(REGEX MATCH "[1-9]$" section "${name}")
    set(output "${PROJECT_BINARY_DIR}/man/${name}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
        COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" "${GZIP_PROGRAM}" "${page}" "${output}"
        DEPENDS "${page}" VERBATIM)
    install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
    list(APPEND compressed_pages "${output}")
endforeach()

# The Debian changelog names the package's version in its latest entry.
set(changelog "${PROJECT_SOURCE_DIR}/packaging/debian/changelog")
file(STRINGS "${changelog}" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^vaskerel \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not start with version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
endif()
set(changelog_output "${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz")
add_custom_command(OUTPUT "${changelog_output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/doc"
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" "${GZIP_PROGRAM}" "${changelog}"
            "${changelog_output}"
    DEPENDS "${changelog}" VERBATIM)
add_custom_target(vaskerel_docs ALL DEPENDS ${compressed_pages} "${changelog_output}")
install(FILES "${changelog_output}" "${PROJECT_SOURCE_DIR}/packaging/debian/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/vaskerel")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME vaskerel)
