# SPDX-License-Identifier: MIT
# Cross build for Debian's i386 architecture.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VASKEREL_TRIPLET i686-linux-gnu)
set(VASKEREL_QEMU qemu-i386-static)

# qemu-user 7.2 (Debian 12) hangs in fork() of a dynamically linked i386
# program, and the tests fork: the test programs are linked statically
# (tests/CMakeLists.txt). vaskerel-cli cannot be, since its own malloc would
# clash with the C library's, and it does not fork.
set(VASKEREL_TEST_LINK_OPTIONS -static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
