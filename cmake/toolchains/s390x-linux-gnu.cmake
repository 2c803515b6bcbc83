# SPDX-License-Identifier: MIT
# Cross build for Debian's s390x architecture.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VASKEREL_TRIPLET s390x-linux-gnu)
set(VASKEREL_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
