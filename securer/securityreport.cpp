// SPDX-License-Identifier: MIT

#include "securer/securityreport.h"

#include "securer/secureform.h"

namespace vaskerel {

// Writes praise alone when the typed password already has the secure form; otherwise builds up a
// reminder, advice and a comparison that quotes both passwords, reading the slot back before each
// addition.
void SecurityReport(const std::string& password, const std::string& secured, TextSlot& report) {
    using namespace ReportTexts;
    if (HasSecureForm(password)) {
        report.SetText(kPraise);
        return;
    }
    report.SetText(kReminder);
    report.SetText(report.Text() + kParagraphBreak + kAdvice);

    std::string text = report.Text();
    text += kParagraphBreak;
    text += kComparisonBefore;
    text += password;
    text += kComparisonBetween;
    text += secured;
    text += kComparisonAfter;
    report.SetText(text);
}

} // namespace vaskerel
