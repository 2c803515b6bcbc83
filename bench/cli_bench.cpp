// SPDX-License-Identifier: MIT

#include "bench/cli_bench.h"

#include "cli/cli.h"
#include "core/generator/drawnumber.h"
#include "core/generator/generationrun.h"
#include "core/generator/randomsource.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// Measures the generator's draw inside this process and the finished command line program as a
// child process, then prints the figures. In-process parts repeat a timed call and take the
// median; child runs go through RunProgram, which starts the program, waits for it and returns
// wall time, CPU time and, on request, peak memory. Tools to compare with are looked up on PATH,
// and a missing one costs only its own figures. Failures are reported in the output or on standard
// error, and the remaining sections still run.
extern char** environ;

namespace vaskerel {

namespace {

// Takes its values by copy, so sorting leaves the caller's rounds in the order they ran. The list
// must not be empty. Of 5 values it returns index 2, the middle one; of an even number it would
// return the upper of the two middle ones.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The draw as it was: one getrandom(2) call for every draw.
DrawnNumber DrawOneCallPerDraw() {
    std::uint32_t bits = 0;
    // A signal can interrupt the call before it delivers anything, and then it is simply repeated.
    // With any other error there are no random bits to draw from, so the program stops rather than
    // time a draw from zeros.
    while (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        if (errno != EINTR)
            std::abort();
    }
    return DrawFromBits(bits);
}

// Counts the characters and keeps none, so that storing them adds nothing to the time of the draw.
// The count lets the caller check that the run was complete.
class CountingObserver final : public GenerationObserver {
public:
    void OnCharacter(char) override { ++characters; }
    void OnStep(int) override {}
    int characters = 0;
};

// Both ways of drawing are timed through this same loop, so the draw is the only thing that
// differs between the two figures. A new observer in each round starts the count at zero again.
double DrawRunMilliseconds(const DrawOperation& draw) {
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        CountingObserver observer;
        const auto start = std::chrono::steady_clock::now();
        GenerationRun(kMaxGenerationSteps, observer, draw);
        rounds.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        // Checked after the clock has been read. A run of the wrong length is reported, but its
        // time still enters the median.
        if (observer.characters != kMaxGenerationSteps)
            std::fprintf(stderr, "run made %d characters\n", observer.characters);
    }
    return Median(rounds);
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The defaults describe a program that could not be started: no time, no memory, not succeeded.
// The peak also stays 0 when it was not sampled.
struct ProgramRun {
    double milliseconds = 0;
    double cpuSeconds = 0; // user and system time of the finished program
    long peakKiB = 0;
    bool succeeded = false;
};

// The peak resident memory of a running process (VmHWM), or 0 once it is
// gone.
long PeakKiB(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return 0;
    long peak = 0;
    char line[256];
    // The file has one field per line, and only the VmHWM line matches the pattern. A program that
    // has ended but has not been waited for still has a status file, though without that line, so
    // the result is 0 then too.
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
            break;
    }
    std::fclose(file);
    return peak;
}

// Runs a program with standard output sent to /dev/null and returns its wall
// time. With `samplePeak`, the program's peak resident memory is read from
// /proc every millisecond while it runs: the kernel's own figure for a child
// (ru_maxrss) starts from the memory of the parent it was spawned from, which
// here is a Qt program many times larger than the CLI.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                      bool samplePeak = false) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The first argument is the program's own path, as is customary, and the list ends with a null
    // pointer. The entries point into path and arguments, which must therefore stay unchanged
    // until the spawn has returned. The casts are there because posix_spawn takes pointers to
    // non-const characters.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    // Started before the spawn, so the wall time includes creating the process as well as running
    // it.
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself. No child exists in that case, so there is
    // nothing to wait for.
    if (spawned != 0)
        return run;
    int status = 0;
    if (samplePeak) {
        // Until it ends: its status is taken only after the last sample.
        siginfo_t info{};
        for (;;) {
            // The larger value is kept because a sample taken after the program has ended reads 0
            // and would otherwise erase the peak.
            run.peakKiB = std::max(run.peakKiB, PeakKiB(pid));
            // With WNOHANG the call also succeeds while the program is still running, so the
            // process id is what tells the two cases apart. Zeroing it first makes sure that an
            // unchanged field reads as "still running".
            info.si_pid = 0;
            // WNOWAIT leaves the ended child to be collected, so that wait4 below can still fetch
            // its status and its CPU times.
            waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if (info.si_pid != 0)
                break;
            usleep(1000);
        }
    }
    rusage usage{};
    // Collects the child and fills in the usage of this one process, so no earlier runs have to be
    // subtracted.
    wait4(pid, &status, 0, &usage);
    run.milliseconds = Milliseconds(std::chrono::steady_clock::now() - start);
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // A program killed by a signal has no exit status and counts as failed.
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Returns the first executable match in the order of PATH, or nothing. Empty entries are skipped
// and not taken as the current folder.
[[nodiscard]] std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        // After the last colon find returns npos, which min turns into the end of the text. For
        // "/a:/b" the ends are 2 and 5, and begin goes from 0 to 3 to 6, which is past the length
        // of 5 and ends the loop.
        const std::size_t end = std::min(folders.find(':', begin), folders.size());
        const std::string candidate = folders.substr(begin, end - begin) + "/" + name;
        if (end > begin && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return std::nullopt;
}

// An output that drops everything: the secured text is not the figure.
class DiscardingOutput final : public cli::Output {
protected:
    int Deliver(const char*, std::size_t) override { return 0; }
};

// Calls the command's run directly, so starting a process is not part of the time. The input
// callback hands over a copy of the password, and making that copy counts when the run asks for
// its input.
double SecureMilliseconds(const std::string& password) {
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        DiscardingOutput out;
        DiscardingOutput err;
        cli::Streams streams{out, err, [&password](std::string& text) {
                                 text = password;
                                 return 0;
                             }};
        const auto start = std::chrono::steady_clock::now();
        const int status = cli::Run({"secure", "--report"}, streams);
        rounds.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        if (status != 0)
            std::fprintf(stderr, "secure ended with status %d\n", status);
    }
    return Median(rounds);
}

