// SPDX-License-Identifier: MIT

// The heap that every executable links, in a test program that links it
// too. Under AddressSanitizer the heap is the sanitizer's, which finds a
// block freed twice itself: the death tests hold there as well.
//
// Skipped on Windows: the heap of the Linux build, which stands in for
// glibc's malloc, tested with fork(2), wait(2) and /proc; the Windows heap
// (platform/wipingheap_windows.cpp) is seen through the window tests' scans
// of the process's memory (secret_copies_test).

#include "support/process_memory.h"
#include "support/sanitizers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// ---- What the heap leaves, read back from the process's memory --------

// A block's bytes as they lie in the process's memory now, read through
// /proc/self/mem as another process would: a block already freed is read
// without the C++ program touching it. Bytes that are no longer mapped (a
// heap top given back) read as zero, since nothing can read them either.
class MemoryReader final {
public:
    MemoryReader() : m_mem(open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {}
    ~MemoryReader() {
        if (m_mem >= 0)
            close(m_mem);
    }
    MemoryReader(const MemoryReader&) = delete;
    MemoryReader& operator=(const MemoryReader&) = delete;

    // Into `into`, which holds at least `size` bytes and was allocated
    // beforehand: an allocation now could reuse the freed block.
    void Read(std::uintptr_t address, std::size_t size, unsigned char* into) const {
        std::memset(into, 0, size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got =
                pread(m_mem, into + done, size - done, static_cast<off_t>(address + done));
            if (got <= 0)
                return;
            done += static_cast<std::size_t>(got);
        }
    }
    bool Works() const { return m_mem >= 0; }

private:
    int m_mem;
};

constexpr unsigned char kMark = 'S';

// Where in `bytes` something of the block's content is left: a byte other
// than zero outside the words glibc writes into a free block
// (`allocatorWords`, offsets of whole words), or one of those words still
// the marker's bytes (glibc left it untouched). Empty when nothing is left.
std::string LeftOver(const unsigned char* bytes, std::size_t size,
                     const std::vector<std::size_t>& allocatorWords) {
    constexpr std::size_t kWord = sizeof(std::uintptr_t);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t word = i / kWord * kWord;
        const bool allocators =
            std::find(allocatorWords.begin(), allocatorWords.end(), word) != allocatorWords.end();
        if (!allocators && bytes[i] != 0)
            return "byte " + std::to_string(i) + " of " + std::to_string(size) + " is " +
                   std::to_string(bytes[i]);
        if (allocators && i == word && word + kWord <= size &&
            std::all_of(bytes + word, bytes + word + kWord,
                        [](unsigned char byte) { return byte == kMark; }))
            return "the allocator's word at " + std::to_string(word) + " still holds the marker";
    }
    return "";
}

// The words glibc writes into a free block of `usable` bytes: its list
// pointers (two for the thread's cache and its fast lists, four for the
// larger lists) and, for a block that goes to the larger lists, the size
// kept in its last word for the block after it.
std::vector<std::size_t> AllocatorWords(std::size_t usable, bool cachedOrFast) {
    constexpr std::size_t kWord = sizeof(std::uintptr_t);
    if (cachedOrFast)
        return {0, kWord};
    return {0, kWord, 2 * kWord, 3 * kWord, usable - kWord};
}

// Every byte of a freed block is wiped, the slack past the size asked for
// included, but for the words glibc itself writes there: in its thread's
// cache, in its fast lists once the cache is full (where glibc writes one
// word only), and in its larger lists, a neighbour kept in use so that the
// block stays a block of its own.
// Skipped on Windows: glibc's lists and /proc/self/mem.
TEST(WipingHeap, FreeingWipesEveryByte) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed blocks as they were";
#endif
    const MemoryReader memory;
    ASSERT_TRUE(memory.Works());
    struct Case {
        const char* where;
        std::size_t size;
        int blocks; // freed one after the other
        bool cachedOrFast;
    };
    for (const Case& c : {Case{"the thread's cache", 200, 1, true},
                          Case{"the fast lists, the cache full", 40, 12, true},
                          Case{"the larger lists", 2000, 1, false},
                          Case{"the larger lists, a large block", 100000, 1, false}}) {
        SCOPED_TRACE(c.where);
        std::vector<unsigned char*> blocks;
        std::vector<void*> neighbours;
        for (int i = 0; i < c.blocks; ++i) {
            blocks.push_back(static_cast<unsigned char*>(std::malloc(c.size)));
            neighbours.push_back(std::malloc(c.size));
            ASSERT_NE(blocks.back(), nullptr);
        }
        const std::size_t usable = malloc_usable_size(blocks.front());
        ASSERT_GE(usable, c.size);
        std::vector<std::uintptr_t> addresses;
        for (unsigned char* block : blocks) {
            std::memset(block, kMark, usable);
            addresses.push_back(reinterpret_cast<std::uintptr_t>(block));
        }
        std::vector<unsigned char> seen(usable);
        for (unsigned char* block : blocks)
            g_free(block);
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            memory.Read(addresses[i], usable, seen.data());
            EXPECT_EQ(LeftOver(seen.data(), usable, AllocatorWords(usable, c.cachedOrFast)), "")
                << "block " << i + 1 << " of " << addresses.size();
        }
        for (void* neighbour : neighbours)
            std::free(neighbour);
    }
}

