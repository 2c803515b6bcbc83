// SPDX-License-Identifier: MIT

// The C++ heap of vaskerel-cli on Windows wipes what it gives back. The C
// library there (msvcrt) cannot be replaced block by block as glibc's can,
// but every buffer a password passes through in this program is the
// standard library's (strings, vectors, the blocks of standard input), and
// each of those comes from operator new and goes back through operator
// delete. These replace the ordinary forms; they allocate with malloc and,
// before freeing, overwrite the whole block (its slack included, as
// _msize tells) with SecureZeroMemory, which the compiler may not drop.
//
// The over-aligned forms stay the library's: nothing here asks for them.
// Blocks the C runtime takes for itself (stdio's buffers) are not wiped; no
// password passes through them.

#include <cstdlib>
#include <malloc.h>
#include <new>
#include <windows.h>

namespace {

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void WipeAndFree(void* block) noexcept {
    if (block == nullptr)
        return;
    SecureZeroMemory(block, _msize(block));
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}

void operator delete(void* block) noexcept {
    WipeAndFree(block);
}
void operator delete[](void* block) noexcept {
    WipeAndFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    WipeAndFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    WipeAndFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    WipeAndFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    WipeAndFree(block);
}
