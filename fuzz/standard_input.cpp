// SPDX-License-Identifier: MIT

// The reading of standard input (vaskerel::cli::ReadAll) in any chunking:
// a writer hands the bytes to a pipe in pieces of the sizes the input
// asks for, each only once the last is taken, so that each read(2) meets
// at most one piece, and interrupts the read with a signal before some of
// them (read fails with EINTR), on a pipe left blocking or not. Whatever
// the pieces, the text read is every byte written, in order, and nothing
// else.
// The input: two bytes that seed the pieces' sizes (the top bit: the read
// end non-blocking), one for how many times the rest is repeated (a 4 KiB input can make a
// megabyte, past the first blocks of the reading), then the bytes.

#include "cli/output.h"
#include "fuzz/fuzzing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

void Interrupted(int) {}

// The reading blocks in read(2): a signal to its thread with a handler
// that does not restart the call ends that read with EINTR. SIGURG, which
// is ignored unless handled, is one that libFuzzer leaves alone.
void CatchInterruptions() {
    struct sigaction action = {};
    action.sa_handler = Interrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    sigaction(SIGURG, &action, nullptr);
}

// Waits until the reader has taken everything in the pipe, or has stopped
// reading.
void WaitUntilTaken(int fd, const std::atomic<bool>& stopped) {
    while (!stopped) {
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0)
            return;
        std::this_thread::yield();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A reading that stops early leaves the writer with EPIPE, not the
    // signal.
    static const bool caught = (CatchInterruptions(), std::signal(SIGPIPE, SIG_IGN), true);
    static_cast<void>(caught);
    vaskerel::fuzz::Bytes in(data, size);
    std::uint32_t seed = static_cast<std::uint32_t>(in.Word(2)) | 0x10000u;
    const int repeats = 1 + in.Byte() % 256;
    std::size_t restSize = 0;
    const std::uint8_t* rest = in.Rest(restSize);
    std::string input;
    for (int i = 0; i < repeats; ++i)
        input.append(reinterpret_cast<const char*>(rest), restSize);

    int channel[2];
    VASKEREL_FUZZ_CHECK(pipe(channel) == 0);
    // With the seed's top bit, the read end comes non-blocking, as another
    // process may leave standard input: the reading waits all the same.
    if (seed & 0x8000u)
        VASKEREL_FUZZ_CHECK(fcntl(channel[0], F_SETFL, O_NONBLOCK) == 0);
    const pthread_t reader = pthread_self();
    std::atomic<bool> stopped{false};
    std::thread writer([&] {
        // Pieces from 1 byte to 64 KiB, the seed's bits giving the sizes'
        // magnitudes, and a signal before one piece in four.
        for (std::size_t sent = 0; sent < input.size() && !stopped;) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const std::size_t most = std::size_t{1} << (seed % 17);
            const std::size_t piece = std::min(input.size() - sent, 1 + (seed >> 8) % most);
            if ((seed >> 4) % 4 == 0)
                pthread_kill(reader, SIGURG);
            for (std::size_t at = 0; at < piece;) {
                const ssize_t n = write(channel[1], input.data() + sent + at, piece - at);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break; // the reading has stopped: it says why below
                at += static_cast<std::size_t>(n);
            }
            sent += piece;
            WaitUntilTaken(channel[1], stopped);
        }
        close(channel[1]);
    });
    std::string text = "left from before";
    const int error = vaskerel::cli::ReadAll(channel[0], text);
    stopped = true;
    close(channel[0]); // a writer blocked in write(2) gets EPIPE
    writer.join();
    VASKEREL_FUZZ_CHECK(error == 0);
    VASKEREL_FUZZ_CHECK(text == input);
    return 0;
}
