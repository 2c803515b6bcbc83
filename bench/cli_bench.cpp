// SPDX-License-Identifier: MIT

#include "bench/cli_bench.h"

#include "cli/cli.h"
#include "generator/drawnumber.h"
#include "generator/generationrun.h"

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vaskerel {

namespace {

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
    while (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        if (errno != EINTR)
            std::abort();
    }
    return DrawFromBits(bits);
}

class CountingObserver final : public GenerationObserver {
public:
    void OnCharacter(char) override { ++characters; }
    void OnStep(int) override {}
    int characters = 0;
};

double DrawRunMilliseconds(const DrawOperation& draw) {
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        CountingObserver observer;
        const auto start = std::chrono::steady_clock::now();
        GenerationRun(kMaxGenerationSteps, observer, draw);
        rounds.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        if (observer.characters != kMaxGenerationSteps)
            std::fprintf(stderr, "run made %d characters\n", observer.characters);
    }
    return Median(rounds);
}

struct ProgramRun {
    double milliseconds = 0;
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
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (samplePeak) {
        // Until it ends: its status is taken only after the last sample.
        siginfo_t info{};
        for (;;) {
            run.peakKiB = std::max(run.peakKiB, PeakKiB(pid));
            info.si_pid = 0;
            waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if (info.si_pid != 0)
                break;
            usleep(1000);
        }
    }
    waitpid(pid, &status, 0);
    run.milliseconds = Milliseconds(std::chrono::steady_clock::now() - start);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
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
        const int status = cli::Run({"secure", "--report"}, streams, &DrawNumber);
        rounds.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        if (status != 0)
            std::fprintf(stderr, "secure ended with status %d\n", status);
    }
    return Median(rounds);
}

} // namespace

void RunCliBenchmark() {
    std::printf("Random draw: a 9999-character generation run in the core, median of 7\n");
    const double before = DrawRunMilliseconds(&DrawOneCallPerDraw);
    const double after = DrawRunMilliseconds(&DrawNumber);
    std::printf("  one getrandom(2) call per draw   %9.3f ms\n", before);
    std::printf("  bits fetched in blocks (now)     %9.3f ms   (%.1fx faster)\n", after,
                before / after);

    const std::string cli = VASKEREL_CLI_PATH;
    std::printf("\nvaskerel-cli generate 16 -n 100000, output to /dev/null\n");
    std::vector<double> cliRounds;
    for (int round = 0; round < 5; ++round) {
        const ProgramRun run = RunProgram(cli, {"generate", "16", "-n", "100000"});
        if (!run.succeeded)
            std::fprintf(stderr, "vaskerel-cli failed\n");
        cliRounds.push_back(run.milliseconds);
    }
    const double cliMs = Median(cliRounds);
    std::printf("  vaskerel-cli generate 16 -n 100000   %9.1f ms (median of 5)\n", cliMs);
    if (const auto pwgen = FindOnPath("pwgen")) {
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
        const ProgramRun run = RunProgram(cli, {"generate", "16", "-n", count}, true);
        std::printf("  generate 16 -n %-8s %8ld KiB   %9.1f ms\n", count, run.peakKiB,
                    run.milliseconds);
    }

    std::string password;
    for (int i = 0; i < 1000000; ++i)
        password += static_cast<char>('a' + i % 26);
    std::printf("\nvaskerel-cli secure --report on a 1,000,000-character password, "
                "in process, median of 5\n");
    std::printf("  %9.3f ms\n", SecureMilliseconds(password));
}

} // namespace vaskerel
