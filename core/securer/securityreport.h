// SPDX-License-Identifier: MIT

#pragma once

#include "core/textslot.h"

#include <string>
#include <string_view>
#include <vector>

namespace vaskerel {

// The report's pieces, joined by paragraph breaks of two line feeds.
namespace ReportTexts {
inline constexpr const char* kPraise = "Good job on keeping your password secure.";
inline constexpr const char* kReminder =
    "Remember, when making passwords add symbols or numbers to them.";
inline constexpr const char* kAdvice =
    "Try not to create your passwords with common names or business names. If you do add "
    "symbols or numbers to the password.";
inline constexpr const char* kComparisonBefore =
    "The common hacker can easily guess passwords unless there are numbers or symbols in the "
    "password. By adding numbers and symbols it makes it nearly impossible for a hacker to "
    "guess the password. The password '";
inline constexpr const char* kComparisonBetween = "' can be easily guessed but the password '";
inline constexpr const char* kComparisonAfter =
    "' cannot be guessed as easily. The more symbols and numbers the more secure it is.";
inline constexpr const char* kParagraphBreak = "\n\n";
} // namespace ReportTexts

// A paragraph of the report as the pieces it is made of, in order: views of
// the fixed texts and of the two texts quoted.
using ReportParagraph = std::vector<std::string_view>;

// The advice on the password: the praise alone for a password of secure
// form; otherwise the reminder, the advice and a paragraph quoting the
// password and its secured form. Paragraphs are joined by kParagraphBreak.
// The pieces point into `password` and `secured`, which must outlive them.
std::vector<ReportParagraph> SecurityReportParagraphs(const std::string& password,
                                                      const std::string& secured);

// Writes the advice into `report`: the first paragraph assigned, then each
// further one appended after a paragraph break to the text the report gives
// back, one assignment each.
void SecurityReport(const std::string& password, const std::string& secured, TextSlot& report);

} // namespace vaskerel
