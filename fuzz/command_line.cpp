// SPDX-License-Identifier: MIT

// The window program's command line (core/commandline.h) against a model of
// its grammar, with standard output that takes all, part or none of what
// is written:
//   line    := request* | request* wrong anything*
//   request := "-h" | "--help" | "--version" | "--"   (before "--" ends them)
// No argument runs the suite; the first request of help or version wins;
// "--" ends the options, after which every argument is unexpected; the
// first wrong argument refuses the line, named in one line on standard
// error, as an option when it starts with "-" and is longer than that.
// The input: a byte for how many bytes standard output takes before it
// fails (255: all), then the arguments, separated by NUL bytes.

#include "core/commandline.h"
#include "core/terminaltext.h"
#include "core/version.h"
#include "fuzz/fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Standard output that takes `room` bytes, then fails every write.
class LimitedBuffer final : public std::streambuf {
public:
    explicit LimitedBuffer(std::size_t room) : m_room(room) {}
    std::string taken;

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (taken.size() >= m_room)
            return traits_type::eof();
        taken += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize put = 0;
        while (put < n && taken.size() < m_room)
            taken += s[put++];
        return put;
    }

private:
    std::size_t m_room;
};

struct Expected {
    std::optional<int> status; // nothing: the suite runs
    std::string out;
    std::string err;
};

Expected Model(const std::vector<std::string>& arguments, std::size_t room) {
    const std::string name = vaskerel::kPackageName;
    std::string request;
    bool ended = false;
    for (const std::string& argument : arguments) {
        const bool option = !ended && argument.size() >= 2 && argument[0] == '-';
        if (option && argument == "--") {
            ended = true;
        } else if (option &&
                   (argument == "-h" || argument == "--help" || argument == "--version")) {
            if (request.empty())
                request = argument == "--version" ? "version" : "help";
        } else {
            return {2, "",
                    name + ": " + (option ? "unknown option" : "unexpected argument") + " '" +
                        vaskerel::EscapedForTerminal(argument) + "' (try '" + name + " --help')\n"};
        }
    }
    if (request.empty())
        return {std::nullopt, "", ""};
    const std::string text = request == "version" ? name + " " + vaskerel::kPackageVersion + "\n"
                                                  : vaskerel::UsageText();
    if (text.size() <= room)
        return {0, text, ""};
    return {1, text.substr(0, room), name + ": cannot write standard output\n"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vaskerel::fuzz::Bytes in(data, size);
    const std::uint8_t roomByte = in.Byte();
    const std::size_t room = roomByte == 255 ? std::string::npos : roomByte * std::size_t{8};
    std::size_t restSize = 0;
    const std::uint8_t* rest = in.Rest(restSize);
    std::vector<std::string> arguments;
    if (restSize > 0) {
        arguments.emplace_back();
        for (std::size_t i = 0; i < restSize; ++i) {
            if (rest[i] == 0)
                arguments.emplace_back();
            else
                arguments.back() += static_cast<char>(rest[i]);
        }
    }

    const vaskerel::CommandLine command = vaskerel::ParseCommandLine(arguments);
    LimitedBuffer outBuffer(room);
    std::ostream out(&outBuffer);
    std::ostringstream err;
    const std::optional<int> status = vaskerel::FinishCommandLine(command, out, err);

    const Expected expected = Model(arguments, room);
    VASKEREL_FUZZ_CHECK(status == expected.status);
    VASKEREL_FUZZ_CHECK(outBuffer.taken == expected.out);
    VASKEREL_FUZZ_CHECK(err.str() == expected.err);
    VASKEREL_FUZZ_CHECK(command.action == vaskerel::CommandAction::RunSuite || status.has_value());
    return 0;
}