// A block that realloc shrinks stays where it is and keeps the bytes it
// still holds; its cut-off end, slack and the part that glibc splits off
// and frees alike, is wiped but for glibc's own words there. realloc(p, 1)
// is such a shrinking too: the C library keeps the first byte.
// Skipped on Windows: glibc's splitting of a block and /proc/self/mem.
TEST(WipingHeap, ShrinkingWipesTheCutOffEnd) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed blocks as they were";
#endif
    constexpr std::size_t kWord = sizeof(std::uintptr_t);
    const MemoryReader memory;
    ASSERT_TRUE(memory.Works());
    struct Case {
        std::size_t from, to;
    };
    for (const Case& c : {Case{2000, 100}, Case{2000, 1}, Case{200, 1}, Case{100000, 30000}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        auto* block = static_cast<unsigned char*>(std::malloc(c.from));
        void* volatile neighbour = std::malloc(c.from);
        ASSERT_NE(block, nullptr);
        const std::size_t usable = malloc_usable_size(block);
        std::memset(block, kMark, usable);
        std::vector<unsigned char> seen(usable);
        auto* shrunk = static_cast<unsigned char*>(g_realloc(block, c.to));
        ASSERT_EQ(shrunk, block) << "moved";
        const std::size_t kept = malloc_usable_size(shrunk);
        ASSERT_GE(kept, c.to);
        memory.Read(reinterpret_cast<std::uintptr_t>(shrunk), usable, seen.data());
        EXPECT_EQ(std::count(seen.begin(), seen.begin() + static_cast<long>(c.to), kMark),
                  static_cast<long>(c.to));
        std::fill(seen.begin(), seen.begin() + static_cast<long>(c.to), 0); // still the block's
        // The part split off is a free block of its own, its header in the
        // word just past the shrunk block.
        std::vector<std::size_t> allocatorWords = {usable - kWord};
        for (std::size_t word = 0; word <= 4; ++word)
            allocatorWords.push_back(kept + word * kWord);
        EXPECT_EQ(LeftOver(seen.data(), usable, allocatorWords), "");
        std::free(shrunk);
        std::free(neighbour);
    }
}

// realloc(p, 0) frees the block and returns a null pointer, as glibc
// defines it: wiped as free() wipes it, and free for the next allocation
// of its size, which the thread's cache hands out first.
// Skipped on Windows: glibc's realloc and /proc/self/mem.
TEST(WipingHeap, ReallocToNothingFreesTheBlock) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed blocks as they were";
#endif
    const MemoryReader memory;
    ASSERT_TRUE(memory.Works());
    auto* block = static_cast<unsigned char*>(std::malloc(200));
    ASSERT_NE(block, nullptr);
    const std::size_t usable = malloc_usable_size(block);
    std::memset(block, kMark, usable);
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    std::vector<unsigned char> seen(usable);
    EXPECT_EQ(g_realloc(block, 0), nullptr);
    memory.Read(address, usable, seen.data());
    EXPECT_EQ(LeftOver(seen.data(), usable, AllocatorWords(usable, true)), "");
    void* again = std::malloc(200);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again), address) << "the block was not freed";
    std::free(again);
}

// Whether `run` bytes of `mark` stand together anywhere in the process's
// memory.
bool MemoryHoldsRun(unsigned char mark, std::size_t run) {
    bool found = false;
    vaskerel::testing::ReadOwnMemory(
        run, [&](const unsigned char* bytes, std::size_t size, const std::string&) {
            std::size_t length = 0;
            for (std::size_t i = 0; i < size && !found; ++i) {
                length = bytes[i] == mark ? length + 1 : 0;
                found = length >= run;
            }
        });
    return found;
}

// The bytes of a block that grows wait aside while glibc grows it; once the
// grown block is freed, no copy of them is left anywhere in the process:
// not aside, not where the block was.
// Skipped on Windows: the Linux heap's room aside, and /proc/self/mem.
TEST(WipingHeap, GrowingLeavesNothingAside) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed blocks as they were";
#endif
    constexpr unsigned char kAside = 'A';
    constexpr std::size_t kSize = 8192; // grown by way of the room aside
    auto* block = static_cast<unsigned char*>(std::malloc(kSize));
    void* volatile neighbour = std::malloc(kSize);
    ASSERT_NE(block, nullptr);
    std::memset(block, kAside, kSize);
    auto* grown = static_cast<unsigned char*>(g_realloc(block, 4 * kSize));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::count(grown, grown + kSize, kAside), static_cast<long>(kSize));
    g_free(grown);
    std::free(neighbour);
    EXPECT_FALSE(MemoryHoldsRun(kAside, 64));
}

// A block larger than the room aside, kept on the heap (glibc maps blocks
// of its own from a higher size here), grows by a move by hand: all of its
// bytes in the new block, none left where it was.
// Skipped on Windows: glibc's mmap threshold (mallopt(3)) and
// /proc/self/mem.
TEST(WipingHeap, GrowingPastTheRoomAsideLeavesNoCopy) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer's heap stands in for the one tested here";
#endif
    constexpr std::size_t kSize = 2 * 1024 * 1024; // twice the room aside
    const MemoryReader memory;
    ASSERT_TRUE(memory.Works());
    std::vector<unsigned char> seen(kSize);
    if (mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024) != 1)
        GTEST_SKIP() << "glibc maps every block larger than the room aside on its own here";
    auto* block = static_cast<unsigned char*>(std::malloc(kSize));
    void* volatile neighbour = std::malloc(64);
    ASSERT_NE(block, nullptr);
    const std::size_t usable = malloc_usable_size(block);
    std::memset(block, kMark, usable);
    const auto old = reinterpret_cast<std::uintptr_t>(block);
    auto* grown = static_cast<unsigned char*>(g_realloc(block, 2 * kSize));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(grown), old) << "grown in place";
    EXPECT_EQ(std::count(grown, grown + usable, kMark), static_cast<long>(usable));
    memory.Read(old, usable, seen.data());
    EXPECT_EQ(LeftOver(seen.data(), usable, AllocatorWords(usable, false)), "");
    std::free(grown);
    std::free(neighbour);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024); // glibc's default
}

} // namespace
