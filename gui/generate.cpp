// SPDX-License-Identifier: MIT

#include "gui/generate.h"

#include "core/conversions.h"
#include "core/generator/generationrun.h"
#include "gui/clipboard.h"
#include "gui/controltable.h"
#include "gui/fonts.h"
#include "gui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <string>

namespace vaskerel {

namespace {

// The shortest time between two frames of a run: one frame of a 60 Hz screen.
constexpr qint64 kFrameMilliseconds = 16;

// The counts the slider and the count box take: from 1 to the most
// characters a run makes, typed in as many digits as the highest has.
constexpr int kLowestCount = 1;
constexpr int kHighestCount = kMaxGenerationSteps;

constexpr int DigitsOf(int value) {
    return value < 10 ? 1 : 1 + DigitsOf(value / 10);
}
constexpr int kCountDigits = DigitsOf(kHighestCount);

const char kLettersMessage[] = "You can not input letters into this box.";
const char kLettersTitle[] = "Error Control";

const char kAboutTitle[] = "About Ostrevan";
const char kAboutMessage[] = "Ostrevan simplifies what other programmers \n"
                             "tend to complicate. It generates a random password set to the \n"
                             "number of characters you want. It supports upper case letters, \n"
                             "lower case letters, numbers, and symbols.\n"
                             "\n"
                             "Updates from 1.0:\n"
                             "- Smoother program run (not as slow as before)\n"
                             "- Smoother faded backgrounds (smaller pixels)\n"
                             "- Quicker password generation (speedy generator)\n"
                             "- Smoother and more accurate progress bar\n"
                             "- Shows progress of generator much better\n"
                             "- Support for upper case letters\n"
                             "- Support for 9999 max limit on characters to generate\n"
                             "- Error Control (Overflow Error, Internal Error)";

std::string CountTextOf(const QLineEdit* box) {
    return box->text().toStdString();
}

QString CountTextFor(int value) {
    return QString::fromStdString(DecimalText(value));
}

// The output box's font. A password is plain ASCII: it needs no shaping, and
// laying out a long one is much quicker without.
QFont OutputFont() {
    QFont font = SansBoldFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

// Writes a run's characters and steps into the window's state.
class Generate::RunObserver final : public GenerationObserver {
public:
    explicit RunObserver(Generate& window) : m_window(window) {}

    void OnCharacter(char c) override { m_window.AppendOutputCharacter(c); }
    void OnStep(int step) override { m_window.EndStep(step); }

private:
    Generate& m_window;
};

Generate::Generate()
    : FormWindow(QStringLiteral("Ostrevan 2.0"), QSize(7005, 2850), Qt::white),
      m_draw(&DrawNumber) {
    setObjectName(QStringLiteral("Generate"));

    using Row = ControlRow<Generate>;
    ControlTable<Generate>(this).Build({
        // Member, name, caption or initial text, place, tab position; then what
        // else the row sets. Labels name the box beside them for assistive
        // technology; the two copy buttons share a caption and the counter
        // shows a bare number, so they are named here.
        Row(&Generate::m_commandGenerate, "CommandGenerate", "&Generate Password",
            TwipsRect(120, 1920, 2175, 375), 0)
            .On(&Generate::CommandGenerate_Click),
        // Like "&Copy", every copy taken out of the box is a secret.
        Row(&Generate::m_textOutput, "TextOutput", "", TwipsRect(120, 360, 5535, 285), 1)
            .ReadOnly()
            .SecretCopies()
            .Font(OutputFont),
        Row(&Generate::m_commandClearText, "CommandClearText", "Clear &Text",
            TwipsRect(2400, 1920, 2175, 375), 2)
            .On(&Generate::CommandClearText_Click),
        Row(&Generate::m_labelCount, "LabelCount",
            "Number of Character to Generate:", TwipsRect(120, 720, 2760, 255), 3)
            .Font(SerifBoldFont)
            .Buddy("TextCount"),
        Row(&Generate::m_labelOutput, "LabelOutput",
            "Generated Password Output:", TwipsRect(120, 120, 2535, 255), 4)
            .Font(SerifBoldFont)
            .Buddy("TextOutput"),
        Row(&Generate::m_commandCopyOutput, "CommandCopyOutput", "&Copy",
            TwipsRect(5760, 360, 1095, 285), 5)
            .AccessibleName("Copy generated password")
            .On(&Generate::CommandCopyOutput_Click),
        Row(&Generate::m_commandCopyCount, "CommandCopyCount", "C&opy",
            TwipsRect(5760, 960, 1095, 285), 6)
            .AccessibleName("Copy number of characters")
            .On(&Generate::CommandCopyCount_Click),
        Row(&Generate::m_commandExit, "CommandExit", "&Exit", TwipsRect(4800, 2400, 2055, 375), 7)
            .On(&Generate::CommandExit_Click),
        Row(&Generate::m_commandAbout, "CommandAbout", "&About", TwipsRect(4680, 1920, 2175, 375),
            8)
            .On(&Generate::CommandAbout_Click),
        Row(&Generate::m_commandOpenSecure, "CommandOpenSecure", "&Tresmolin 2.0",
            TwipsRect(120, 2400, 2055, 375), 9)
            .On(&Generate::CommandOpenSecure_Click),
        Row(&Generate::m_labelCredit, "LabelCredit", "    By: Quennith",
            TwipsRect(2640, 2400, 1695, 255), 10),
        Row(&Generate::m_textCount, "TextCount", "1", TwipsRect(5160, 960, 495, 285), 11)
            .MaxLength(kCountDigits)
            .On(&Generate::TextCount_Change),
        Row(&Generate::m_progressGenerate, "ProgressGenerate", "", TwipsRect(120, 1440, 5535, 375),
            12)
            .Range(0, 100)
            .AccessibleName("Generation progress"),
        Row(&Generate::m_sliderCount, "SliderCount", "", TwipsRect(120, 960, 4935, 255), 13)
            .Range(kLowestCount, kHighestCount)
            .AccessibleName("Number of characters")
            .On(&Generate::SliderCount_Change),
        Row(&Generate::m_commandCounter, "CommandCounter", "", TwipsRect(5760, 1440, 1095, 375), 14)
            .AccessibleDescription("Characters generated"),
    });
    NameCounter();
    // The count box tells a screen reader the counts it takes.
    m_textCount->setAccessibleDescription(
        QStringLiteral("%1 to %2").arg(kLowestCount).arg(kHighestCount));
    // The credit's caption is indented with spaces.
    m_labelCredit->setAccessibleName(m_labelCredit->text().trimmed());
}

Generate::~Generate() = default;

QString Generate::CounterCaption() const {
    return m_counterStep > 0 ? CountTextFor(m_counterStep) : QString();
}

void Generate::NameCounter() {
    const QString caption = m_commandCounter->text();
    m_commandCounter->setAccessibleName(caption.isEmpty()
                                            ? QStringLiteral("Characters generated")
                                            : QStringLiteral("Characters generated: ") + caption);
}

void Generate::SetDrawOperation(DrawOperation draw) {
    m_draw = std::move(draw);
}

void Generate::Form_Load() {
    CentreOnScreen();
    m_textCount->setText(CountTextFor(m_sliderCount->value()));
    ApplyOutputRule();
    ApplyCountRule();
}

void Generate::ApplyOutputRule() {
    const bool hasText = !m_outputText.isEmpty();
    m_commandClearText->setEnabled(hasText);
    m_commandCopyOutput->setEnabled(hasText);
}

void Generate::ApplyCountRule() {
    const bool hasText = !m_textCount->text().isEmpty();
    m_commandGenerate->setEnabled(hasText);
    m_commandCopyCount->setEnabled(hasText);
}

void Generate::TextCount_Change() {
    if (!m_textCount->text().isEmpty()) {
        if (!IsNumeric(CountTextOf(m_textCount))) {
            // The offending text stays in the box while the message is shown.
            MessageBox(kLettersMessage, MessageBoxButtons::OkOnly, kLettersTitle);
            m_textCount->setText(QStringLiteral("1"));
        }
        if (m_textCount->text() == QLatin1String("0"))
            m_textCount->setText(QStringLiteral("1"));
    }
    ApplyCountRule();
    if (!m_textCount->text().isEmpty()) {
        // The slider keeps itself within 1 to 9999.
        m_sliderCount->setValue(RoundHalfEvenToInt32(NumericValue(CountTextOf(m_textCount))));
    }
}

void Generate::SliderCount_Change() {
    m_textCount->setText(CountTextFor(m_sliderCount->value()));
}

void Generate::TextOutput_Change() {
    ApplyOutputRule();
    Q_EMIT outputChanged();
}

void Generate::SetOutputText(const QString& text) {
    if (text == m_outputText)
        return; // an unchanged text raises no change
    m_outputText = text;
    m_outputShown = false;
    TextOutput_Change();
    Present(false);
}

void Generate::AppendOutputCharacter(char c) {
    m_outputText.append(QLatin1Char(c));
    m_outputShown = false;
    TextOutput_Change();
    // Only runs append; their frames are taken at the end of a step.
}

void Generate::EndStep(int step) {
    m_progressValue = step;
    m_progressShown = false;
    m_counterStep = step;
    m_counterShown = false;
    Present(false);
}

void Generate::CommandGenerate_Click() {
    m_commandGenerate->setEnabled(false);
    m_running = true;
    m_framesPresented = 0;
    m_frameClock.start();

    SetOutputText(QString());

    m_progressValue = 0;
    m_progressShown = false;

    const double count = NumericValue(CountTextOf(m_textCount));
    // The bar's maximum must stay above its minimum of 0; a count of 0 or
    // below makes no step, so the bar keeps its maximum and stays at 0.
    const float maximum = ClampedSingle(count); // the box takes "9e99"
    if (maximum > 0.0f)
        m_progressMaximum = maximum;

    RunObserver observer(*this);
    GenerationRun(count, observer, m_draw);

    Present(true);
    m_running = false;
    m_commandGenerate->setEnabled(true);
    // How many characters, never which.
    const auto made = m_outputText.size();
    Announce(made == 1 ? QStringLiteral("1 character generated")
                       : QStringLiteral("%1 characters generated").arg(made));
}

void Generate::CommandClearText_Click() {
    SetOutputText(QString());
    Announce(QStringLiteral("Cleared"));
}

void Generate::CommandCopyOutput_Click() {
    Copied(CopyToClipboard(m_outputText, ClipboardText::Secret));
}

void Generate::CommandCopyCount_Click() {
    Copied(CopyToClipboard(m_textCount->text(), ClipboardText::Plain));
}

QWidget* Generate::FocusAfterDisabling(QWidget* /*disabled*/) {
    if (m_commandGenerate->isEnabled())
        return m_commandGenerate;
    return m_textCount;
}

void Generate::CommandAbout_Click() {
    MessageBox(kAboutMessage, MessageBoxButtons::OkOnly, kAboutTitle);
}

void Generate::CommandOpenSecure_Click() {
    Q_EMIT switchRequested(WindowId::Secure);
}

void Generate::CommandExit_Click() {
    Q_EMIT exitRequested();
}

void Generate::Present(bool force) {
    if (m_running && !force && m_frameClock.elapsed() < kFrameMilliseconds)
        return;
    QRegion changed;
    if (!m_outputShown) {
        m_textOutput->setText(m_outputText);
        m_outputShown = true;
        changed += m_textOutput->geometry();
    }
    if (!m_progressShown) {
        // The bar would paint itself at once on every new value; it is
        // painted below with the rest of the frame instead.
        m_progressGenerate->setUpdatesEnabled(false);
        ShowProgress();
        m_progressGenerate->setUpdatesEnabled(true);
        m_progressShown = true;
        changed += m_progressGenerate->geometry();
    }
    if (!m_counterShown) {
        m_commandCounter->setText(CounterCaption());
        NameCounter();
        m_counterShown = true;
        changed += m_commandCounter->geometry();
    }
    if (!m_running)
        return; // the event loop paints the changes
    // The run keeps the event loop waiting: paint the frame now, in one
    // pass, with the buttons whose enabled state the run changes.
    changed += m_commandGenerate->geometry();
    changed += m_commandClearText->geometry();
    changed += m_commandCopyOutput->geometry();
    repaint(changed);
    ++m_framesPresented;
    m_frameClock.restart();
}

void Generate::ShowProgress() {
    const float maximum = m_progressMaximum;
    if (maximum == std::floor(maximum) && maximum < 2147483648.0f) {
        const int whole = static_cast<int>(maximum);
        m_progressGenerate->setRange(0, whole);
        m_progressGenerate->setValue(std::clamp(m_progressValue, 0, whole));
        return;
    }
    // A fractional or very large maximum: show the share of it that the
    // value has reached, so that 2 of 2.5 stays short of full.
    const double share = std::clamp(static_cast<double>(m_progressValue) / maximum, 0.0, 1.0);
    m_progressGenerate->setRange(0, kProgressParts);
    m_progressGenerate->setValue(static_cast<int>(std::floor(share * kProgressParts)));
}

} // namespace vaskerel
