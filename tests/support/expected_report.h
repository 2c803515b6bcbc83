// SPDX-License-Identifier: MIT

#pragma once

// The securer's report on a password that is not in the secure form, as the
// tests expect it word for word: the core's tests and the window's tests
// read the same text. Free of Qt, so the core's tests can include it.

#include <string>

namespace vaskerel::testing {

// The report is these three pieces with the password after the first and
// the suggestion after the second, in UTF-8.
constexpr const char* kReportBeforePassword =
    "Remember, when making passwords add symbols or numbers to them.\n\n"
    "Try not to create your passwords with common names or business names. If you do add "
    "symbols or numbers to the password.\n\n"
    "The common hacker can easily guess passwords unless there are numbers or symbols in the "
    "password. By adding numbers and symbols it makes it nearly impossible for a hacker to guess "
    "the password. The password '";
constexpr const char* kReportBeforeSuggestion = "' can be easily guessed but the password '";
constexpr const char* kReportEnd =
    "' cannot be guessed as easily. The more symbols and numbers the more secure it is.";

inline std::string ExpectedReport(const std::string& password, const std::string& suggestion) {
    return kReportBeforePassword + password + kReportBeforeSuggestion + suggestion + kReportEnd;
}

} // namespace vaskerel::testing
