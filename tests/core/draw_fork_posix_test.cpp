// SPDX-License-Identifier: MIT

// The draw across fork(2), where there is fork.
//
// Skipped on Windows: fork(2): Windows starts every process afresh and has
// no child that could inherit the parent's random bits.

#include "core/generator/drawnumber.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vaskerel {
namespace {

// How many different numbers a series of draws holds.
template <typename Numbers> std::size_t DistinctNumbers(const Numbers& numbers) {
    return std::set<int>(std::begin(numbers), std::end(numbers)).size();
}

TEST(DrawNumber, AForkedChildDoesNotRepeatItsParentsDraws) {
    // Random bits are fetched ahead in blocks; a child must not hand out the
    // ones its parent still holds, nor anything fixed in their place. The
    // fork comes right after a fresh thread's first draw, so the parent
    // holds all but one word of its block.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t pid = -1;
    std::array<int, 16> parent{};
    std::thread([&] {
        DrawNumber();
        pid = fork();
        if (pid == 0) {
            std::array<int, 1000> drawn{};
            for (int& n : drawn)
                n = DrawNumber().number;
            const bool written = write(channel[1], drawn.data(), sizeof drawn) == sizeof drawn;
            _exit(written ? 0 : 1);
        }
        for (int& n : parent)
            n = DrawNumber().number;
    }).join();
    ASSERT_GT(pid, 0);
    close(channel[1]);
    std::array<int, 1000> child{};
    auto* bytes = reinterpret_cast<char*>(child.data());
    std::size_t got = 0;
    while (got < sizeof child) {
        const ssize_t n = read(channel[0], bytes + got, sizeof child - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(got, sizeof child);
    // Equal by chance with odds of 92^-16.
    EXPECT_FALSE(std::equal(parent.begin(), parent.end(), child.begin()));
    // A thousand fair draws miss more than a dozen numbers with odds far
    // below 10^-9.
    EXPECT_GE(DistinctNumbers(child), 80u);
}

} // namespace
} // namespace vaskerel
