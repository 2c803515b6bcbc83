// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The one function of a fuzz target, which libFuzzer calls with each input
// it makes and replay_main.cpp with each file of a corpus. It returns 0; a
// property that fails ends the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vaskerel::fuzz {

// Ends the process with the property that failed, as a crash that libFuzzer
// keeps the input of and that fails the corpus's replay in ctest.
[[noreturn]] inline void Failed(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, property);
    std::fflush(stderr);
    std::abort();
}

// Reads a fuzz input from the front, each value from the bytes left (zero
// once none are left), so that every input means something.
class Bytes final {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint64_t Word(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{Byte()} << (8 * i);
        return value;
    }
    bool Empty() const { return m_at >= m_size; }
    // What is left, taken whole.
    const std::uint8_t* Rest(std::size_t& size) {
        size = m_size - m_at;
        const std::uint8_t* rest = m_data + m_at;
        m_at = m_size;
        return rest;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace vaskerel::fuzz

// Checks a property of a fuzz target's run, in every build (no NDEBUG).
#define VASKEREL_FUZZ_CHECK(condition)                                                             \
    ((condition) ? static_cast<void>(0) : ::vaskerel::fuzz::Failed(#condition, __FILE__, __LINE__))
