// SPDX-License-Identifier: MIT

// The heap that every executable links, in a test program that links it
// too. Under AddressSanitizer the heap is the sanitizer's, which finds a
// block freed twice itself: the death tests hold there as well.
//
// Skipped on Windows: the heap of the Linux build, which stands in for
// glibc's malloc, tested with fork(2), wait(2) and /proc; the Windows heap
// (platform/wipingheap_windows.cpp) is seen through the window tests' scans
// of the process's memory (secret_copies_test).

#include "support/sanitizers.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Through a pointer the compiler cannot see through, so that it neither
// warns of nor drops the second free.
void (*volatile g_free)(void*) = &std::free;
void* (*volatile g_realloc)(void*, std::size_t) = &std::realloc;

// Resident memory of this process in KiB (VmRSS).
long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

class DoubleFree : public testing::TestWithParam<std::size_t> {};

// Small blocks go to glibc's per-thread cache, larger ones to its bins; a
// neighbour kept in use stops the freed block from merging into free space.
// Skipped on Windows: glibc's check of a block freed twice; the Windows C
// library (msvcrt) has its own.
TEST_P(DoubleFree, Aborts) {
#ifdef VASKEREL_EMULATOR
    // Under qemu-user the test cannot start itself again (the system cannot
    // run a program of another architecture without the emulator); a fork
    // is enough for this statement.
    testing::GTEST_FLAG(death_test_style) = "fast";
#else
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
#endif
    EXPECT_DEATH(
        {
            void* block = std::malloc(GetParam());
            void* neighbour = std::malloc(GetParam());
            std::memset(block, 'x', GetParam());
            g_free(block);
            g_free(block);
            g_free(neighbour);
        },
        "double.free");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoubleFree, testing::Values(24, 200, 1000, 4000));

// Whether eight bytes of the marker stand together anywhere in the bytes:
// glibc's own words in a freed block are not mistaken for a copy.
bool HoldsMarker(const volatile unsigned char* bytes, std::size_t size) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < size; ++i) {
        run = bytes[i] == 'S' ? run + 1 : 0;
        if (run == 8)
            return true;
    }
    return false;
}

class Growing : public testing::TestWithParam<std::size_t> {};

// A block that realloc has to move, its neighbour kept in use: the old
// place holds no copy of its bytes, and the new one holds all of them. The
// sizes take each way the heap grows a block.
TEST_P(Growing, LeavesNoCopyBehind) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed blocks as they were";
#endif
    const std::size_t size = GetParam();
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    // Volatile, or clang drops a block that nothing reads, and the grown
    // block stays in place.
    void* volatile neighbour = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 'S', size);
    const auto old = reinterpret_cast<std::uintptr_t>(block);
    auto* grown = static_cast<unsigned char*>(g_realloc(block, 4 * size));
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(grown), old) << "grown in place";
    // Read after the free on purpose.
    EXPECT_FALSE(HoldsMarker(reinterpret_cast<const volatile unsigned char*>(old), size));
    EXPECT_EQ(std::memchr(grown, 0, size), nullptr);
    std::free(grown);
    std::free(neighbour);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Growing, testing::Values(64, 8192, 100000));

// A fork at any moment leaves the child a heap that works: here while
// another thread grows blocks as fast as it can by way of the room aside
// (blocks of 4 KiB to 1 MiB), and the child grows one such block itself,
// its bytes kept.
// Skipped on Windows: fork(2): Windows has no child that inherits a heap.
TEST(WipingHeap, AChildForkedWhileAnotherThreadGrowsBlocksGrowsOneToo) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer's heap stands in for the one tested here";
#endif
#ifdef VASKEREL_EMULATOR
    constexpr int kForks = 100; // each fork copies the emulator's large process
#else
    constexpr int kForks = 1000;
#endif
    std::atomic<bool> stop{false};
    std::thread grower([&stop] {
        while (!stop.load(std::memory_order_relaxed)) {
            void* block = std::malloc(8192);
            if (block == nullptr)
                continue;
            std::memset(block, 'g', 8192);
            void* grown = g_realloc(block, 300000);
            std::free(grown != nullptr ? grown : block);
        }
    });
    int finished = 0;
    int status = 0;
    for (; finished < kForks; ++finished) {
        const pid_t child = fork();
        if (child == 0) {
            alarm(10); // a child whose heap hangs ends by SIGALRM
            void* block = std::malloc(8192);
            if (block == nullptr)
                _exit(1);
            std::memset(block, 'c', 8192);
            auto* grown = static_cast<unsigned char*>(g_realloc(block, 20000));
            const bool kept =
                grown != nullptr && grown[0] == 'c' && std::memcmp(grown, grown + 1, 8191) == 0;
            std::free(grown);
            _exit(kept ? 0 : 1);
        }
        if (child < 0 || waitpid(child, &status, 0) != child ||
            !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            break;
    }
    stop = true;
    grower.join();
    EXPECT_EQ(finished, kForks) << "the child after " << finished << " forks ended "
                                << (WIFSIGNALED(status) ? "by signal " : "with wait status ")
                                << (WIFSIGNALED(status) ? WTERMSIG(status) : status);
}

// A text that grows a piece at a time to 20 MiB, as a pasted or generated
// text grows in a box, and is then freed: its memory goes back to the
// system, not to a heap that keeps it resident.
// Skipped on Windows: the resident memory that /proc/self/status gives;
// memory_test's emptyingALongPasswordGivesTheHeapBack runs on both systems.
TEST(WipingHeap, GivesLargeTextsBack) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed memory aside";
#endif
#ifdef VASKEREL_EMULATOR
    GTEST_SKIP() << "under qemu-user the resident memory is that of the emulator's process, "
                    "not of the program's heap alone";
#endif
    constexpr std::size_t kPiece = 64 * 1024;
    constexpr std::size_t kLargest = 20 * 1024 * 1024;
    const long before = ResidentKiB();
    char* text = nullptr;
    for (std::size_t size = kPiece; size <= kLargest; size += kPiece) {
        auto* grown = static_cast<char*>(std::realloc(text, size));
        ASSERT_NE(grown, nullptr);
        text = grown;
        std::memset(text + size - kPiece, 'w', kPiece);
    }
    const long grown = ResidentKiB();
    std::free(text);
    const long after = ResidentKiB();
    EXPECT_GT(grown - before, 20 * 1024 - 1024) << "the text was never resident";
    EXPECT_LT(after - before, 4 * 1024) << "KiB resident after the free: " << after - before;
}

} // namespace
