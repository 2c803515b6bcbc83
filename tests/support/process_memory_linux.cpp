// SPDX-License-Identifier: MIT

#include "support/process_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace vaskerel::testing {

// Through /proc/self/mem, as a process with the machine's root rights would
// read it, every mapping that /proc/self/maps lists as readable.
void ReadOwnMemory(std::size_t overlap, const MemoryVisitor& visit) {
    std::ifstream maps("/proc/self/maps");
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0 || !maps) {
        std::fputs("cannot read this process's memory\n", stderr);
        std::abort();
    }
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<unsigned char> buffer(kChunk + overlap);
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, name;
        fields >> range >> permissions >> offset >> device >> inode;
        // The name is the rest of the line, since a path may hold blanks; std::ws eats the padding
        // before it, and an unnamed mapping leaves it empty.
        std::getline(fields >> std::ws, name);
        if (permissions.empty() || permissions[0] != 'r' || name == "[vvar]" ||
            name == "[vsyscall]")
            continue;
        const std::size_t dash = range.find('-');
        const std::uintptr_t begin = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // With an overlap of 16, a mapping of 2.5 MiB gives pieces at 0, 1 and 2 MiB: twice 1 MiB
        // + 16 bytes, then the last half MiB.
        for (std::uintptr_t at = begin; at < end; at += kChunk) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uintptr_t>(end - at, kChunk + overlap));
            // The offset in /proc/self/mem is the address itself, so the address from maps is
            // passed on unchanged.
            const ssize_t got = pread(mem, buffer.data(), want, static_cast<off_t>(at));
            // Ends this mapping alone; the outer loop goes on with the next line of maps.
            if (got <= 0)
                break;
            visit(buffer.data(), static_cast<std::size_t>(got),
                  (name.empty() ? range : name) + " chunk +" + std::to_string(at - begin));
        }
    }
    ::close(mem);
}

} // namespace vaskerel::testing
