// SPDX-License-Identifier: MIT

// The heap of the programs on Windows wipes what it gives back. The C
// library there (msvcrt) is a DLL whose malloc cannot be replaced as glibc's
// can, but the programs are linked statically, Qt included, so the linker
// routes every call that their objects make to realloc and free to the
// __wrap_ functions below (-Wl,--wrap=realloc and -Wl,--wrap=free; see
// platform/CMakeLists.txt), which reach the C library's own as __real_.
// malloc and calloc stay the C library's: the wiping is all in giving back.
// Before a block goes back, the whole of it, its slack included (as _msize
// tells), is overwritten with SecureZeroMemory, which the compiler may not
// drop. realloc grows or shrinks a block in place where the C library can
// (_expand, the end cut off wiped first) and otherwise moves it by hand,
// wiping the old block, so that no copy of its bytes stays behind.
//
// A pointer whose size the C library cannot tell (_msize fails: a block
// freed already, or one that its heap never handed out, such as
// _aligned_malloc's) ends the process on the spot, before a byte is
// written: wiping by the size it gives then, SIZE_MAX, would zero whatever
// follows the block, live blocks among it, until it faulted. (glibc stops a
// block freed twice at once, too.) A block freed twice after the heap has
// handed its place out again cannot be told from the new block, and takes
// it along, as with any heap.
//
// operator new and delete allocate with malloc and free through the same
// wiping. The over-aligned forms stay the library's: nothing here asks for
// them. Blocks that the C library takes and frees inside itself (stdio's
// buffers) do not pass here and are not wiped; no password passes through
// them.

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <windows.h>

extern "C" {

void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);

void* __wrap_realloc(void* block, std::size_t size);
void __wrap_free(void* block);

} // extern "C"

namespace {

// The end of the process, at once: __fastfail, which MinGW's headers lack.
// No handler of the process runs, its unhandled-exception filter neither,
// and no stack is unwound: the process ends with STATUS_STACK_BUFFER_OVERRUN
// and `code` as the exception's first detail, which a debugger (and Windows
// Error Reporting) is told.
[[noreturn]] void FailFast(unsigned int code) {
    asm volatile("int $0x29" : : "c"(code) : "memory");
    __builtin_unreachable();
}

// The usable size of `block`, slack included, or the end of the process.
// FAST_FAIL_INVALID_ARG: the argument is wrong, which is what the C runtime
// (the UCRT's invalid-parameter handler) fails fast with too when it is
// handed one it cannot take. The heap itself was only asked, not found
// damaged, so its own code for corruption would say more than is known.
std::size_t UsableSize(void* block) {
    const std::size_t size = _msize(block);
    if (size == static_cast<std::size_t>(-1))
        FailFast(FAST_FAIL_INVALID_ARG);
    return size;
}

} // namespace

extern "C" {

void __wrap_free(void* block) {
    if (block == nullptr)
        return;
    SecureZeroMemory(block, UsableSize(block));
    __real_free(block);
}

void* __wrap_realloc(void* block, std::size_t size) {
    if (block == nullptr)
        return std::malloc(size);
    if (size == 0) { // msvcrt's realloc frees the block then
        __wrap_free(block);
        return nullptr;
    }
    const std::size_t usable = UsableSize(block);
    if (size < usable)
        SecureZeroMemory(static_cast<char*>(block) + size, usable - size);
    if (_expand(block, size) != nullptr)
        return block;
    if (size <= usable)
        return block; // a block too short to split stays whole
    void* moved = std::malloc(size);
    if (moved == nullptr)
        return nullptr; // the block stays as it was, as realloc leaves it
    std::memcpy(moved, block, usable);
    __wrap_free(block);
    return moved;
}

} // extern "C"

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
    __wrap_free(block);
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
