// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "core/centring.h"
#include "core/messagebox.h"
#include "gui/begin.h"
#include "gui/clipboard.h"
#include "gui/generate.h"
#include "gui/messageboxdialog.h"
#include "gui/secure.h"
#include "gui/twips.h"
#include "support/controls.h"
#include "support/design.h"
#include "support/scripted_draw.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <vector>

namespace vaskerel {

using testing::Control;
using testing::ScriptedMessageBox;

namespace {

// Deletes the windows that switching handed to deleteLater.
void FlushDeletes() {
    // Naming the event type is what runs the deletions here; ordinary event processing leaves a
    // deferred delete pending until control returns to the event loop it was posted from, which
    // does not happen inside a test function. The null receiver covers the pending deletions of
    // every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts only top-level widgets that are showing, so a window that is hidden but not yet deleted
// does not count. Tests that must notice such a leftover look at the size of topLevelWidgets()
// instead.
int VisibleWindows() {
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        visible += w->isVisible() ? 1 : 0;
    return visible;
}

// A property of a control of a window as it opens.
struct Designed {
    // Object name and property name are plain pointers that own nothing; the rows pass string
    // literals. The same struct serves both ways: as a value to set before the run and as a value
    // expected when a window opens.
    const char* control;
    const char* property;
    QVariant value;
};

// A tool window used, left for the other tool window and reopened from there.
struct Reopening {
    WindowId window;
    // Used as a user would: texts typed, an option chosen, a run made with
    // the draws A, B, C, and the box that then holds the run's text.
    std::vector<Designed> typed;
    // Object name of the button clicked to start the run, after the typed values are in place.
    const char* run;
    const char* result;
    // Exact text expected after the run. In the securer row it is "typedABC", because OptionRight
    // puts the drawn letters after the typed text.
    QString resultText;
    const char* away; // the button that opens the other tool
    WindowId other;
    const char* back; // the other tool's button that opens this one again
    // Checked twice, on the first opening and on the reopened window, so a row must describe the
    // untouched state and nothing that typing or running produces.
    std::vector<Designed> designed;
    const char* focused; // the control that has the focus
};

} // namespace

} // namespace vaskerel

// Lets a whole Reopening travel through a test data column. The macro has to stand at global scope
// after the complete type, which is why the namespace is closed above and opened again below.
Q_DECLARE_METATYPE(vaskerel::Reopening)

namespace vaskerel {

// Drives the suite's windows through real clicks and reads back what the user would see. QtTest
// runs each private slot as a test, feeding it the rows of the slot with the same name plus _data.
// The window tests each build their own Suite on the stack, so nothing carries over from one to
// the next except process-wide state such as the clipboard.
class ShellTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and after each data row, when the local Suite has
    // already been destroyed. Pending deletions go first, then a window still showing fails the
    // test that left it behind.
    void cleanup() {
        FlushDeletes();
        QCOMPARE(VisibleWindows(), 0);
    }

