// SPDX-License-Identifier: MIT

#include "gui/secure.h"

#include "core/securer/securingrun.h"
#include "core/securer/securityreport.h"
#include "core/textslot.h"
#include "gui/clipboard.h"
#include "gui/controls.h"
#include "gui/controltable.h"
#include "gui/coretext.h"
#include "gui/fonts.h"
#include "gui/twips.h"

#include <QButtonGroup>
#include <QFocusEvent>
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

// The suggestion box as the securing run sees it. setText raises
// textChanged, whose handler runs before setText returns. The run reads back
// what it assigned and appends a character at a time: the cache keeps that
// from converting the whole text each time.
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

// Moves a text box's caret to the start whenever the focus moves on from it
// to another control of its window, so that emptying the box later moves no
// caret. A message box or another window taking the focus leaves the caret
// where it is, for the user's return.
class CaretHomeOnLeaving final : public QObject {
public:
    explicit CaretHomeOnLeaving(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }
    Q_DISABLE_COPY_MOVE(CaretHomeOnLeaving)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                static_cast<QLineEdit*>(watched)->setCursorPosition(0);
        }
        return false;
    }
};

} // namespace

Secure::Secure()
    : FormWindow(QStringLiteral("Tresmolin 2.0"), QSize(7335, 4500), QColor(192, 192, 192)),
      m_draw(&DrawNumber) {
    setObjectName(QStringLiteral("Secure"));
    setFont(SansFont());

    // The side options answer the question in the label beside them.
    const char selectSide[] = "Select the side of the password you wish to secure:";

    using Row = ControlRow<Secure>;
    ControlTable<Secure>(this).Build({
        // Member, name, caption, place, tab position; then what else the row
        // sets. Labels name the box beside them for assistive technology; the
        // three copy buttons share a caption, so each is named after its box.
        Row(&Secure::m_commandCopyReport, "CommandCopyReport", "&Copy",
            TwipsRect(6120, 1920, 1095, 285), 22)
            .AccessibleName("Copy report")
            .On(&Secure::CommandCopyReport_Click),
        Row(&Secure::m_optionBoth, "OptionBoth", "Both", TwipsRect(5280, 3000, 735, 255), 21)
            .AccessibleDescription(selectSide),
        Row(&Secure::m_optionRight, "OptionRight", "Right", TwipsRect(4320, 3000, 735, 255), 20)
            .AccessibleDescription(selectSide),
        Row(&Secure::m_optionLeft, "OptionLeft", "Left", TwipsRect(3360, 3000, 735, 255), 19)
            .AccessibleDescription(selectSide),
        // The report run and the securing run lie below the client area: never
        // seen, never focused, reached only through CommandSecure_Click.
        Row(&Secure::m_commandReportRun, "Command9", "Report", TwipsRect(1920, 4560, 1215, 375), 16)
            .NoFocus()
            .On(&Secure::CommandReportRun_Click),
        Row(&Secure::m_commandSecuringRun, "Command8", "Securing", TwipsRect(600, 4560, 1215, 375),
            15)
            .NoFocus()
            .On(&Secure::CommandSecuringRun_Click),
        Row(&Secure::m_commandAbout, "Command7", "&About", TwipsRect(5520, 3600, 1695, 375), 12)
            .On(&Secure::CommandAbout_Click),
        Row(&Secure::m_commandOpenGenerate, "Command3", "&Ostrevan 2.0",
            TwipsRect(2280, 4080, 2415, 375), 10)
            .On(&Secure::CommandOpenGenerate_Click),
        Row(&Secure::m_commandClearAll, "CommandClearAll", "&Clear all text",
            TwipsRect(1920, 3600, 1695, 375), 8)
            .On(&Secure::CommandClearAll_Click),
        Row(&Secure::m_commandCopySuggestion, "Command5", "&Copy", TwipsRect(6120, 1440, 1095, 285),
            7)
            .AccessibleName("Copy suggestion")
            .On(&Secure::CommandCopySuggestion_Click),
        Row(&Secure::m_commandCopyPassword, "Command4", "&Copy", TwipsRect(6120, 960, 1095, 285), 6)
            .AccessibleName("Copy your password")
            .On(&Secure::CommandCopyPassword_Click),
        Row(&Secure::m_commandExit, "Command2", "&Exit", TwipsRect(3720, 3600, 1695, 375), 5)
            .On(&Secure::CommandExit_Click),
        Row(&Secure::m_commandSecure, "Command1", "&Secure", TwipsRect(120, 3600, 1695, 375), 4)
            .On(&Secure::CommandSecure_Click),
        // The password, its secured form and the report: copies the user
        // takes out of them are secrets, like those of the copy buttons.
        Row(&Secure::m_textSuggestion, "Text2", "", TwipsRect(1320, 1440, 4695, 285), 3)
            .ReadOnly()
            .SecretCopies()
            .Font(SansBoldFont)
            .On(&Secure::TextSuggestion_Change),
        Row(&Secure::m_textPassword, "Text1", "", TwipsRect(1320, 960, 4695, 285), 0)
            .SecretCopies()
            .On(&Secure::TextPassword_Change),
        Row(&Secure::m_labelSelectSide, "LabelSelectSide", selectSide,
            TwipsRect(120, 3000, 3135, 375), 18),
        Row(&Secure::m_richTextReport, "RichTextReport", "", TwipsRect(1320, 1920, 4695, 975), 17)
            .Font(ReportFont)
            .On(&Secure::RichTextReport_Change),
        Row(&Secure::m_labelReport, "LabelReport",
            "Intelligent Report:", TwipsRect(120, 1920, 1095, 375), 14)
            .Buddy("RichTextReport"),
        Row(&Secure::m_labelCredit, "LabelCredit", "By: Quennith", TwipsRect(120, 4080, 1335, 255),
            13),
        Row(&Secure::m_labelCreditRight, "Label4", "By: Quennith", TwipsRect(5760, 4080, 1335, 255),
            11),
        Row(&Secure::m_labelExplanation, "Label3",
            "When securing a password, Tresmolin 2.0 takes the password and adds random "
            "characters to both sides. A secure password contains at least a few mixed "
            "characters.  Tresmolin 2.0 can detect if your password has the form of a secure "
            "password or not.",
            TwipsRect(120, 120, 7095, 735), 9),
        Row(&Secure::m_labelSuggestion, "LabelSuggestion",
            "Suggestion:", TwipsRect(120, 1440, 1455, 255), 2)
            .Buddy("Text2"),
        Row(&Secure::m_labelPassword, "Label1", "Your Password:", TwipsRect(120, 960, 1455, 255), 1)
            .Buddy("Text1"),
    });
    m_richTextReport->setWordWrapMode(ReportWrapMode(QString()));
    // The explanation at the top describes the window to a screen reader.
    setAccessibleDescription(m_labelExplanation->text());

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
    MoveWithArrowKeys(m_options);

    // A screen reader may read a caret move in the password box only once
    // "&Clear all text" has given the box the focus, take it for the focus
    // arriving and then say nothing of the box (Orca does).
    new CaretHomeOnLeaving(m_textPassword);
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
    const bool password = !m_textPassword->text().isEmpty();
    m_commandCopyPassword->setEnabled(password);
    m_commandSecure->setEnabled(password);
    const bool secured = !m_textSuggestion->text().isEmpty();
    m_commandCopySuggestion->setEnabled(secured);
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

void Secure::CommandSecure_Click() {
    CommandSecuringRun_Click();
    CommandReportRun_Click();
    // After a No at the run's question the suggestion stays empty.
    Announce(m_textSuggestion->text().isEmpty() ? QStringLiteral("Password not secured")
                                                : QStringLiteral("Password secured"));
}

void Secure::CommandExit_Click() {
    Q_EMIT exitRequested();
}

void Secure::CommandOpenGenerate_Click() {
    Q_EMIT switchRequested(WindowId::Generate);
}

void Secure::CommandCopyPassword_Click() {
    Copied(CopyToClipboard(m_textPassword->text(), ClipboardText::Secret));
}

void Secure::CommandCopySuggestion_Click() {
    Copied(CopyToClipboard(m_textSuggestion->text(), ClipboardText::Secret));
}

void Secure::CommandCopyReport_Click() {
    Copied(CopyToClipboard(ReportPlainText(), ClipboardText::Secret));
}

void Secure::CommandClearAll_Click() {
    m_textPassword->setText(QString());
    m_textSuggestion->setText(QString());
    SetReport(m_richTextReport, QString());
    Announce(QStringLiteral("Cleared"));
}

QWidget* Secure::FocusAfterDisabling(QWidget* /*disabled*/) {
    return m_textPassword;
}

void Secure::CommandAbout_Click() {
    MessageBox(kAboutPrompt, MessageBoxButtons::OkOnly, kAboutTitle);
}

void Secure::CommandSecuringRun_Click() {
    LineEditSlot secured(m_textSuggestion);
    const MessageBoxOperation messageBox =
        [this](const std::string& prompt, MessageBoxButtons buttons, const std::string& title) {
            return MessageBox(prompt, buttons, title);
        };
    SecuringRun(ToCoreText(m_textPassword->text()), SelectedSide(), secured, messageBox, m_draw);
}

void Secure::CommandReportRun_Click() {
    ReportSlot report(this, m_richTextReport);
    SecurityReport(ToCoreText(m_textPassword->text()), ToCoreText(m_textSuggestion->text()),
                   report);
}

void Secure::TextPassword_Change() {
    ApplyTextRules();
    FitFontToLength(m_textPassword, m_textPassword->text().size());
}

void Secure::TextSuggestion_Change() {
    ApplyTextRules();
}

void Secure::RichTextReport_Change() {
    ApplyReportRule();
}

} // namespace vaskerel
