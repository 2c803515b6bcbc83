# SPDX-License-Identifier: MIT
# What a Windows desktop reads of each executable, compiled by windres into
# the executable itself: the icon (vaskerel.ico, rendered by
# scripts/icons.sh), the version (the project's, with the publisher and the
# copyright line of LICENSE) and the manifest (vaskerel.manifest). windres
# writes no time stamp and no path into its object, so two builds in two
# folders still give the same executables.

# The publisher, as the licence, the Debian copyright file and the AppStream
# metadata name it; the copyright line is LICENSE's own.
set(VASKEREL_PUBLISHER "The Vaskerel developers")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VASKEREL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VASKEREL_COPYRIGHT)
    message(FATAL_ERROR "no copyright line in ${PROJECT_SOURCE_DIR}/LICENSE")
endif()

#   vaskerel_windows_resources(<target> DESCRIPTION <text>)
# gives the executable <target> (named <target>.exe) its resources;
# DESCRIPTION is what Explorer's details and Task Manager show as its name.
function(vaskerel_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DESCRIPTION" "")
    set(VASKEREL_RC_NAME ${target})
    set(VASKEREL_RC_DESCRIPTION "${ARG_DESCRIPTION}")
    set(VASKEREL_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/vaskerel.ico)
    set(VASKEREL_RC_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/vaskerel.manifest)
    set(script ${PROJECT_BINARY_DIR}/generated/windows/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/resources.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
    # CMake follows a resource script's #include alone, not the files it embeds.
    set_source_files_properties(${script} TARGET_DIRECTORY ${target}
        PROPERTIES OBJECT_DEPENDS "${VASKEREL_RC_ICON};${VASKEREL_RC_MANIFEST}")
endfunction()
