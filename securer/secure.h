// SPDX-License-Identifier: MIT

#pragma once

#include "generator/drawnumber.h"
#include "securer/secureform.h"
#include "shell/formwindow.h"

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
// and writes advice on it. "&Secure" runs the hidden buttons Command8 (the
// securing run) and Command9 (the report); five buttons follow the contents
// of the three boxes.
class Secure final : public FormWindow {
    Q_OBJECT

public:
    Secure();
    Q_DISABLE_COPY_MOVE(Secure)

    // The draw the securing run uses; DrawNumber unless a test sets another.
    void SetDrawOperation(DrawOperation draw);

    void Form_Load() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void CommandCopyReport_Click();
    void CommandClearAll_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Text1_Change();
    void Text2_Change();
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
    QPushButton* m_command9 = nullptr;
    QPushButton* m_command8 = nullptr;
    QPushButton* m_command7 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_commandClearAll = nullptr;
    QPushButton* m_command5 = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLabel* m_labelSelectSide = nullptr;
    QTextEdit* m_richTextReport = nullptr;
    QLabel* m_labelReport = nullptr;
    QLabel* m_labelCredit = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_labelSuggestion = nullptr;
    QLabel* m_label1 = nullptr;
};

} // namespace vaskerel
