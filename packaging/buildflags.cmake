# SPDX-License-Identifier: MIT
# Compiler and linker flags as Debian builds its own packages: the hardening
# flags that dpkg-buildflags gives with every hardening feature on (stack
# protector, fortify, format checks, relro, bind-now, PIE), and debugging
# information whose file names do not depend on where the tree was built.
# The optimisation level stays the build type's.
option(VASKEREL_DEBIAN_BUILDFLAGS "Use dpkg-buildflags' hardening flags when available" ON)

# Every flag here goes onto vaskerel_build_options, which every target links:
# none is set for the whole directory tree, and CMAKE_CXX_FLAGS stays the
# user's own. The hardening is part of how this code is built, not a
# packager's afterthought, so it applies to every build, tests and sanitizer
# builds included, and a packager's extra CXXFLAGS still come on top.

# Map the source and build folders away, so two builds of one commit in two
# folders give the same binaries and the same debugging information.
target_compile_options(vaskerel_build_options INTERFACE
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")

# Position-independent executables, stated rather than left to the compiler's
# default: every target that links the options is compiled as position
# independent, and check_pie_supported lets CMake link executables as PIE.
set_target_properties(vaskerel_build_options PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(VASKEREL_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    "${DPKG_BUILDFLAGS}" --get ${kind}
            OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
        separate_arguments(value UNIX_COMMAND "${value}")
        # Our own prefix map and the build type's optimisation take their place.
        list(FILTER value EXCLUDE REGEX "^-O[0-9s]?$|^-ffile-prefix-map=|^-fdebug-prefix-map=")
        set(DPKG_${kind} ${value})
    endforeach()
    # Fortification needs optimisation: not in an unoptimised Debug build.
    list(TRANSFORM DPKG_CPPFLAGS REPLACE "^(-D_FORTIFY_SOURCE=.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
    target_compile_options(vaskerel_build_options INTERFACE ${DPKG_CPPFLAGS} ${DPKG_CXXFLAGS})
    target_link_options(vaskerel_build_options INTERFACE ${DPKG_LDFLAGS})
    message(STATUS "dpkg-buildflags: ${DPKG_CPPFLAGS} ${DPKG_CXXFLAGS} ${DPKG_LDFLAGS}")
endif()
