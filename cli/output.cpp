// SPDX-License-Identifier: MIT

#include "cli/output.h"

#include "platform/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace vaskerel::cli {

Output::~Output() {
    WipeBytes(m_buffer.data(), m_buffer.size());
}

void Output::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (m_used == m_buffer.size())
            Drain();
        const std::size_t room = std::min(bytes.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data(), room);
        m_used += room;
        bytes.remove_prefix(room);
    }
}

bool Output::Flush() {
    Drain();
    return !Failed();
}

void Output::Drain() {
    if (m_error == 0 && m_used > 0)
        m_error = Deliver(m_buffer.data(), m_used);
    WipeBytes(m_buffer.data(), m_used);
    m_used = 0;
}

FdOutput::FdOutput(int fd, WriteFunction write)
    : m_fd(fd), m_write(write ? std::move(write) : WriteFunction(&WriteSome)) {}

int FdOutput::Deliver(const char* bytes, std::size_t size) {
    while (size > 0) {
        const std::ptrdiff_t written = m_write(m_fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return written < 0 ? errno : EIO;
        }
    }
    return 0;
}

namespace {

// Bytes read from the input, not yet joined into the text.
class Block final {
public:
    explicit Block(std::size_t size) : m_bytes(new char[size]), m_size(size) {}
    ~Block() { Release(); }
    Block(Block&& other) noexcept
        : m_bytes(std::move(other.m_bytes)), m_size(other.m_size),
          m_used(std::exchange(other.m_used, 0)) {}
    Block& operator=(Block&&) = delete;

    // Frees the block, which the heap wipes (or unmaps, when glibc mapped
    // it on its own; then the bytes never written were never touched).
    void Release() {
        m_bytes.reset();
        m_used = 0;
    }

    char* Room() { return m_bytes.get() + m_used; }
    std::size_t RoomLeft() const { return m_size - m_used; }
    void Filled(std::size_t count) { m_used += count; }
    std::string_view Bytes() const { return {m_bytes.get(), m_used}; }

private:
    std::unique_ptr<char[]> m_bytes; // not zeroed: untouched pages cost nothing
    std::size_t m_size;
    std::size_t m_used = 0;
};

constexpr std::size_t kFirstBlock = 64 * 1024;
// Blocks grow with the input up to this size, which bounds what the last,
// partly filled block takes beyond the input.
constexpr std::size_t kLargestBlock = 16 * 1024 * 1024;

} // namespace

int ReadAll(int fd, std::string& text) {
    Wipe(text);
    std::vector<Block> blocks;
    std::size_t total = 0;
    for (;;) {
        if (blocks.empty() || blocks.back().RoomLeft() == 0)
            blocks.emplace_back(std::clamp(total, kFirstBlock, kLargestBlock));
        Block& block = blocks.back();
        const std::ptrdiff_t got = ReadSome(fd, block.Room(), block.RoomLeft());
        if (got > 0) {
            block.Filled(static_cast<std::size_t>(got));
            total += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return errno; // the heap wipes the blocks as they go
        }
    }
    text.reserve(total);
    // Each block is freed as soon as it is copied: the memory in use stays
    // near the input's size while the text grows into its place.
    for (Block& block : blocks) {
        text += block.Bytes();
        block.Release();
    }
    return 0;
}

} // namespace vaskerel::cli