    void startsOnTheMenuWithItsDesign() {
        Suite suite;
        suite.Start();
        FormWindow* begin = suite.CurrentWindow();
        // QVERIFY returns from the test on failure, so the lines below never dereference a null
        // window.
        QVERIFY(begin != nullptr);
        QCOMPARE(begin->objectName(), QStringLiteral("Begin"));
        QCOMPARE(begin->windowTitle(), QStringLiteral("Vaskerel 1.0"));
        QCOMPARE(begin->size(), QSize(260, 105));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(begin->minimumSize(), begin->maximumSize());
        QVERIFY(!(begin->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(begin->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(begin->windowFlags() & Qt::WindowCloseButtonHint);
        const QList<QSize> iconSizes = begin->windowIcon().availableSizes();
        for (int side : {16, 32, 48, 128, 256})
            QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QVERIFY(QTest::qWaitForWindowExposed(begin));

        testing::ExpectDesign(
            begin,
            {
                {"CommandOpenGenerate", QStringLiteral("&Ostrevan 2.0"), {120, 120, 3615, 375}, 0},
                {"CommandOpenSecure", QStringLiteral("&Tresmolin 2.0"), {120, 600, 3615, 375}, 1},
                {"CommandExit", QStringLiteral("&Exit Vaskerel 1.0"), {120, 1080, 3615, 375}, 2},
            });
        // A failed check inside ExpectDesign returns only from that helper, so the test has to ask
        // whether it failed and stop by itself.
        if (QTest::currentTestFailed())
            return;
        for (const char* name : {"CommandOpenGenerate", "CommandOpenSecure", "CommandExit"}) {
            QPushButton* button = Control<QPushButton>(begin, name);
            QVERIFY(button->isEnabled());
            QVERIFY(!button->isDefault());
        }
        // Focus arrives with window activation, which can come some time after exposure, so this
        // polls instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(),
                     Control<QPushButton>(begin, "CommandOpenGenerate"));
        QCOMPARE(VisibleWindows(), 1);
    }

    void centresTheOuterFrameOnTheScreen() {
        Suite suite;
        suite.Start();
        FormWindow* begin = suite.CurrentWindow();
        // The frame is added when the window is shown, so frameGeometry() is read only after
        // exposure; earlier it could equal the client area and shift the expected position.
        QVERIFY(QTest::qWaitForWindowExposed(begin));
        const QRect screen = begin->screen()->geometry();
        const QRect frame = begin->frameGeometry();
        // The expected position is worked out in twips and converted back to pixels, so the
        // rounding of both conversions is part of it. CentredPosition receives sizes only, hence
        // the screen's own top left is added below for screens that do not start at 0,0.
        const WindowPosition expected =
            CentredPosition(PixelsToTwips(screen.width()), PixelsToTwips(screen.height()),
                            PixelsToTwips(frame.width()), PixelsToTwips(frame.height()));
        QCOMPARE(frame.topLeft(), screen.topLeft() + QPoint(TwipsToPixels(expected.left),
                                                            TwipsToPixels(expected.top)));
    }

    void paintsTheBandedBackdrop() {
        Suite suite;
        suite.Start();
        // The grabbed image is measured in device pixels, so the sizes and coordinates here hold
        // at a scale factor of 1.
        const QImage image = suite.CurrentWindow()->grab().toImage();
        QCOMPARE(image.size(), QSize(260, 105));
        const int x = 255; // right of the buttons
        // Rows 0 to 54 share full blue. The remaining 50 rows, 55 to 104, go from 250 down to 0:
        // 49 steps of about 5.1 each, so the values between are checked for falling strictly
        // rather than for exact numbers.
        for (int y = 0; y <= 54; ++y)
            QCOMPARE(image.pixelColor(x, y), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, 55), QColor(255, 55, 250));
        QCOMPARE(image.pixelColor(x, 104), QColor(255, 55, 0));
        // Stops before 104 because each pass also reads row y + 1; the last pair compared is 103
        // and 104.
        for (int y = 55; y < 104; ++y) // blue falls row by row
            QVERIFY(image.pixelColor(x, y + 1).blue() < image.pixelColor(x, y).blue());
        QCOMPARE(image.pixelColor(0, 104), QColor(255, 55, 0)); // bands reach the left edge
    }

    void toolWindowsOpenWithTheirDesign_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("generator") << "CommandOpenGenerate"
                                   << "Generate"
                                   << "Ostrevan 2.0" << QSize(467, 190);
        QTest::newRow("securer") << "CommandOpenSecure"
                                 << "Secure"
                                 << "Tresmolin 2.0" << QSize(489, 300);
    }
    void toolWindowsOpenWithTheirDesign() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        Suite suite;
        suite.Start();
        // A QPointer turns null when its window is destroyed, which lets the test tell hidden from
        // deleted.
        QPointer<FormWindow> begin = suite.CurrentWindow();
        QTest::mouseClick(Control<QPushButton>(begin, button.toLatin1().constData()),
                          Qt::LeftButton);
        FormWindow* tool = suite.CurrentWindow();
        QVERIFY(tool != begin);
        QCOMPARE(tool->objectName(), name);
        QCOMPARE(tool->windowTitle(), caption);
        QCOMPARE(tool->size(), client);
        QCOMPARE(tool->minimumSize(), tool->maximumSize());
        QVERIFY(tool->isVisible());
        // Right after the click the old window is hidden but still alive, since its own button's
        // click was being handled during the switch. It disappears only with the flush below, so
        // this check must come first.
        QVERIFY(!begin->isVisible());
        FlushDeletes();
        QVERIFY(begin.isNull());
        QCOMPARE(VisibleWindows(), 1);

