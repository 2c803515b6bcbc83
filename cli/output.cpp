// SPDX-License-Identifier: MIT

#include "cli/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vaskerel::cli {

Output::~Output() {
    explicit_bzero(m_buffer.data(), m_buffer.size());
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
    explicit_bzero(m_buffer.data(), m_used);
    m_used = 0;
}

int FdOutput::Deliver(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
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

int ReadAll(int fd, std::string& text) {
    Wipe(text);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            std::string larger(std::max<std::size_t>(2 * text.size(), 64 * 1024), '\0');
            std::memcpy(larger.data(), text.data(), used);
            Wipe(text);
            text.swap(larger);
        }
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got > 0) {
            used += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            Wipe(text);
            return error;
        }
    }
    explicit_bzero(text.data() + used, text.size() - used);
    text.resize(used); // keeps the buffer, so nothing is left unwiped
    return 0;
}

void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace vaskerel::cli