// getrandom(2) into 1 MiB buffers: the random source's own speed, in MB
// of random bytes per CPU-second of this thread, median of 5 rounds of 256 MiB.
double GetrandomMegabytesPerCpuSecond() {
    std::vector<unsigned char> buffer(1 << 20);
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        timespec start{};
        timespec end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        for (int i = 0; i < 256; ++i)
            FillRandom(buffer.data(), buffer.size());
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s gives 1 - 0.8
        // = 0.2 s.
        const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                               static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
        // A megabyte is 1,000,000 bytes here, while the buffer is 1,048,576. One round is thus
        // about 268.4 MB, and 0.5 CPU-seconds would give about 537 MB per second.
        rounds.push_back(256.0 * static_cast<double>(buffer.size()) / 1e6 / seconds);
    }
    return Median(rounds);
}

// vaskerel-cli generate against openssl rand writing as many bytes, both to
// /dev/null, in turn for 5 rounds: output per CPU-second of each, and the
// ratio of the two taken round by round, so that a machine whose speed
// drifts during the run moves both alike.
void RunThroughputComparison(const std::string& cli) {
    struct Command {
        int length;
        long long count;
        std::vector<std::string> rule; // the site rule's options, none for the whole table
    };
    const auto openssl = FindOnPath("openssl");
    std::printf("Throughput: MB of output per CPU-second, medians of 5 interleaved rounds\n");
    if (!openssl)
        std::printf("  openssl is not installed: no ratio to report\n");
    std::printf("  %-45s %13s %13s %8s\n", "", "vaskerel-cli", "openssl rand", "ratio");
    const std::vector<Command> commands = {
        {16, 1000000, {}},
        {16, 1000000, {"-l", "-u", "-d"}},
        {16, 1000000, {"--exclude-similar"}},
        {16, 1000000, {"--every-class"}},
        {9999, 20000, {}},
        {1, 5000000, {}},
    };
    for (const Command& command : commands) {
        // Every password is followed by a newline, hence the added 1: 1,000,000 passwords of 16
        // characters make 17,000,000 bytes. openssl is asked for exactly this many.
        const long long bytes = command.count * (command.length + 1);
        std::vector<double> cliRates;
        std::vector<double> opensslRates;
        std::vector<double> ratios;
        bool failed = false;
        for (int round = 0; round < 5; ++round) {
            std::vector<std::string> arguments = {"generate", std::to_string(command.length), "-n",
                                                  std::to_string(command.count)};
            arguments.insert(arguments.end(), command.rule.begin(), command.rule.end());
            const ProgramRun run = RunProgram(cli, arguments);
            // Once set, this stays set for the remaining rounds: a single failure replaces the
            // whole line of figures, because the rate of a failed run means nothing.
            failed = failed || !run.succeeded;
            cliRates.push_back(static_cast<double>(bytes) / 1e6 / run.cpuSeconds);
            if (openssl) {
                const ProgramRun yardstick = RunProgram(*openssl, {"rand", std::to_string(bytes)});
                if (!yardstick.succeeded)
                    std::fprintf(stderr, "openssl rand failed\n");
                opensslRates.push_back(static_cast<double>(bytes) / 1e6 / yardstick.cpuSeconds);
                // Pairs the two runs of the same round. The printed ratio is the median of these
                // and need not equal the quotient of the two printed medians.
                ratios.push_back(cliRates.back() / opensslRates.back());
            }
        }
        char count[64];
        std::snprintf(count, sizeof count, "generate %d -n %lld", command.length, command.count);
        std::string name = count;
        for (const std::string& option : command.rule)
            name += " " + option;
        if (failed) {
            std::printf("  %-45s vaskerel-cli failed\n", name.c_str());
        } else if (openssl) {
            std::printf("  %-45s %13.1f %13.1f %8.3f\n", name.c_str(), Median(cliRates),
                        Median(opensslRates), Median(ratios));
        } else {
            std::printf("  %-45s %13.1f\n", name.c_str(), Median(cliRates));
        }
    }
    std::printf("  getrandom(2) into 1 MiB buffers, in process: %.1f MB of random bytes per "
                "CPU-second\n",
                GetrandomMegabytesPerCpuSecond());
    std::printf("  (target: every ratio at least 0.25)\n");
}

} // namespace