        const QImage image = tool->grab().toImage();
        QCOMPARE(image.size(), client);
        // Samples the rightmost column at the top and bottom rows: the fade spans the window's
        // height, so both tool sizes start at blue 255 and end at 0.
        const int x = client.width() - 1;
        QCOMPARE(image.pixelColor(x, 0), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, client.height() - 1), QColor(255, 55, 0));
    }

    void switchingManyTimesKeepsOneWindow() {
        Suite suite;
        suite.Start();
        for (int i = 1; i <= 300; ++i) {
            // Odd passes open Generate and even ones Secure, so pass 300 ends on Secure.
            suite.SwitchTo(i % 2 ? WindowId::Generate : WindowId::Secure);
            FlushDeletes();
        }
        QCOMPARE(suite.CurrentWindow()->objectName(), QStringLiteral("Secure"));
        // Hidden windows count here too, so one that was switched away from but never deleted
        // would show up.
        QCOMPARE(QApplication::topLevelWidgets().size(), 1);
        QCOMPARE(VisibleWindows(), 1);
    }

    // Every way out of every window: its exit button or its close box.
    void everyWayOutEndsTheProgram_data() {
        // Counting from 0, even passes open Generate and odd ones Secure: 3 switches end on
        // Generate, 2 on Secure, and 0 stays on the menu.
        QTest::addColumn<int>("switches"); // Generate, Secure, Generate, ...
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button"); // none: the close box
        QTest::newRow("menu, exit button") << 0 << "Begin"
                                           << "CommandExit";
        QTest::newRow("generator, exit button") << 3 << "Generate"
                                                << "CommandExit";
        QTest::newRow("securer, exit button") << 2 << "Secure"
                                              << "Command2";
        QTest::newRow("menu, close box") << 0 << "Begin" << QString();
        QTest::newRow("generator, close box") << 3 << "Generate" << QString();
        QTest::newRow("securer, close box") << 2 << "Secure" << QString();
    }
    void everyWayOutEndsTheProgram() {
        QFETCH(int, switches);
        QFETCH(QString, name);
        QFETCH(QString, button);
        Suite suite;
        QSignalSpy ended(&suite, &Suite::ended);
        suite.Start();
        for (int i = 0; i < switches; ++i)
            suite.SwitchTo(i % 2 ? WindowId::Secure : WindowId::Generate);
        FormWindow* window = suite.CurrentWindow();
        QCOMPARE(window->objectName(), name);
        // Attached after the switching, so these record only what the way out itself causes.
        QSignalSpy exits(window, &FormWindow::exitRequested);
        QSignalSpy switched(window, &FormWindow::switchRequested);
        if (button.isEmpty())
            QVERIFY(window->close());
        else
            QTest::mouseClick(Control<QPushButton>(window, button.toLatin1().constData()),
                              Qt::LeftButton);
        // An exit button emits exitRequested once and the close box does not emit it at all, yet
        // both must end the suite exactly once with the argument 0. The spies keep their records,
        // so the window itself need not be touched again.
        QCOMPARE(exits.count(), button.isEmpty() ? 0 : 1);
        QCOMPARE(switched.count(), 0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(suite.CurrentWindow() == nullptr);
        QCOMPARE(VisibleWindows(), 0);
    }

    // A tool window opened again starts as designed, whatever was left in
    // the one before it.
    void aReopenedToolWindowStartsAfresh_data() {
        QTest::addColumn<Reopening>("reopening");
        // TextCount is set to 3 to match the three scripted draws, which gives the expected "ABC".
        QTest::newRow("generator") << Reopening{WindowId::Generate,
                                                {{"TextCount", "text", QStringLiteral("3")}},
                                                "CommandGenerate",
                                                "TextOutput",
                                                QStringLiteral("ABC"),
                                                "CommandOpenSecure",
                                                WindowId::Secure,
                                                "Command3",
                                                {{"TextCount", "text", QStringLiteral("1")},
                                                 {"SliderCount", "value", 1},
                                                 {"TextOutput", "text", QString()},
                                                 {"ProgressGenerate", "value", 0},
                                                 {"ProgressGenerate", "maximum", 100},
                                                 {"CommandCounter", "text", QString()},
                                                 {"CommandCopyOutput", "enabled", false}},
                                                "CommandGenerate"};
        // Command1 is disabled in the designed state, so the text has to be set before the run: a
        // click on a disabled button does nothing.
        QTest::newRow("securer") << Reopening{
            WindowId::Secure,
            {{"Text1", "text", QStringLiteral("typed")}, {"OptionRight", "checked", true}},
            "Command1",
            "Text2",
            QStringLiteral("typedABC"),
            "Command3",
            WindowId::Generate,
            "CommandOpenSecure",
            {{"Text1", "text", QString()},
             {"Text2", "text", QString()},
             {"RichTextReport", "plainText", QString()},
             {"OptionBoth", "checked", true},
             {"Command1", "enabled", false},
             {"Command4", "enabled", false},
             {"Command5", "enabled", false},
             {"CommandClearAll", "enabled", false},
             {"CommandCopyReport", "enabled", false}},
            "Text1"};
    }
    // Opens the window, checks its design, uses it, leaves by its own button, comes back by the
    // other tool's button and checks the same design again. Both switches go through clicks, so
    // the buttons are tested along with the fresh state.
    void aReopenedToolWindowStartsAfresh() {
        QFETCH(Reopening, reopening);
        const auto expectDesigned = [&reopening](const FormWindow* window) {
            for (const Designed& d : reopening.designed)
                QVERIFY2(Control(window, d.control)->property(d.property) == d.value,
                         qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(d.control),
                                                                QLatin1String(d.property))));
            QTRY_COMPARE(QApplication::focusWidget(), Control(window, reopening.focused));
            QCOMPARE(window->focusWidget(), Control(window, reopening.focused));
        };
        // Declared before the suite and therefore destroyed after it. The empty list at the end
        // shows that the whole journey raised no message through it.
        ScriptedMessageBox messages;
        Suite suite;
        suite.SetMessageBox(messages.Operation());
        suite.Start();
        suite.SwitchTo(reopening.window);
        FormWindow* first = suite.CurrentWindow();
        // Copied now because the first window is deleted before the name is compared with that of
        // the reopened one.
        const QString name = first->objectName();
        expectDesigned(first);
        const DrawOperation draws = testing::ScriptedDraw::Numbers({68, 69, 70}).Operation();
        // The cast gives null for the other kind of window, so only the branch that fits the row
        // applies the draws.
        if (auto* generate = qobject_cast<Generate*>(first))
            generate->SetDrawOperation(draws);
        if (auto* secure = qobject_cast<Secure*>(first))
            secure->SetDrawOperation(draws);
        // setProperty returns true only for a property the class declares; a misspelt name would
        // add a dynamic property and return false, failing here.
        for (const Designed& t : reopening.typed)
            QVERIFY(Control(first, t.control)->setProperty(t.property, t.value));
        QTest::mouseClick(Control<QPushButton>(first, reopening.run), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(first, reopening.result)->text(), reopening.resultText);

        QSignalSpy switched(first, &FormWindow::switchRequested);
        QSignalSpy exits(first, &FormWindow::exitRequested);
        QTest::mouseClick(Control<QPushButton>(first, reopening.away), Qt::LeftButton);
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.at(0).at(0).value<WindowId>(), reopening.other);
        QCOMPARE(exits.count(), 0);
        FormWindow* other = suite.CurrentWindow();
        QVERIFY(other != first);
        // From here on the first window's pointer must not be dereferenced. The reopened window
        // may even get the same address, so it is compared with the other tool, which is still
        // alive.
        FlushDeletes();

        QTest::mouseClick(Control<QPushButton>(other, reopening.back), Qt::LeftButton);
        FormWindow* again = suite.CurrentWindow();
        QVERIFY(again != other);
        QCOMPARE(again->objectName(), name);
        expectDesigned(again);
        QVERIFY(messages.Shown().empty());
    }

    void clipboardCopyReplacesEverything() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // An image goes in first, so that the later check for no image proves the copy replaced
        // it.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        QVERIFY(clipboard->mimeData()->hasImage());

        QVERIFY(CopyToClipboard(QStringLiteral("abc"), ClipboardText::Plain));
        QCOMPARE(clipboard->text(), QStringLiteral("abc"));
        QVERIFY(!clipboard->mimeData()->hasImage());
        QVERIFY(!clipboard->mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));

        // Copied over the plain text, so the hint has to come from this call. Clipboard managers
        // that honour this format keep the text out of their history.
        QVERIFY(CopyToClipboard(QStringLiteral("p@ss"), ClipboardText::Secret));
        QCOMPARE(clipboard->text(), QStringLiteral("p@ss"));
        QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
    }

    // The real message box, driven by a timer so the test never waits on it.
    void realMessageBoxShowsTheButtonsItsValueNames_data() {
        QTest::addColumn<MessageBoxButtons>("buttons");
        QTest::addColumn<QString>("press"); // the default button, "No" or "Escape"
        QTest::addColumn<MessageBoxAnswer>("answer");
        QTest::newRow("ok") << MessageBoxButtons::OkOnly << QString() << MessageBoxAnswer::Ok;
        QTest::newRow("yes") << MessageBoxButtons::YesNoQuestion << QString()
                             << MessageBoxAnswer::Yes;
        QTest::newRow("no") << MessageBoxButtons::YesNoQuestion << QStringLiteral("No")
                            << MessageBoxAnswer::No;
        // Reaches No without clicking it, through the box's escape button, whereas the row above
        // presses the No button itself.
        QTest::newRow("escape") << MessageBoxButtons::YesNoQuestion << QStringLiteral("Escape")
                                << MessageBoxAnswer::No;
    }
    void realMessageBoxShowsTheButtonsItsValueNames() {
        QFETCH(MessageBoxButtons, buttons);
        QFETCH(QString, press);
        QFETCH(MessageBoxAnswer, answer);
        QString seenTitle;
        QString seenText;
        // The starting values match neither case below, so a callback that never ran cannot pass
        // for a correct box.
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        QList<QMessageBox::StandardButton> seenButtons;
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        QMessageBox::StandardButton seenEscape = QMessageBox::NoButton;
        // Must be armed before ShowMessageBox, which blocks until the box is answered; the timer
        // then fires in the box's own event loop. What it sees is stored in the locals and
        // compared after the call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seenButtons.append(box->standardButton(b));
            seenDefault = box->standardButton(box->defaultButton());
            // The button that Escape and the close box press, as the box names
            // it; Qt's own guess is not relied on.
            seenEscape = box->standardButton(box->escapeButton());
            // An empty press clicks the default button, Ok or Yes depending on the row; the only
            // other value, "No", clicks No.
            if (press == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(press.isEmpty() ? seenDefault : QMessageBox::No),
                                  Qt::LeftButton);
        });
        const MessageBoxAnswer got =
            ShowMessageBox(nullptr, "line one\nline two", buttons, "Title");
        QCOMPARE(got, answer);
        QCOMPARE(seenTitle, QStringLiteral("Title"));
        QCOMPARE(seenText, QStringLiteral("line one\nline two"));
        if (buttons == MessageBoxButtons::OkOnly) {
            QCOMPARE(seenIcon, QMessageBox::NoIcon);
            QCOMPARE(seenButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
            QCOMPARE(seenDefault, QMessageBox::Ok);
            // With a single button, Escape and the close box give the same answer as Ok.
            QCOMPARE(seenEscape, QMessageBox::Ok);
        } else {
            QCOMPARE(seenIcon, QMessageBox::Question);
            // Checked by count and membership, so the order of the two buttons is left open.
            QCOMPARE(seenButtons.size(), 2);
            QVERIFY(seenButtons.contains(QMessageBox::Yes));
            QVERIFY(seenButtons.contains(QMessageBox::No));
            QCOMPARE(seenDefault, QMessageBox::Yes);
            QCOMPARE(seenEscape, QMessageBox::No);
        }
    }
};

} // namespace vaskerel

// Stands outside the namespace, hence the qualified class name. The moc include has to follow the
// class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
VASKEREL_WINDOW_TEST_MAIN(vaskerel::ShellTest)
#include "shell_test.moc"
