// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vaskerel::testing {

// Reads every readable part of this process's memory as another process with
// the right to read it would, and hands it over in pieces: `visit` gets each
// piece, at most 1 MiB plus `overlap` bytes, with the next piece of the same
// region starting 1 MiB further on (so that `overlap` bytes are read twice
// and nothing that straddles two pieces is missed), and a description of the
// region it lies in. One file for each system (process_memory_linux.cpp,
// process_memory_windows.cpp); the build picks it.
using MemoryVisitor =
    std::function<void(const unsigned char* bytes, std::size_t size, const std::string& where)>;
void ReadOwnMemory(std::size_t overlap, const MemoryVisitor& visit);

} // namespace vaskerel::testing
