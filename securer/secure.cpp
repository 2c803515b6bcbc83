// SPDX-License-Identifier: MIT

#include "securer/secure.h"

#include "securer/securingrun.h"
#include "securer/securityreport.h"
#include "shell/clipboard.h"
#include "shell/controls.h"
#include "shell/coretext.h"
#include "shell/fonts.h"
#include "shell/look.h"
#include "shell/textslot.h"
#include "shell/twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>

namespace vaskerel {

namespace {

const char kAboutPrompt[] = "Tresmolin 2.0 takes your password and secures it by \n"
                            "adding random characters to both sides. By doing this it makes it \n"
                            "much harder for a hacker to figure out your password.\n"
                            "\n"
                            "Updates from 1.0:\n"
                            "- Quicker program run\n"
                            "- Quicker password securing (by 1 second)\n"
                            "- Tresmolin Scanning (detects if your password is secure)\n"
                            "- Smoother faded backgrounds (smaller pixels)\n"
                            "- Error Control (Overflow Error)";
const char kAboutTitle[] = "About Tresmolin 2.0";

// A text box holding more characters than this, or a report with a word as
// long, lays its text out without kerning and ligatures: the toolkit shapes
// the whole text again for every layout and every paint of a text box, and
// harfbuzz shaping is most of that time. Shorter texts look as ever.
constexpr qsizetype kLongestShapedText = 4096;

// The font a text box needs for a text of this length; set only when it
// differs, since every change of font lays the whole text out again.
void FitFontToLength(QLineEdit* box, qsizetype length) {
    const QFont::StyleStrategy strategy =
        length > kLongestShapedText ? QFont::PreferNoShaping : QFont::PreferDefault;
    if (box->font().styleStrategy() == strategy)
        return;
    QFont font = box->font();
    font.setStyleStrategy(strategy);
    box->setFont(font);
}

// Lines of the report break between words, and anywhere inside a word
// longer than a line. Breaking a word that way costs the toolkit a scan to
// the word's end for every line it fills, which grows with the square of a
// long password's length; a text with such a word breaks anywhere at once.
QTextOption::WrapMode ReportWrapMode(const QString& text) {
    constexpr qsizetype kLongestWordToScan = kLongestShapedText;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordToScan)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// Lays the report out for its text: a text with a word too long to scan also
// goes without kerning and ligatures, which halves the time its shaping takes.
void SetReportLayout(QTextEdit* box, QTextOption::WrapMode mode) {
    box->setWordWrapMode(mode);
    QFont font = box->document()->defaultFont();
    font.setStyleStrategy(mode == QTextOption::WrapAnywhere ? QFont::PreferNoShaping
                                                            : QFont::PreferDefault);
    box->document()->setDefaultFont(font);
}

// Sets the report's text and the layout it needs, in the order that never
// lays out a long word the slow way. A report with such a word runs to far
// more lines than the box shows, so its scroll bar is shown before the text
// goes in: the bar appearing afterwards would narrow the page and lay the
// whole text out a second time.
void SetReport(QTextEdit* box, const QString& text) {
    const QTextOption::WrapMode mode = ReportWrapMode(text);
    if (mode == QTextOption::WrapAnywhere) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        SetReportLayout(box, mode);
        box->setPlainText(text);
    } else {
        box->setPlainText(text);
        SetReportLayout(box, mode);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

// Text2 as the securing run sees it. setText raises textChanged, whose
// handler runs before setText returns. The run reads back what it assigned
// and appends a character at a time: the cache keeps that from converting
// the whole text each time.
//
// Every assignment puts its text into the box and runs its change handler,
// but from the run's first assignment on the box shows nothing: laying out
// the text it shows would cost a pass over the whole password for every
// character appended. That first assignment empties the box, so the run's
// question finds it showing what it holds, as does the message of a run
// without password, which assigns nothing. The box lays its final text out
// once, when the slot goes.
class LineEditSlot final : public TextSlot {
public:
    explicit LineEditSlot(QLineEdit* box) : m_box(box) {}
    ~LineEditSlot() override {
        if (!m_hiding)
            return;
        FitFontToLength(m_box, m_box->text().size());
        m_box->setEchoMode(m_echo);
        m_box->setInputMethodHints(m_hints);
    }
    Q_DISABLE_COPY_MOVE(LineEditSlot)

    std::string Text() const override { return m_cache.ToCore(m_box->text()); }
    void SetText(const std::string& text) override {
        if (!m_hiding) {
            m_echo = m_box->echoMode();
            m_hints = m_box->inputMethodHints();
            m_box->setEchoMode(QLineEdit::NoEcho);
            m_hiding = true;
        }
        m_box->setText(m_cache.FromCore(text));
    }

private:
    QLineEdit* m_box;
    bool m_hiding = false;
    QLineEdit::EchoMode m_echo = QLineEdit::Normal;
    Qt::InputMethodHints m_hints;
    mutable CoreTextCache m_cache;
};

// The report box as the report sees it: plain text in, plain text out.
class ReportSlot final : public TextSlot {
public:
    explicit ReportSlot(const Secure* window, QTextEdit* box) : m_window(window), m_box(box) {}
    std::string Text() const override { return m_cache.ToCore(m_window->ReportPlainText()); }
    void SetText(const std::string& text) override { SetReport(m_box, m_cache.FromCore(text)); }

private:
    const Secure* m_window;
    QTextEdit* m_box;
    mutable CoreTextCache m_cache;
};

QRadioButton* MakeOption(QWidget* window, const char* name, const QString& caption, QRect place) {
    auto* option = new QRadioButton(caption, window);
    option->setObjectName(QString::fromLatin1(name));
    option->setGeometry(place);
    option->setPalette(OptionPalette()); // white text on red
    option->setBackgroundRole(QPalette::Window);
    option->setAutoFillBackground(true);
    return option;
}

} // namespace

Secure::Secure()
    : FormWindow(QStringLiteral("Tresmolin 2.0"), QSize(7335, 4500), QColor(192, 192, 192)),
      m_draw(&DrawNumber) {
    setObjectName(QStringLiteral("Secure"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));

    m_commandCopyReport = MakeButton(this, "CommandCopyReport", QStringLiteral("&Copy"),
                                     TwipsRect(6120, 1920, 1095, 285));
    m_optionBoth =
        MakeOption(this, "OptionBoth", QStringLiteral("Both"), TwipsRect(5280, 3000, 735, 255));
    m_optionRight =
        MakeOption(this, "OptionRight", QStringLiteral("Right"), TwipsRect(4320, 3000, 735, 255));
    m_optionLeft =
        MakeOption(this, "OptionLeft", QStringLiteral("Left"), TwipsRect(3360, 3000, 735, 255));
    // Command9 and Command8 lie below the client area: never seen, reached
    // only through Command1_Click.
    m_command9 =
        MakeButton(this, "Command9", QStringLiteral("Report"), TwipsRect(1920, 4560, 1215, 375));
    m_command8 =
        MakeButton(this, "Command8", QStringLiteral("Securing"), TwipsRect(600, 4560, 1215, 375));
    m_command7 =
        MakeButton(this, "Command7", QStringLiteral("&About"), TwipsRect(5520, 3600, 1695, 375));
    m_command3 = MakeButton(this, "Command3", QStringLiteral("&Ostrevan 2.0"),
                            TwipsRect(2280, 4080, 2415, 375));
    m_commandClearAll = MakeButton(this, "CommandClearAll", QStringLiteral("&Clear all text"),
                                   TwipsRect(1920, 3600, 1695, 375));
    m_command5 =
        MakeButton(this, "Command5", QStringLiteral("&Copy"), TwipsRect(6120, 1440, 1095, 285));
    m_command4 =
        MakeButton(this, "Command4", QStringLiteral("&Copy"), TwipsRect(6120, 960, 1095, 285));
    m_command2 =
        MakeButton(this, "Command2", QStringLiteral("&Exit"), TwipsRect(3720, 3600, 1695, 375));
    m_command1 =
        MakeButton(this, "Command1", QStringLiteral("&Secure"), TwipsRect(120, 3600, 1695, 375));

    m_text2 = MakeTextBox(this, "Text2", TwipsRect(1320, 1440, 4695, 285));
    m_text2->setReadOnly(true);
    m_text2->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    m_text1 = MakeTextBox(this, "Text1", TwipsRect(1320, 960, 4695, 285));
    // The password, its secured form and the report: copies the user takes
    // out of them are secrets, like those of the copy buttons.
    MarkCopiesSecret(m_text1);
    MarkCopiesSecret(m_text2);

    m_labelSelectSide =
        MakeLabel(this, "LabelSelectSide",
                  QStringLiteral("Select the side of the password you wish to secure:"),
                  TwipsRect(120, 3000, 3135, 375));

    m_richTextReport = new SecretTextEdit(this);
    m_richTextReport->setObjectName(QStringLiteral("RichTextReport"));
    m_richTextReport->setGeometry(TwipsRect(1320, 1920, 4695, 975));
    m_richTextReport->setAcceptRichText(false);
    m_richTextReport->setReadOnly(true);
    m_richTextReport->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    m_richTextReport->setTabChangesFocus(true);
    m_richTextReport->setWordWrapMode(ReportWrapMode(QString()));
    m_richTextReport->setFont(DesignFont(QStringLiteral("Arial"), 8.5));
    m_richTextReport->document()->setDefaultFont(DesignFont(QStringLiteral("Arial"), 8.5));

    m_labelReport = MakeLabel(this, "LabelReport", QStringLiteral("Intelligent Report:"),
                              TwipsRect(120, 1920, 1095, 375));
    m_labelCredit = MakeLabel(this, "LabelCredit", QStringLiteral("By: Quennith"),
                              TwipsRect(120, 4080, 1335, 255));
    m_label4 =
        MakeLabel(this, "Label4", QStringLiteral("By: Quennith"), TwipsRect(5760, 4080, 1335, 255));
    m_label3 = MakeLabel(this, "Label3",
                         QStringLiteral("When securing a password, Tresmolin 2.0 takes the "
                                        "password and adds random characters to both sides. A "
                                        "secure password contains at least a few mixed "
                                        "characters.  Tresmolin 2.0 can detect if your password "
                                        "has the form of a secure password or not."),
                         TwipsRect(120, 120, 7095, 735));
    m_labelSuggestion = MakeLabel(this, "LabelSuggestion", QStringLiteral("Suggestion:"),
                                  TwipsRect(120, 1440, 1455, 255));
    m_label1 =
        MakeLabel(this, "Label1", QStringLiteral("Your Password:"), TwipsRect(120, 960, 1455, 255));

    // Each box is named after the label beside it, for screen readers.
    m_label1->setBuddy(m_text1);
    m_labelSuggestion->setBuddy(m_text2);
    m_labelReport->setBuddy(m_richTextReport);
    // The three copy buttons share a caption: each is named after its box.
    m_command4->setAccessibleName(QStringLiteral("Copy your password"));
    m_command5->setAccessibleName(QStringLiteral("Copy suggestion"));
    m_commandCopyReport->setAccessibleName(QStringLiteral("Copy report"));
    // The side options answer the question in the label beside them.
    for (QRadioButton* option : {m_optionLeft, m_optionRight, m_optionBoth})
        option->setAccessibleDescription(m_labelSelectSide->text());

    // The hidden buttons are reached only from Command1_Click: no focus, and
    // left out of what assistive technology sees.
    m_command8->setFocusPolicy(Qt::NoFocus);
    m_command9->setFocusPolicy(Qt::NoFocus);

    // The options form one group that Tab enters at the selected button and
    // the arrow keys move through.
    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (QRadioButton* option : {m_optionLeft, m_optionRight, m_optionBoth})
        m_options->addButton(option);
    connect(m_options, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked)
            FollowSelectedOption();
    });
    m_optionBoth->setChecked(true);

