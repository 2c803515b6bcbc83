# SPDX-License-Identifier: MIT
# The common part of the Linux cross toolchains beside this file
# (*-linux-gnu.cmake; x86_64-w64-mingw32.cmake, for Windows, stands alone):
# Debian's cross compiler for VASKEREL_TRIPLET (package g++-<triplet>), its
# libraries in /usr/<triplet>, and qemu-user to run what it builds (package
# qemu-user-static). Each toolchain file sets the triplet and the processor,
# then includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VASKEREL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VASKEREL_TRIPLET}-g++)
set(CMAKE_OBJCOPY ${VASKEREL_TRIPLET}-objcopy CACHE FILEPATH "")
set(CMAKE_STRIP ${VASKEREL_TRIPLET}-strip CACHE FILEPATH "")

# Libraries and packages come from the target's tree, and from the roots
# given as -DCMAKE_FIND_ROOT_PATH (such as a GoogleTest built for the target);
# programs come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VASKEREL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and GoogleTest's test discovery run the target's programs through
# qemu-user, which finds the target's dynamic loader and C library in /usr/<triplet>.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VASKEREL_QEMU};-L;/usr/${VASKEREL_TRIPLET})