// Runs its sections from the smallest piece to the whole: the draw, throughput, wall time, peak
// memory, then securing. The order matters only for the printed text, except that cliMs has to
// exist before pwgen is compared with it.
void RunCliBenchmark() {
    std::printf("Random draw: a 9999-character generation run in the core, median of 7\n");
    const double before = DrawRunMilliseconds(&DrawOneCallPerDraw);
    const double after = DrawRunMilliseconds(&DrawNumber);
    std::printf("  one getrandom(2) call per draw   %9.3f ms\n", before);
    std::printf("  bits fetched in blocks (now)     %9.3f ms   (%.1fx faster)\n", after,
                before / after);

    const std::string cli = VASKEREL_CLI_PATH;
    std::printf("\n");
    RunThroughputComparison(cli);
    std::printf("\nvaskerel-cli generate 16 -n 100000, output to /dev/null\n");
    std::vector<double> cliRounds;
    for (int round = 0; round < 5; ++round) {
        // Runs without memory sampling, whose sleeps between polls could lengthen the measured
        // time.
        const ProgramRun run = RunProgram(cli, {"generate", "16", "-n", "100000"});
        if (!run.succeeded)
            std::fprintf(stderr, "vaskerel-cli failed\n");
        cliRounds.push_back(run.milliseconds);
    }
    const double cliMs = Median(cliRounds);
    std::printf("  vaskerel-cli generate 16 -n 100000   %9.1f ms (median of 5)\n", cliMs);
    if (const auto pwgen = FindOnPath("pwgen")) {
        // Asks for the same work, 100,000 passwords of 16 characters. The ratio below divides our
        // time by pwgen's, so 0.1 means a tenth of its time.
        const ProgramRun run = RunProgram(*pwgen, {"-s", "-1", "16", "100000"});
        if (run.succeeded) {
            std::printf("  pwgen -s -1 16 100000                %9.1f ms (one run)\n",
                        run.milliseconds);
            std::printf("  vaskerel-cli / pwgen                 %9.4f   (target at most 0.1)\n",
                        cliMs / run.milliseconds);
        } else {
            std::printf("  pwgen -s -1 16 100000                failed to run\n");
        }
    } else {
        std::printf("  pwgen -s -1 16 100000                not installed, not measured\n");
    }

    std::printf("\nvaskerel-cli peak memory (VmHWM, sampled every millisecond)\n");
    for (const char* count : {"1000", "100000", "1000000"}) {
        // The peak is the last value sampled, so growth in the final moment before the program
        // ends can be missed. The time printed beside it includes the sampling.
        const ProgramRun run = RunProgram(cli, {"generate", "16", "-n", count}, true);
        std::printf("  generate 16 -n %-8s %8ld KiB   %9.1f ms\n", count, run.peakKiB,
                    run.milliseconds);
    }

    std::string password;
    // Repeats the alphabet, so each benchmark run secures the same text. The last index, 999,999,
    // leaves 13 when divided by 26 and gives an n.
    for (int i = 0; i < 1000000; ++i)
        password += static_cast<char>('a' + i % 26);
    std::printf("\nvaskerel-cli secure --report on a 1,000,000-character password, "
                "in process, median of 5\n");
    std::printf("  %9.3f ms\n", SecureMilliseconds(password));
}

} // namespace vaskerel
