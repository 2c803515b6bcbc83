// SPDX-License-Identifier: MIT

// The heap of every Vaskerel executable wipes what it gives back. Passwords
// pass through many buffers that the program does not own: the toolkit's
// strings, text layouts and undo records, the standard library's strings as
// they grow. Each of them ends in free(), directly (the toolkit allocates
// with malloc) or through operator delete, so wiping every freed block
// leaves no freed copy of a password anywhere on the heap.
//
// glibc lets a program supply its own malloc, free, calloc and realloc; the
// ones here hand the allocation itself to glibc's (exported as __libc_*) and
// add the wiping. The aligned variants stay glibc's: their blocks come from
// the same heap and are freed through the free() below like any other.
//
// Not linked into sanitizer builds, where the sanitizer owns the heap.

#include <cstddef>
#include <cstring>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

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

// The whole block, slack included: a string that shrank keeps its old bytes
// past its end.
void WipeBlock(void* block) {
    explicit_bzero(block, malloc_usable_size(block));
}

// glibc does not export its free under another name; a realloc to size 0
// frees the block.
void GiveBack(void* block) {
    __libc_realloc(block, 0);
}

// glibc serves a large block with pages mapped for it alone and returns them
// when it is freed. Since realloc below moves a growing block rather than
// extending it, a text that grows past that size would get freshly mapped
// pages at every step, each faulting when first touched, and the heap's top
// would go back to the system and fault in again with every window. Large
// blocks therefore stay on the heap up to 32 MiB, where freeing them wipes
// them, and the heap keeps up to 64 MiB of free top for the next window.
__attribute__((constructor)) void KeepLargeBlocksOnTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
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
    GiveBack(block);
}

// glibc's realloc may move a block of the heap and leave the old one
// unwiped; here such a block that has to grow is always moved by hand, and
// one that shrinks has its cut-off end wiped before glibc splits it off. A
// block mapped on its own is left to glibc, which remaps it.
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
    void* moved = __libc_malloc(size);
    if (moved == nullptr)
        return nullptr; // the old block stays as it was, as realloc promises
    std::memcpy(moved, block, usable);
    free(block);
    return moved;
}

} // extern "C"
