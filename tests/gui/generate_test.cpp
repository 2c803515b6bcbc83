// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "core/generator/charactertable.h"
#include "core/generator/drawnumber.h"
#include "core/messagebox.h"
#include "gui/generate.h"
#include "support/controls.h"
#include "support/design.h"
#include "support/scripted_draw.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using vaskerel::testing::ScriptedDraw;
using vaskerel::testing::ScriptedMessageBox;

namespace vaskerel {

namespace {

// Drives the generator window by clicks, keys and text changes and checks its design, its count
// box and slider, its runs, its clipboard copies and its about box. Window opens the generator
// with message boxes that are recorded, and Run installs a scripted draw and clicks Generate, so
// the output of a run is known in advance. A run finishes inside that click, so results can be
// read on the next line, and what happens in between is observed from within the draw operation or
// from the outputChanged signal.
const QString kHint = QStringLiteral("x-kde-passwordManagerHint");

// A generator window as the suite opens it, with scripted message boxes.
struct Window {
    Generate window;
    ScriptedMessageBox messages;

    // The scripted operation goes in before the window opens, so that even a message raised while
    // opening is recorded and does not wait for someone to answer it.
    Window() {
        window.SetMessageBox(messages.Operation());
        OpenWindow(window);
    }

    template <typename T> T* Get(const char* name) { return testing::Control<T>(&window, name); }
    QPushButton* Button(const char* name) { return Get<QPushButton>(name); }
    QLineEdit* Count() { return Get<QLineEdit>("TextCount"); }
    QLineEdit* Output() { return Get<QLineEdit>("TextOutput"); }
    QSlider* Slider() { return Get<QSlider>("SliderCount"); }
    QProgressBar* Bar() { return Get<QProgressBar>("ProgressGenerate"); }

    // Replaces the count box's text as a paste over the whole text would.
    void SetCount(const QString& text) { Count()->setText(text); }

    // The click handler carries out the whole run before mouseClick returns, so a temporary script
    // passed as the argument lives long enough. The operation stays installed afterwards until
    // another one replaces it.
    void Run(const ScriptedDraw& draw) {
        window.SetDrawOperation(draw.Operation());
        QTest::mouseClick(Button("CommandGenerate"), Qt::LeftButton);
    }

    // Enabled flags of Generate, Clear Text, Copy (output) and Copy (count).
    QString Enabled() {
        // One digit for each name, in the order given, 1 for enabled. "1001" is the state with a
        // valid count and an empty output, "0111" a run that already has text, and "0000" an empty
        // count box with an empty output.
        return testing::EnabledFlags(&window, {"CommandGenerate", "CommandClearText",
                                               "CommandCopyOutput", "CommandCopyCount"});
    }
};

// The draws 1, 2, ... cycled over the table, and the text they give.
std::vector<DrawnNumber> CycledDraws(int count) {
    std::vector<DrawnNumber> draws;
    // The number goes from 1 to kHighestNumber and then starts again, while the second field
    // changes between 0 and 1 with each full pass: at i = kHighestNumber the draw is {1, 1}, and
    // at twice that it is {1, 0}.
    for (int i = 0; i < count; ++i)
        draws.push_back(DrawnNumber{i % kHighestNumber + 1, (i / kHighestNumber) % 2});
    return draws;
}

// Takes its characters from CharacterFor, so the expected text follows the table. The table itself
// is held to literal results in other tests, such as 68 to 72 giving "ABCDE".
QString TextOf(const std::vector<DrawnNumber>& draws) {
    QString text;
    for (const DrawnNumber& d : draws)
        text += QLatin1Char(CharacterFor(d));
    return text;
}

// The bar's share of full as shown on screen.
double BarShare(const QProgressBar* bar) {
    // The conversion to double comes before the division, since whole numbers would turn 4 out of
    // 5 into 0 instead of 0.8. The maximum must differ from the minimum.
    return double(bar->value() - bar->minimum()) / double(bar->maximum() - bar->minimum());
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    // An event filter sees each event before the widget does, so paints can be counted without
    // subclassing the bar.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        // The base class returns false, which lets the event go on to the widget. Returning true
        // after counting would swallow the paint and leave the bar undrawn.
        return QObject::eventFilter(watched, event);
    }

private:
    int m_paints = 0;
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Each test builds its own Window, so no count, output or bar position
// carries over. The clipboard belongs to the whole application, so the tests that read it put
// their own text there first.
class GenerateTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensInItsDesignedState() {
        Window w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Ostrevan 2.0"));
        // This size is in pixels, while the places below are in twips, 15 to a pixel at 96 dpi.
        // The rightmost edge, 5760 + 1095 twips, is then pixel 457, and the lowest, 2400 + 375, is
        // pixel 185, both inside the window.
        QCOMPARE(w.window.size(), QSize(467, 190));

