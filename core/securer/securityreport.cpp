// SPDX-License-Identifier: MIT

#include "core/securer/securityreport.h"

#include "core/securer/secureform.h"
#include "platform/wipe.h"

namespace vaskerel {

// Composes the advice as lists of views, which copy no text, then joins one paragraph at a time in
// a single reused buffer and hands it to the slot. Only the last paragraph of the longer advice
// quotes the two passwords.
std::vector<ReportParagraph> SecurityReportParagraphs(const std::string& password,
                                                      const std::string& secured) {
    using namespace ReportTexts;
    if (HasSecureForm(password))
        return {{kPraise}};
    return {{kReminder},
            {kAdvice},
            {kComparisonBefore, password, kComparisonBetween, secured, kComparisonAfter}};
}

void SecurityReport(const std::string& password, const std::string& secured, TextSlot& report) {
    const std::vector<ReportParagraph> paragraphs = SecurityReportParagraphs(password, secured);
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // Sized once: growing would leave copies of the password behind.
        std::size_t size = i > 0 ? std::string_view(ReportTexts::kParagraphBreak).size() : 0;
        for (const std::string_view piece : paragraphs[i])
            size += piece.size();
        // The previous paragraph goes before the buffer can be reallocated, and the pieces below
        // are appended to an emptied text.
        Wipe(text);
        text.reserve(size);
        if (i > 0)
            text += ReportTexts::kParagraphBreak;
        for (const std::string_view piece : paragraphs[i])
            text += piece;
        // The first paragraph replaces whatever the report held before.
        if (i == 0)
            report.SetText(text);
        else
            report.Append(text);
    }
    Wipe(text);
}

} // namespace vaskerel
