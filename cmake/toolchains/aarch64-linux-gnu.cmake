# SPDX-License-Identifier: MIT
# Cross build for Debian's arm64 architecture.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VASKEREL_TRIPLET aarch64-linux-gnu)
set(VASKEREL_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