        // The design: captions, places in twips, tab order and fonts.
        const testing::DesignedFont serifBold{QStringLiteral("Times New Roman"), 8.25, true};
        const testing::DesignedFont sansBold{QStringLiteral("MS Sans Serif"), 8.25, true};
        testing::ExpectDesign(
            &w.window,
            {
                {"CommandGenerate",
                 QStringLiteral("&Generate Password"),
                 {120, 1920, 2175, 375},
                 0},
                {"TextOutput", QString(), {120, 360, 5535, 285}, 1, sansBold},
                {"CommandClearText", QStringLiteral("Clear &Text"), {2400, 1920, 2175, 375}, 2},
                {"LabelCount",
                 QStringLiteral("Number of Character to Generate:"),
                 {120, 720, 2760, 255},
                 3,
                 serifBold},
                {"LabelOutput",
                 QStringLiteral("Generated Password Output:"),
                 {120, 120, 2535, 255},
                 4,
                 serifBold},
                {"CommandCopyOutput", QStringLiteral("&Copy"), {5760, 360, 1095, 285}, 5},
                {"CommandCopyCount", QStringLiteral("C&opy"), {5760, 960, 1095, 285}, 6},
                {"CommandExit", QStringLiteral("&Exit"), {4800, 2400, 2055, 375}, 7},
                {"CommandAbout", QStringLiteral("&About"), {4680, 1920, 2175, 375}, 8},
                {"CommandOpenSecure", QStringLiteral("&Tresmolin 2.0"), {120, 2400, 2055, 375}, 9},
                {"LabelCredit", QStringLiteral("    By: Quennith"), {2640, 2400, 1695, 255}, 10},
                {"TextCount", QStringLiteral("1"), {5160, 960, 495, 285}, 11},
                {"ProgressGenerate", QString(), {120, 1440, 5535, 375}, 12},
                {"SliderCount", QString(), {120, 960, 4935, 255}, 13},
                {"CommandCounter", QString(), {5760, 1440, 1095, 375}, 14},
            });
        // A failed check inside a helper returns only from that helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        int tabbable = 0;
        for (QWidget* control :
             w.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // In a dialog an auto-default button is pressed by Enter when it has the focus, so the
            // flag must be off on every button.
            if (auto* button = qobject_cast<QPushButton*>(control))
                QVERIFY(!button->autoDefault());
            // TabFocus is one bit that the strong and wheel policies contain as well, so it is
            // masked out instead of compared for equality.
            tabbable += control->focusPolicy() & Qt::TabFocus ? 1 : 0;
        }
        // The design lists 15 controls; without the three labels and the bar, 11 are left.
        QCOMPARE(tabbable, 11); // all but the bar and the labels

        for (const char* name : {"LabelCount", "LabelOutput", "LabelCredit"}) {
            auto* label = w.Get<QLabel>(name);
            QVERIFY(label->wordWrap());
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        }

        QLineEdit* output = w.Output();
        QVERIFY(output->isReadOnly());
        // QFont gives back the family that was asked for, not the one the system substitutes, so
        // this holds on machines without the font too.
        QCOMPARE(output->font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(output->font().bold());
        // Four characters are enough for 9999, but they also admit texts such as "1e99", which
        // countsOutsideTheRange deals with.
        QCOMPARE(w.Count()->maxLength(), 4);

        QSlider* slider = w.Slider();
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 9999);
        QCOMPARE(slider->value(), 1);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->tickInterval(), 1);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);

