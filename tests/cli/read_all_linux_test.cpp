// SPDX-License-Identifier: MIT

// ReadAll on the descriptors a POSIX system hands a program.
//
// Skipped on Windows: pipe(2), memfd_create(2) and a directory opened for
// reading are POSIX; CliScript feeds vaskerel-cli.exe a pipe and a file
// instead.

#include "cli/output.h"
#include "support/first_difference.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace vaskerel::cli {
namespace {

using vaskerel::testing::FirstDifference;

// ---- reading standard input ----------------------------------------------------

// A text longer than any one read, with no NUL byte, so that lost or
// zero-filled bytes show.
std::string LongInput() {
    std::string text(200 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(1 + i % 251);
    return text;
}

TEST(CliReadAll, TakesEveryByteOfAPipe) {
    const std::string input = LongInput();
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // A writer left blocked when the read ends early gets EPIPE, not the signal.
    const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
    // The pipe holds far less than the input: a writer feeds it meanwhile.
    std::thread writer([&] {
        for (std::size_t sent = 0; sent < input.size();) {
            const ssize_t n = write(channel[1], input.data() + sent, input.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        close(channel[1]);
    });
    std::string text = "left over";
    const int error = ReadAll(channel[0], text);
    close(channel[0]);
    writer.join();
    std::signal(SIGPIPE, previousHandler);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(text.size(), input.size());
    EXPECT_EQ(FirstDifference(text, input), std::string::npos);
}

TEST(CliReadAll, TakesEveryByteOfAFile) {
    // A file is read in pieces as large as the buffer has room for.
    const std::string input = LongInput();
    const int fd = memfd_create("input", 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    std::string text;
    EXPECT_EQ(ReadAll(fd, text), 0);
    close(fd);
    EXPECT_EQ(text.size(), input.size());
    EXPECT_EQ(FirstDifference(text, input), std::string::npos);
}

// Reads of a single byte are bytes like any other: an input of one byte, in
// a pipe or a file, and an input that a slow writer sends a byte at a time.
TEST(CliReadAll, TakesReadsOfASingleByte) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    ASSERT_EQ(write(channel[1], "x", 1), 1);
    close(channel[1]);
    std::string text;
    EXPECT_EQ(ReadAll(channel[0], text), 0);
    close(channel[0]);
    EXPECT_EQ(text, "x");

    const int file = memfd_create("input", 0);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "y", 1), 1);
    ASSERT_EQ(lseek(file, 0, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(file, text), 0);
    close(file);
    EXPECT_EQ(text, "y");

    const std::string input = "one byte at a time";
    ASSERT_EQ(pipe(channel), 0);
    std::thread writer([&] {
        for (const char c : input) {
            if (write(channel[1], &c, 1) != 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        close(channel[1]);
    });
    EXPECT_EQ(ReadAll(channel[0], text), 0);
    writer.join();
    close(channel[0]);
    EXPECT_EQ(text, input);
}

TEST(CliReadAll, ADirectoryGivesItsErrorAndNoText) {
    const int fd = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::string text = "left over";
    alarm(20); // a read that keeps retrying ends the test here, not at its timeout
    EXPECT_EQ(ReadAll(fd, text), EISDIR);
    alarm(0);
    close(fd);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace vaskerel::cli
