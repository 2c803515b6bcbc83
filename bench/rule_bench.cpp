// SPDX-License-Identifier: MIT

#include "bench/rule_bench.h"

#include "core/generator/bulkdraw.h"
#include "core/generator/ruledraw.h"
#include "core/generator/siterule.h"
#include "platform/random.h"
#include "platform/wipe.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace vaskerel {

namespace {

// Measures how fast passwords are drawn under different site rules, set against the speed of the
// random source itself. Each rule is resolved to an alphabet once; in every round a new draw
// object then fills a large buffer of password lines, and the thread's CPU time gives a rate. The
// medians are printed as a share of FillRandom's rate, next to the entropy each character carries.
// Drawing happens in process, so neither output nor process start is in the figures.
constexpr std::size_t kLength = 16;
constexpr std::size_t kPasswords = 1'000'000;
constexpr int kRounds = 5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Only the difference of two readings is meaningful. Time in which this thread sleeps or waits for
// a processor does not count.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// MB of random bytes per CPU-second that FillRandom gives into 1 MiB
// buffers, 64 MiB a round.
double RandomBytesRate() {
    std::vector<unsigned char> buffer(1 << 20);
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < 64; ++i)
        FillRandom(buffer.data(), buffer.size());
    const double seconds = ThreadCpuSeconds() - start;
    WipeBytes(buffer.data(), buffer.size());
    // 64 buffers of 1,048,576 bytes are about 67.1 MB, with a megabyte taken as 1,000,000 bytes.
    return 64.0 * static_cast<double>(buffer.size()) / 1e6 / seconds;
}

// MB of password characters per CPU-second: 1,000,000 passwords of 16,
// each drawn into its line of a buffer as the command line's output
// would hold them (the newlines are not counted).
double PasswordsRate(const std::function<void(char*, std::size_t)>& fillPassword) {
    // Writing the newlines first also touches all of the memory before the clock starts, so
    // mapping it in is not charged to the draw.
    std::string lines(kPasswords * (kLength + 1), '\n');
    const double start = ThreadCpuSeconds();
    for (std::size_t i = 0; i < kPasswords; ++i)
        fillPassword(lines.data() + i * (kLength + 1), kLength);
    const double seconds = ThreadCpuSeconds() - start;
    // Wiped after the time is taken, so clearing 17 MB does not lower the rate.
    Wipe(lines);
    return static_cast<double>(kPasswords * kLength) / 1e6 / seconds;
}

RuleAlphabet AlphabetOf(const SiteRule& rule) {
    return ResolveAlphabet(rule).alphabet;
}

} // namespace

void RunRuleBenchmark() {
    SiteRule alphanumeric;
    alphanumeric.classes = {true, true, true, false};
    SiteRule similar;
    similar.excludeSimilar = true;
    // Copied after the classes were set, so it differs from the plain rule in one option only. The
    // same holds for alphanumericEvery.
    SiteRule alphanumericSimilar = alphanumeric;
    alphanumericSimilar.excludeSimilar = true;
    SiteRule everyClass;
    everyClass.everyClass = true;
    SiteRule alphanumericEvery = alphanumeric;
    alphanumericEvery.everyClass = true;

    struct Rule {
        const char* name;
        RuleAlphabet alphabet;
        std::vector<double> rates;
    };
    std::vector<Rule> rules = {
        {"-l -u -d", AlphabetOf(alphanumeric), {}},
        {"--exclude-similar", AlphabetOf(similar), {}},
        {"-l -u -d --exclude-similar", AlphabetOf(alphanumericSimilar), {}},
        {"--every-class", AlphabetOf(everyClass), {}},
        {"-l -u -d --every-class", AlphabetOf(alphanumericEvery), {}},
    };
    std::vector<double> randomRates;
    std::vector<double> tableRates;
    std::vector<double> wholeRuleRates;
    // In turn, round by round, so that a slower spell of the machine
    // touches every figure alike.
    for (int round = 0; round < kRounds; ++round) {
        randomRates.push_back(RandomBytesRate());
        {
            // A new object in each round, gone before the next figure is taken, so nothing drawn
            // ahead carries over from one round to another.
            BulkDraw draw;
            tableRates.push_back(
                PasswordsRate([&draw](char* out, std::size_t length) { draw.Fill(out, length); }));
        }
        {
            // The default rule through the general path. Beside BulkDraw's figure it shows what
            // the rule handling costs when no option is set.
            RuleDraw draw(AlphabetOf(SiteRule{}));
            wholeRuleRates.push_back(PasswordsRate(
                [&draw](char* out, std::size_t length) { draw.FillPassword(out, length); }));
        }
        for (Rule& rule : rules) {
            RuleDraw draw(rule.alphabet);
            rule.rates.push_back(PasswordsRate(
                [&draw](char* out, std::size_t length) { draw.FillPassword(out, length); }));
        }
    }
    const double random = Median(randomRates);
    std::printf("Rules: 16 x 1,000,000 characters drawn in process, MB of characters per "
                "CPU-second, medians of %d interleaved rounds\n",
                kRounds);
    std::printf("  %-34s %9.1f MB/s of random bytes\n", "FillRandom into 1 MiB buffers", random);
    std::printf("  %-34s %9s %8s %12s\n", "", "MB/s", "ratio", "bits a char");
    // Captures the median random rate, which must therefore be computed first. A rule at 300 MB/s
    // against 600 MB/s of random bytes prints a ratio of 0.500.
    const auto line = [random](const char* name, double rate, double bits) {
        std::printf("  %-34s %9.1f %8.3f %12.3f\n", name, rate, rate / random, bits);
    };
    const RuleAlphabet table = AlphabetOf(SiteRule{});
    line("whole table, BulkDraw", Median(tableRates), CharacterEntropyBits(table));
    line("whole table, RuleDraw", Median(wholeRuleRates), CharacterEntropyBits(table));
    for (const Rule& rule : rules) {
        // Takes the entropy of the whole password and spreads it over its 16 characters, since a
        // rule that demands every class ties the characters to one another. A password of 80 bits
        // would print 5.000.
        line(rule.name, Median(rule.rates),
             PasswordEntropyBits(rule.alphabet, static_cast<int>(kLength)) / kLength);
    }
    std::printf("  (ratio: characters over FillRandom's bytes; target: at least 0.4)\n");
}

} // namespace vaskerel
