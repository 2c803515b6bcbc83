// SPDX-License-Identifier: MIT

#pragma once

#include "platform/wipe.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vaskerel::cli {

// A buffered writer. Writing a character is an inline store, and a writer
// that makes many bytes at once can make them in the buffer itself (Claim,
// Commit); the buffer goes out in one piece
// when it is full and on Flush. After the first failed write every later
// write is dropped, and Error() tells why. The buffer is wiped when the
// writer goes, since it held passwords.
class Output {
public:
    virtual ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Put(char c) {
        if (m_used == m_buffer.size())
            Drain();
        m_buffer[m_used++] = c;
    }
    void Write(std::string_view bytes);
    // For a writer that fills the buffer itself: where its free room starts,
    // after draining the buffer if it is full. Room() bytes may be written
    // there; Commit counts those written.
    char* Claim() {
        if (m_used == m_buffer.size())
            Drain();
        return m_buffer.data() + m_used;
    }
    std::size_t Room() const { return m_buffer.size() - m_used; }
    void Commit(std::size_t size) { m_used += size; }
    // Hands everything buffered on; false once any write has failed.
    [[nodiscard]] bool Flush();
    [[nodiscard]] bool Failed() const { return m_error != 0; }
    // The errno value of the first failed write, 0 if none failed.
    [[nodiscard]] int Error() const { return m_error; }

protected:
    Output() = default;
    // Delivers all of `bytes`; returns 0 or the errno value of the failure.
    [[nodiscard]] virtual int Deliver(const char* bytes, std::size_t size) = 0;

private:
    void Drain();

    std::array<char, 64 * 1024> m_buffer{};
    std::size_t m_used = 0;
    int m_error = 0;
};

// Writes to a file descriptor through the platform's WriteSome, resuming
// after interruptions and short writes. A test may give a write of its own,
// which behaves as WriteSome does.
class FdOutput final : public Output {
public:
    using WriteFunction =
        std::function<std::ptrdiff_t(int fd, const char* bytes, std::size_t size)>;
    explicit FdOutput(int fd, WriteFunction write = {});

protected:
    [[nodiscard]] int Deliver(const char* bytes, std::size_t size) override;

private:
    int m_fd;
    WriteFunction m_write;
};

// Reads everything from a file descriptor into `text` through the platform's
// ReadSome, which waits for a stream left non-blocking, resuming after
// interruptions. Returns 0, or the errno value of a failed read (and `text`
// empty). The text may be a password: every buffer it passes through is
// freed to the heap, which wipes
// it (or unmaps it, for a block glibc mapped on its own). The input is read
// in blocks that are joined once at the end, each freed as soon as it is
// copied, so a large input takes little more than its own size in memory.
// Throws std::bad_alloc when memory runs out.
[[nodiscard]] int ReadAll(int fd, std::string& text);

} // namespace vaskerel::cli