    // The designed tab order without the hidden buttons; labels take no focus.
    SetTabOrder({m_text1, m_text2, m_command1, m_command2, m_command4, m_command5,
                 m_commandClearAll, m_command3, m_command7, m_richTextReport, m_optionLeft,
                 m_optionRight, m_optionBoth, m_commandCopyReport});

    ConnectClick(m_command1, &Secure::Command1_Click);
    ConnectClick(m_command2, &Secure::Command2_Click);
    ConnectClick(m_command3, &Secure::Command3_Click);
    ConnectClick(m_command4, &Secure::Command4_Click);
    ConnectClick(m_command5, &Secure::Command5_Click);
    ConnectClick(m_commandCopyReport, &Secure::CommandCopyReport_Click);
    ConnectClick(m_commandClearAll, &Secure::CommandClearAll_Click);
    ConnectClick(m_command7, &Secure::Command7_Click);
    ConnectClick(m_command8, &Secure::Command8_Click);
    ConnectClick(m_command9, &Secure::Command9_Click);
    connect(m_text1, &QLineEdit::textChanged, this, &Secure::Text1_Change);
    connect(m_text2, &QLineEdit::textChanged, this, &Secure::Text2_Change);
    connect(m_richTextReport, &QTextEdit::textChanged, this, &Secure::RichTextReport_Change);
}

