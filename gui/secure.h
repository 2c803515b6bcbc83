// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"
#include "core/securer/secureform.h"
#include "gui/formwindow.h"

#include <QString>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace vaskerel {

// The securer window, Tresmolin: pads a typed password with drawn characters
// and writes advice on it. "&Secure" runs two hidden buttons, the securing
// run and then the report run; five buttons follow the contents of the three
// boxes.
class Secure final : public FormWindow {
    Q_OBJECT

public:
    Secure();
    Q_DISABLE_COPY_MOVE(Secure)

    // The draw the securing run uses; DrawNumber unless a test sets another.
    void SetDrawOperation(DrawOperation draw);

    void Form_Load() override;

    void CommandSecure_Click();
    void CommandExit_Click();
    void CommandOpenGenerate_Click();
    void CommandCopyPassword_Click();
    void CommandCopySuggestion_Click();
    void CommandCopyReport_Click();
    void CommandClearAll_Click();
    void CommandAbout_Click();
    void CommandSecuringRun_Click();
    void CommandReportRun_Click();
    void TextPassword_Change();
    void TextSuggestion_Change();
    void RichTextReport_Change();

    // The option group's side: the first selected of Left, Right, Both.
    SideMode SelectedSide() const;

    // The report's plain text, as its copy button and the report read it.
    QString ReportPlainText() const;
    // The same in the core's form.
    std::string ReportText() const;

protected:
    // The password box, where every use of the window starts: after "&Clear
    // all text" above all, and after a run that left a disabled "&Copy".
    QWidget* FocusAfterDisabling(QWidget* disabled) override;

private:
    // A button that acts on a box is enabled exactly while that box holds
    // text (a text of spaces counts), set both ways from the contents as they
    // are now, so the buttons' states never depend on what happened before.
    // The text boxes': "&Secure" and the password's "&Copy" follow the
    // password box, the suggestion's "&Copy" the suggestion box, "&Clear all
    // text" either of the two (the report does not count). Run at load and by
    // both text boxes' change handlers.
    void ApplyTextRules();
    // The report's "&Copy" follows the report's plain text. Run at load and by
    // the report's change handler.
    void ApplyReportRule();
    void FollowSelectedOption();

    DrawOperation m_draw;

    QPushButton* m_commandCopyReport = nullptr;
    QRadioButton* m_optionBoth = nullptr;
    QRadioButton* m_optionRight = nullptr;
    QRadioButton* m_optionLeft = nullptr;
    QButtonGroup* m_options = nullptr;
    QPushButton* m_commandReportRun = nullptr;
    QPushButton* m_commandSecuringRun = nullptr;
    QPushButton* m_commandAbout = nullptr;
    QPushButton* m_commandOpenGenerate = nullptr;
    QPushButton* m_commandClearAll = nullptr;
    QPushButton* m_commandCopySuggestion = nullptr;
    QPushButton* m_commandCopyPassword = nullptr;
    QPushButton* m_commandExit = nullptr;
    QPushButton* m_commandSecure = nullptr;
    QLineEdit* m_textSuggestion = nullptr;
    QLineEdit* m_textPassword = nullptr;
    QLabel* m_labelSelectSide = nullptr;
    QTextEdit* m_richTextReport = nullptr;
    QLabel* m_labelReport = nullptr;
    QLabel* m_labelCredit = nullptr;
    QLabel* m_labelCreditRight = nullptr;
    QLabel* m_labelExplanation = nullptr;
    QLabel* m_labelSuggestion = nullptr;
    QLabel* m_labelPassword = nullptr;
};

} // namespace vaskerel