        QProgressBar* bar = w.Bar();
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!bar->isTextVisible());

        QCOMPARE(w.Enabled(), QStringLiteral("1001"));
        QVERIFY(w.messages.Shown().empty());
    }

    void lettersBringTheMessageAndLeaveOne_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offending");
        QTest::newRow("a letter alone") << "a"
                                        << "a";
        QTest::newRow("a letter after digits") << "12a"
                                               << "12a";
        // "1", "1." and "1.2" have to pass without a message. As 1.2 rounds to 1, where the slider
        // already stands, nothing is written back and the fraction survives until the second point
        // is typed.
        QTest::newRow("a second decimal point") << "1.2."
                                                << "1.2.";
        QTest::newRow("a sign alone") << "-"
                                      << "-";
    }
    void lettersBringTheMessageAndLeaveOne() {
        QFETCH(QString, typed);
        QFETCH(QString, offending);
        Window w;
        QStringList textsWhileShown;
        // Wraps the scripted box to read the count box at the moment the message is up: the
        // offending text must still be there, and is replaced by "1" only afterwards.
        w.window.SetMessageBox(
            [&](const std::string& prompt, MessageBoxButtons buttons, const std::string& title) {
                textsWhileShown << w.Count()->text();
                return w.messages.Operation()(prompt, buttons, title);
            });
        // The box opens with "1", so without this the keys would be added to it. Emptying raises
        // no message, which is why exactly one is expected below.
        w.Count()->clear();
        QTest::keyClicks(w.Count(), typed);

        QCOMPARE(w.messages.Shown().size(), std::size_t(1));
        const auto& shown = w.messages.Shown().front();
        QCOMPARE(shown.prompt, std::string("You can not input letters into this box."));
        QCOMPARE(shown.title, std::string("Error Control"));
        QCOMPARE(shown.buttons, MessageBoxButtons::OkOnly);
        QCOMPARE(textsWhileShown, QStringList{offending});
        QCOMPARE(w.Count()->text(), QStringLiteral("1"));
        QCOMPARE(w.Slider()->value(), 1);
        QCOMPARE(w.Enabled(), QStringLiteral("1001"));
    }

    void zeroTurnsIntoOneWithoutAMessage() {
        Window w;
        // Moves the slider away from 1 first; otherwise its value of 1 at the end would prove
        // nothing.
        w.Slider()->setValue(30);
        w.Count()->clear();
        QTest::keyClicks(w.Count(), QStringLiteral("0"));
        QCOMPARE(w.Count()->text(), QStringLiteral("1"));
        QCOMPARE(w.Slider()->value(), 1);
        QVERIFY(w.messages.Shown().empty());
    }

    void emptyingDisablesAndKeepsTheSlider() {
        Window w;
        w.Slider()->setValue(37);
        QCOMPARE(w.Count()->text(), QStringLiteral("37"));
        w.Count()->selectAll();
        QTest::keyClick(w.Count(), Qt::Key_Backspace);
        QCOMPARE(w.Count()->text(), QString());
        QCOMPARE(w.Enabled(), QStringLiteral("0000"));
        // An empty text holds no number to follow, so the slider keeps its last value until a
        // digit is typed.
        QCOMPARE(w.Slider()->value(), 37);

        QTest::keyClicks(w.Count(), QStringLiteral("5"));
        QCOMPARE(w.Enabled(), QStringLiteral("1001"));
        QCOMPARE(w.Slider()->value(), 5);
        QVERIFY(w.messages.Shown().empty());
    }

    void countBoxAndSliderFollowEachOther() {
        Window w;
        QSignalSpy moves(w.Slider(), &QSlider::valueChanged);
        w.Count()->clear();
        QTest::keyClicks(w.Count(), QStringLiteral("250"));
        QCOMPARE(w.Count()->text(), QStringLiteral("250"));
        QList<int> values;
        for (const auto& move : moves)
            values << move.at(0).toInt();
        // One move for each digit typed. Clearing the box moves nothing, and the number that the
        // slider's handler writes back does not set off a further move.
        QCOMPARE(values, (QList<int>{2, 25, 250}));

        w.Slider()->setValue(4000);
        QCOMPARE(w.Count()->text(), QStringLiteral("4000"));
        // Page Up adds the page step of 5 and Left takes away the single step of 1, so 4000
        // becomes 4005 and then 4004.
        QTest::keyClick(w.Slider(), Qt::Key_PageUp);
        QCOMPARE(w.Count()->text(), QStringLiteral("4005"));
        QTest::keyClick(w.Slider(), Qt::Key_Left);
        QCOMPARE(w.Count()->text(), QStringLiteral("4004"));

        // A fraction is rounded half to even; the slider's handler then
        // writes the whole number back, unless the slider did not move.
        w.SetCount(QStringLiteral("3.5"));
        QCOMPARE(w.Slider()->value(), 4);
        QCOMPARE(w.Count()->text(), QStringLiteral("4"));
        // Rounding half up would give 5 here, move the slider and replace the text with "5"; 3.5
        // alone could not tell the two rules apart, as both give 4.
        w.SetCount(QStringLiteral("4.5"));
        QCOMPARE(w.Slider()->value(), 4);
        QCOMPARE(w.Count()->text(), QStringLiteral("4.5"));
        QVERIFY(w.messages.Shown().empty());
    }

    void aFifthCharacterIsRefused() {
        Window w;
        w.Count()->clear();
        QTest::keyClicks(w.Count(), QStringLiteral("12345"));
        QCOMPARE(w.Count()->text(), QStringLiteral("1234"));

        w.Count()->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("98765"));
        w.Count()->paste();
        QCOMPARE(w.Count()->text(), QStringLiteral("9876"));
        QCOMPARE(w.Slider()->value(), 9876);
        // Puts the cursor at the end with nothing selected, so the second paste has no text to
        // replace and no room left, and must change nothing.
        w.Count()->end(false);
        w.Count()->paste();
        QCOMPARE(w.Count()->text(), QStringLiteral("9876"));
    }

    void runsFillTheBoxBarAndCounter_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("12") << 12;
        QTest::newRow("9999") << 9999;
    }
    void runsFillTheBoxBarAndCounter() {
        QFETCH(int, count);
        Window w;
        w.SetCount(QString::number(count));
        const std::vector<DrawnNumber> draws = CycledDraws(count);
        const QString expected = TextOf(draws);

        // Every draw but the first comes right after the previous step has
        // ended: what the handlers see then must be exact.
        ScriptedDraw script(draws);
        const DrawOperation scripted = script.Operation();
        int drawn = 0;
        int wrongStates = 0;
        w.window.SetDrawOperation([&] {
            // Holds the number of steps completed before this draw. On the third draw it is 2: the
            // output is the first two expected characters, the progress is 2, the caption is "2"
            // and the flags are "0111".
            const int ended = drawn++;
            const bool exact =
                w.window.OutputText() == expected.left(ended) &&
                w.window.ProgressValue() == ended &&
                w.window.CounterCaption() == (ended == 0 ? QString() : QString::number(ended)) &&
                w.Enabled() == (ended == 0 ? QStringLiteral("0001") : QStringLiteral("0111"));
            // Mismatches are counted and checked after the run, because QCOMPARE leaves with a
            // plain return, which a lambda that must return a draw cannot do.
            wrongStates += exact ? 0 : 1;
            return scripted();
        });
        int changes = 0;
        int wrongRules = 0;
        // The rule is tested at the moment of each signal: Clear Text and the output's Copy must
        // already agree with whether there is text when listeners are told of the change.
        connect(&w.window, &Generate::outputChanged, this, [&] {
            ++changes;
            const bool hasText = !w.window.OutputText().isEmpty();
            const bool rule = w.Button("CommandClearText")->isEnabled() == hasText &&
                              w.Button("CommandCopyOutput")->isEnabled() == hasText;
            wrongRules += rule ? 0 : 1;
        });

        QTest::mouseClick(w.Button("CommandGenerate"), Qt::LeftButton);

        QCOMPARE(script.Taken(), std::size_t(count));
        QCOMPARE(wrongStates, 0);
        QCOMPARE(changes, count); // one per character; the box started empty
        QCOMPARE(wrongRules, 0);
        QVERIFY(w.Output()->text() == expected);
        QCOMPARE(w.Bar()->maximum(), count);
        QCOMPARE(w.Bar()->value(), count);
        QCOMPARE(w.Button("CommandCounter")->text(), QString::number(count));
        QCOMPARE(w.Enabled(), QStringLiteral("1111"));
        QVERIFY(w.window.FramesPresented() >= 1);

        // The box stays a real text box to assistive technology.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w.Output());
        QVERIFY(accessible != nullptr && accessible->textInterface() != nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        QCOMPARE(text->characterCount(), count);
        QVERIFY(text->text(0, count) == expected);
        QVERIFY(accessible->state().readOnly);
    }

    void aNewRunReplacesALongerOne() {
        Window w;
        // The longer run comes first so that leftovers would show: text that was not emptied would
        // make 505 characters, and an old maximum would leave the bar at 5 of 500.
        w.SetCount(QStringLiteral("500"));
        w.Run(ScriptedDraw(CycledDraws(500)));
        QCOMPARE(w.Bar()->value(), 500);

        w.SetCount(QStringLiteral("5"));
        QSignalSpy changes(&w.window, &Generate::outputChanged);
        w.Run(ScriptedDraw::Numbers({68, 69, 70, 71, 72}));
        QCOMPARE(w.Output()->text(), QStringLiteral("ABCDE"));
        QCOMPARE(changes.count(), 6); // the emptying, then five characters
        QCOMPARE(w.Bar()->maximum(), 5);
        QCOMPARE(w.Bar()->value(), 5);
        QCOMPARE(w.Button("CommandCounter")->text(), QStringLiteral("5"));
        QCOMPARE(w.Enabled(), QStringLiteral("1111"));
    }

    // Counts the slider cannot take: the slider is clamped, a run makes at
    // most 9999 characters and none below 1, and the bar's maximum stays
    // above 0.
    void countsOutsideTheRange_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("share");     // of full, where the bar ends
        QTest::addColumn<QString>("previous"); // the count of the run before
        // Here and in the next two rows the count is below 1, so the run makes no step although
        // the slider is held at 1. Unlike a typed "0", these texts stay in the box.
        QTest::newRow("00") << "00" << 1 << 0 << 0.0 << "3";
        QTest::newRow("-5") << "-5" << 1 << 0 << 0.0 << "3";
        QTest::newRow("0.4") << "0.4" << 1 << 0 << 0.0 << "3";
        // The slider rounds 2.5 to the even 2, and the run makes two whole steps, but the bar
        // measures them against the count itself: 2 / 2.5 = 0.8.
        QTest::newRow("2.5") << "2.5" << 2 << 2 << 0.8 << "3";
        // The run stops at 9999 steps while full still means 10000, so the bar ends at 0.9999. For
        // 1e99 the same 9999 steps are too small a share to see.
        QTest::newRow("1e4") << "1e4" << 9999 << 9999 << 0.9999 << "3";
        QTest::newRow("1e99") << "1e99" << 9999 << 9999 << 0.0 << "3";
        QTest::newRow("9e99") << "9e99" << 9999 << 9999 << 0.0 << "3";
        // Both runs show the bar as a share: the second starts from empty.
        QTest::newRow("1e99 after 2.5") << "1e99" << 9999 << 9999 << 0.0 << "2.5";
    }
    void countsOutsideTheRange() {
        QFETCH(QString, count);
        QFETCH(int, slider);
        QFETCH(int, steps);
        QFETCH(double, share);
        QFETCH(QString, previous);
        Window w;
        // A previous run leaves the bar full, or nearly, and the box filled.
        // Its count is set twice: the slider follows the first and writes
        // its whole number back; the second then stays as it is.
        w.SetCount(previous);
        // With "2.5" the first call moves the slider from 1 to 2, which writes "2" into the box;
        // the second finds the slider at 2 already, so "2.5" stays.
        w.SetCount(previous);
        QCOMPARE(w.Count()->text(), previous);
        const ScriptedDraw before = ScriptedDraw::Numbers({1, 2, 3});
        w.Run(before);

        // With the slider already where the count puts it, the text stays.
        w.Slider()->setValue(slider);
        w.SetCount(count);
        QCOMPARE(w.Slider()->value(), slider);
        QCOMPARE(w.Count()->text(), count);
        ScriptedDraw script(CycledDraws(steps));
        w.Run(script);

        QCOMPARE(script.Taken(), std::size_t(steps));
        QCOMPARE(w.Output()->text().size(), steps);
        QVERIFY(w.window.ProgressMaximum() > 0.0f);
        QVERIFY(w.Bar()->maximum() > 0);
        QCOMPARE(w.Bar()->minimum(), 0);
        QCOMPARE(w.window.ProgressValue(), steps);
        QVERIFY2(qAbs(BarShare(w.Bar()) - share) < 1e-4,
                 qPrintable(QStringLiteral("the bar shows %1 of full").arg(BarShare(w.Bar()))));
        // A full bar differs from 0.9999 by no more than the tolerance above, so this separate
        // check is what shows that a capped run does not look complete.
        QVERIFY(steps == 0 || w.Bar()->value() < w.Bar()->maximum());
        // A run without steps leaves the caption of the previous run, whose length is the number
        // of draws it took. The output is emptied all the same, hence "1001" below.
        QCOMPARE(w.Button("CommandCounter")->text(),
                 QString::number(steps == 0 ? int(before.Taken()) : steps));
        QCOMPARE(w.Enabled(), steps == 0 ? QStringLiteral("1001") : QStringLiteral("1111"));
        QVERIFY(w.messages.Shown().empty());
    }

    void copiesPutExactlyTheirTextOnTheClipboard() {
        Window w;
        QClipboard* clipboard = QGuiApplication::clipboard();
        w.SetCount(QStringLiteral("12"));
        QTest::mouseClick(w.Button("CommandCopyCount"), Qt::LeftButton);
        QCOMPARE(clipboard->text(), QStringLiteral("12"));
        QVERIFY(!clipboard->mimeData()->hasFormat(kHint));

        w.SetCount(QStringLiteral("4"));
        w.Run(ScriptedDraw::Numbers({22, 31, 86, 1}));
        QTest::mouseClick(w.Button("CommandCopyOutput"), Qt::LeftButton);
        // The literal stands for four characters, as the doubled backslash is a single one. The
        // copy must be exact, with nothing escaped, trimmed or added.
        QVERIFY(clipboard->text() == QStringLiteral("'\\S~"));
        // KDE's clipboard manager leaves text marked "secret" out of its history. The password
        // carries the mark, while the count copied above must not.
        QCOMPARE(clipboard->mimeData()->data(kHint), QByteArray("secret"));
    }

    void clearTextKeepsTheBarAndCounter() {
        Window w;
        w.SetCount(QStringLiteral("7"));
        w.Run(ScriptedDraw(CycledDraws(7)));
        QTest::mouseClick(w.Button("CommandClearText"), Qt::LeftButton);
        QCOMPARE(w.Output()->text(), QString());
        QCOMPARE(w.Enabled(), QStringLiteral("1001"));
        // Clearing touches only the output: the bar, the counter and the count go on describing
        // the last run.
        QCOMPARE(w.Bar()->value(), 7);
        QCOMPARE(w.Bar()->maximum(), 7);
        QCOMPARE(w.Button("CommandCounter")->text(), QStringLiteral("7"));
        QCOMPARE(w.Count()->text(), QStringLiteral("7"));
    }

    // A slow run still shows its progress while it goes on, without
    // returning to the event loop.
    void aLongRunMovesOnScreen() {
        Window w;
        constexpr int kSteps = 40;
        w.SetCount(QString::number(kSteps));
        const DrawOperation scripted = ScriptedDraw(CycledDraws(kSteps)).Operation();
        // A window that is not yet exposed gets no paint events, so counting may begin only after
        // this.
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const PaintCounter barPaints(w.Bar());
        std::vector<int> shownLengths;
        std::vector<int> shownBar;
        std::vector<int> paintsSoFar;
        w.window.SetDrawOperation([&] {
            // Each sample is taken before its own character is added, so entry i can show at most
            // i characters. It may show fewer, as the box is brought up to date by frames.
            shownLengths.push_back(int(w.Output()->text().size()));
            shownBar.push_back(w.Bar()->value());
            paintsSoFar.push_back(barPaints.Paints());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return scripted();
        });
        // Paints that came between installing the counter and this point belong to the opening of
        // the window and are subtracted.
        const int paintsBefore = barPaints.Paints();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w.Button("CommandGenerate"), Qt::LeftButton);
        const qint64 elapsed = clock.elapsed();
        const int frames = w.window.FramesPresented();
        const int paints = barPaints.Paints() - paintsBefore;

        // At 5 ms a step the run lasts at least 200 ms: several frames, but
        // at most one every 16 ms and the final one, however slow the
        // machine; and the bar is painted once a frame, not on every step.
        QVERIFY(frames >= 4);
        // For a run of exactly 200 ms this allows 200 / 16 + 2 = 14 frames. The limit grows with
        // the measured time, so a slow machine does not fail it.
        QVERIFY2(frames <= elapsed / 16 + 2,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(elapsed)));
        QVERIFY2(
            paints <= frames + 2,
            qPrintable(QStringLiteral("%1 paints of the bar, %2 frames").arg(paints).arg(frames)));
        // The bar is painted on screen while the run goes on: between the
        // first draw and the last one, once a frame. Only the final frame
        // or two come after the last draw.
        const int paintsDuringRun = paintsSoFar.back() - paintsSoFar.front();
        QVERIFY2(paintsDuringRun >= 2 && paintsDuringRun >= w.window.FramesPresented() - 2,
                 qPrintable(QStringLiteral("%1 paints of the bar, %2 frames")
                                .arg(paintsDuringRun)
                                .arg(w.window.FramesPresented())));
        // At least one draw must have found the box partly filled. If the text appeared only at
        // the end, every sample would be 0.
        QVERIFY(std::any_of(shownLengths.begin(), shownLengths.end(),
                            [](int n) { return n > 0 && n < kSteps; }));
        QVERIFY(std::any_of(shownBar.begin(), shownBar.end(),
                            [](int v) { return v > 0 && v < kSteps; }));
        for (std::size_t i = 1; i < shownLengths.size(); ++i) {
            QVERIFY(shownLengths[i] >= shownLengths[i - 1]);
            QVERIFY(std::size_t(shownLengths[i]) <= i);
        }
        QCOMPARE(w.Output()->text().size(), kSteps);
    }

    void aboutShowsItsFourteenLines() {
        Window w;
        QTest::mouseClick(w.Button("CommandAbout"), Qt::LeftButton);
        // The trailing spaces of the first three lines and the empty fifth line are part of the
        // expected text.
        const QStringList expected = {
            QStringLiteral("Ostrevan simplifies what other programmers "),
            QStringLiteral("tend to complicate. It generates a random password set to the "),
            QStringLiteral("number of characters you want. It supports upper case letters, "),
            QStringLiteral("lower case letters, numbers, and symbols."),
            QStringLiteral(""),
            QStringLiteral("Updates from 1.0:"),
            QStringLiteral("- Smoother program run (not as slow as before)"),
            QStringLiteral("- Smoother faded backgrounds (smaller pixels)"),
            QStringLiteral("- Quicker password generation (speedy generator)"),
            QStringLiteral("- Smoother and more accurate progress bar"),
            QStringLiteral("- Shows progress of generator much better"),
            QStringLiteral("- Support for upper case letters"),
            QStringLiteral("- Support for 9999 max limit on characters to generate"),
            QStringLiteral("- Error Control (Overflow Error, Internal Error)"),
        };
        testing::VerifyAboutBox(w.messages.Shown(), "About Ostrevan", expected);
    }
};

} // namespace vaskerel

// The class is named with its namespace because this line stands outside it. The .moc file
// included below holds the meta-object code that Q_OBJECT in a source file needs, and must follow
// the class.
VASKEREL_WINDOW_TEST_MAIN(vaskerel::GenerateTest)
#include "generate_test.moc"
