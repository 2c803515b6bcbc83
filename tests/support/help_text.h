// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <sstream>
#include <string>

namespace vaskerel::testing {

// Whether a help text lists `name` as an entry of its own: some line starts
// with it after its indent, or after a short option given first ("-n, ").
// A name that only turns up inside another entry's words is not listed.
inline bool ListsEntry(const std::string& help, const std::string& name) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::string entry = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (entry.rfind(name, 0) == 0)
            return true;
        if (entry.size() > 4 && entry[0] == '-' && entry[1] != '-' &&
            entry.compare(2, 2, ", ") == 0 && entry.compare(4, name.size(), name) == 0)
            return true;
    }
    return false;
}

// Whether the help's paragraph that starts with "Exit status:" names the
// status as a number of its own.
inline bool NamesExitStatus(const std::string& help, int status) {
    const std::size_t paragraph = help.find("Exit status:");
    if (paragraph == std::string::npos)
        return false;
    const std::size_t end = help.find("\n\n", paragraph);
    const std::string text =
        help.substr(paragraph, end == std::string::npos ? end : end - paragraph);
    std::string spaced = text;
    for (char& c : spaced)
        c = (c == '\n' || c == ',' || c == '.' || c == ':') ? ' ' : c;
    return (spaced + " ").find(" " + std::to_string(status) + " ") != std::string::npos;
}

} // namespace vaskerel::testing
