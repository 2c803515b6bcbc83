// SPDX-License-Identifier: MIT

// The heap of every Vaskerel executable wipes what it gives back. Passwords
// pass through many buffers that the program does not own: the toolkit's
// strings, text layouts and undo records, the standard library's strings as
// they grow. Each of them ends in free(), directly (the toolkit allocates
// with malloc) or through operator delete, so wiping every freed block
// leaves no freed copy of a password anywhere on the heap. The program's own
// code therefore wipes no heap buffer itself; it wipes only what lies on the
// stack or in fixed arrays.
//
// glibc lets a program supply its own malloc, free, calloc and realloc; the
// ones here hand the allocation itself to glibc's (exported as __libc_*) and
// add the wiping. The aligned variants stay glibc's: their blocks come from
// the same heap and are freed through the free() below like any other.
// glibc's own tuning is left as it is: large blocks get pages of their own
// and the heap's free top goes back to the system.
//
// What goes back unwiped: a block that glibc mapped on its own (one of 128
// KiB and more by default; glibc raises that bound as the program frees such
// blocks, up to 32 MiB), and the cut-off end of such a block that shrinks.
// glibc unmaps those pages, so their bytes are gone from the process; the
// kernel hands every page zeroed to whoever maps it next.
//
// Not linked into sanitizer builds, where the sanitizer owns the heap and
// finds a block freed twice itself.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <mutex>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

using Word = std::uintptr_t;

// Whether glibc mapped the block on its own, as it does for a large one:
// glibc keeps each block's size in the word before it, with the bit of value
// 2 set for such a block (malloc_usable_size reads the same word). Freeing
// one unmaps its pages and growing one remaps them (mremap) rather than
// copying its bytes, so no copy of them stays readable in the process either
// way, and wiping one first would only touch pages it never used.
bool MappedOnItsOwn(const void* block) {
    constexpr std::size_t kMapped = 2;
    return (static_cast<const std::size_t*>(block)[-1] & kMapped) != 0;
}

// glibc keeps a small freed block in a per-thread cache and marks it there
// by writing a random key, the same for every block, into the block's second
// word; free() finds a block freed twice by that key. This learns the key
// from a block freed for the purpose, or 0 where glibc keeps no such cache.
Word LearnCacheKey() {
    void* probe = __libc_malloc(2 * sizeof(Word));
    if (probe == nullptr)
        return 0;
    auto* words = static_cast<volatile Word*>(probe);
    words[1] = 0;
    __libc_free(probe);
    return words[1]; // read after the free on purpose: glibc wrote it there
}

Word CacheKey() {
    static const Word key = LearnCacheKey();
    return key;
}

// The whole block, slack included: a string that shrank keeps its old bytes
// past its end. A block whose second word is the cache's key is most likely
// in the cache already, freed a second time: that one word stays, so that
// glibc still finds the double free and aborts. What stays is then the key
// itself, which lies in every cached block anyway, never a password's bytes.
void WipeBlock(void* block) {
    auto* bytes = static_cast<unsigned char*>(block);
    const std::size_t size = malloc_usable_size(block);
    if (size >= 2 * sizeof(Word)) {
        Word second = 0;
        std::memcpy(&second, bytes + sizeof(Word), sizeof second);
        if (second != 0 && second == CacheKey()) {
            explicit_bzero(bytes, sizeof(Word));
            explicit_bzero(bytes + 2 * sizeof(Word), size - 2 * sizeof(Word));
            return;
        }
    }
    explicit_bzero(bytes, size);
}

// Where a block's bytes wait while glibc grows the block (see realloc
// below), with the lock that lets one thread at a time use it. A fixed
// array outside the heap, wiped after each use.
//
// No thread ever waits for the lock: one that finds it taken moves its block
// by hand instead. A child that fork() makes while another thread holds it
// keeps it held for good, with no thread left to let it go, and goes on the
// same way: a fork at any moment, from any thread, leaves the child a heap
// that works. Fork handlers (pthread_atfork) that took the lock around
// fork() would do as much only once registered, which a heap cannot be sure
// of before the first fork, and only for fork() itself (_Fork() runs
// none); this needs none. The child's copy of the array may keep the bytes
// of a block that was being grown, as its copy of that thread's stack keeps
// whatever lay there: a child starts with a copy of its parent's memory.
constexpr std::size_t kGrownAsideFrom = 4096;
unsigned char g_aside[1 << 20];
std::mutex g_asideLock;

// glibc grows a block in place when the memory after it is free (the heap's
// top, mostly), and otherwise moves it and frees the old block as it was.
// The bytes wait aside while glibc does either, the block wiped meanwhile,
// so whatever glibc leaves behind holds nothing. Moving every growing block
// by hand would instead hold the old and the new block at once: the heap's
// top grows past what glibc keeps, goes back to the system when the window
// that used it is freed, and the next window faults it in again (about 160
// page faults in every 9999-character generation run, twice its time).
//
// Called with g_asideLock taken, which it lets go.
void* GrowWithBytesAside(void* block, std::size_t usable, std::size_t size) {
    const std::lock_guard<std::mutex> lock(g_asideLock, std::adopt_lock);
    std::memcpy(g_aside, block, usable);
    explicit_bzero(block, usable);
    void* grown = __libc_realloc(block, size);
    // On failure the old block stays, as realloc promises, and gets its bytes back.
    std::memcpy(grown != nullptr ? grown : block, g_aside, usable);
    explicit_bzero(g_aside, usable);
    return grown;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    return __libc_calloc(count, size);
}

void free(void* block) {
    if (block == nullptr)
        return;
    if (!MappedOnItsOwn(block))
        WipeBlock(block);
    __libc_free(block);
}

// glibc's realloc may move a block of the heap and leave the old one
// unwiped. Here a block that has to grow is wiped before glibc grows it,
// its bytes kept aside, or, when it is small, larger than the room aside or
// the room is in use, moved by hand; one that shrinks has its cut-off end
// wiped before glibc splits it off. A block mapped on its own is left to
// glibc, which remaps it.
void* realloc(void* block, std::size_t size) {
    if (block == nullptr)
        return __libc_malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    if (MappedOnItsOwn(block))
        return __libc_realloc(block, size);
    const std::size_t usable = malloc_usable_size(block);
    if (size <= usable) {
        explicit_bzero(static_cast<char*>(block) + size, usable - size);
        return __libc_realloc(block, size);
    }
    if (usable >= kGrownAsideFrom && usable <= sizeof g_aside && g_asideLock.try_lock())
        return GrowWithBytesAside(block, usable, size);
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr; // the old block stays as it was, as realloc promises
    std::memcpy(moved, block, usable);
    free(block);
    return moved;
}

} // extern "C"