void Secure::SetDrawOperation(DrawOperation draw) {
    m_draw = std::move(draw);
}

void Secure::Form_Load() {
    CentreOnScreen();
    ApplyReportRule();
    ApplyTextRules();
}

void Secure::ApplyTextRules() {
    const bool password = !m_text1->text().isEmpty();
    m_command4->setEnabled(password);
    m_command1->setEnabled(password);
    const bool secured = !m_text2->text().isEmpty();
    m_command5->setEnabled(secured);
    m_commandClearAll->setEnabled(password || secured);
}

void Secure::ApplyReportRule() {
    m_commandCopyReport->setEnabled(!m_richTextReport->document()->isEmpty());
}

void Secure::FollowSelectedOption() {
    // Only the selected option takes Tab; the others still take a click.
    for (QAbstractButton* option : m_options->buttons())
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

SideMode Secure::SelectedSide() const {
    if (m_optionLeft->isChecked())
        return SideMode::Left;
    if (m_optionRight->isChecked())
        return SideMode::Right;
    if (m_optionBoth->isChecked())
        return SideMode::Both;
    return SideMode::None;
}

QString Secure::ReportPlainText() const {
    // The raw text keeps every character as it was set (no-break spaces and
    // line separators included); only the breaks between paragraphs are
    // given back as the line feeds they were set from.
    QString text = m_richTextReport->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::string Secure::ReportText() const {
    return ToCoreText(ReportPlainText());
}

void Secure::Command1_Click() {
    Command8_Click();
    Command9_Click();
}

void Secure::Command2_Click() {
    Q_EMIT exitRequested();
}

void Secure::Command3_Click() {
    Q_EMIT switchRequested(WindowId::Generate);
}

void Secure::Command4_Click() {
    CopyToClipboard(m_text1->text(), ClipboardText::Secret);
}

void Secure::Command5_Click() {
    CopyToClipboard(m_text2->text(), ClipboardText::Secret);
}

void Secure::CommandCopyReport_Click() {
    CopyToClipboard(ReportPlainText(), ClipboardText::Secret);
}

void Secure::CommandClearAll_Click() {
    m_text1->setText(QString());
    m_text2->setText(QString());
    SetReport(m_richTextReport, QString());
}

void Secure::Command7_Click() {
    MessageBox(kAboutPrompt, MessageBoxButtons::kOkOnly, kAboutTitle);
}

void Secure::Command8_Click() {
    LineEditSlot secured(m_text2);
    const MessageBoxOperation messageBox = [this](const std::string& prompt, int buttons,
                                                  const std::string& title) {
        return MessageBox(prompt, buttons, title);
    };
    SecuringRun(ToCoreText(m_text1->text()), SelectedSide(), secured, messageBox, m_draw);
}

void Secure::Command9_Click() {
    ReportSlot report(this, m_richTextReport);
    SecurityReport(ToCoreText(m_text1->text()), ToCoreText(m_text2->text()), report);
}

void Secure::Text1_Change() {
    ApplyTextRules();
    FitFontToLength(m_text1, m_text1->text().size());
}

void Secure::Text2_Change() {
    ApplyTextRules();
}

void Secure::RichTextReport_Change() {
    ApplyReportRule();
}

} // namespace vaskerel
