// SPDX-License-Identifier: MIT

#include "support/process_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <windows.h>

namespace vaskerel::testing {

namespace {

// Walks the process's address space from the lowest to the highest application address, region by
// region as VirtualQuery reports it, and hands the readable regions to the visitor in overlapping
// pieces. The end of one region is the address of the next query, so free and reserved stretches
// are stepped over too. One buffer serves the whole walk, so a visitor must copy what it wants to
// keep.
bool Readable(const MEMORY_BASIC_INFORMATION& region) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // PAGE_GUARD is added on top of a base protection: PAGE_READWRITE | PAGE_GUARD passes the mask
    // above, so it needs a test of its own.
    return region.State == MEM_COMMIT && (region.Protect & kReadable) != 0 &&
           (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

std::string Describe(const MEMORY_BASIC_INFORMATION& region) {
    char text[64];
    std::snprintf(text, sizeof text, "%s region at %p",
                  region.Type == MEM_IMAGE    ? "image"
                  : region.Type == MEM_MAPPED ? "mapped"
                                              : "private",
                  region.BaseAddress);
    return text;
}

} // namespace

// Through ReadProcessMemory on the process itself, as a debugger or a dump
// tool reads another process, every committed region that VirtualQuery
// reports readable (and not a guard page).
void ReadOwnMemory(std::size_t overlap, const MemoryVisitor& visit) {
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<unsigned char> buffer(kChunk + overlap);
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    auto at = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
    const auto last = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
    MEMORY_BASIC_INFORMATION region;
    while (at < last && VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) ==
                            sizeof region) {
        const auto begin = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
        const std::uintptr_t end = begin + region.RegionSize;
        if (Readable(region)) {
            const std::string where = Describe(region);
            // With an overlap of 8, a region of 1 MiB + 4 bytes gives one piece with the whole
            // region and a second with its last 4 bytes.
            for (std::uintptr_t piece = begin; piece < end; piece += kChunk) {
                const std::size_t want = static_cast<std::size_t>(
                    std::min<std::uintptr_t>(end - piece, kChunk + overlap));
                SIZE_T got = 0;
                // A region that changed meanwhile may be read in part.
                if (ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(piece),
                                      buffer.data(), want, &got) == 0 &&
                    got == 0)
                    break;
                visit(buffer.data(), got, where + " chunk +" + std::to_string(piece - begin));
            }
        }
        // An end that wraps round or does not move forward would keep the walk going for ever.
        if (end <= at)
            break;
        at = end;
    }
}

} // namespace vaskerel::testing
