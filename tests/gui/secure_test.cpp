// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "gui/secure.h"
#include "support/controls.h"
#include "support/design.h"
#include "support/expected_report.h"
#include "support/scripted_draw.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vaskerel {

using testing::ScriptedDraw;
using testing::ScriptedMessageBox;

namespace {

// Drives a Secure window through key presses, mouse clicks and direct calls of its handlers, then
// compares the boxes, button flags, clipboard and message boxes with fixed expectations. Each test
// builds its own Fixture, which scripts the random draws and the message box answers, so a run
// gives a known suggestion. Expected reports are assembled from three shared text pieces with the
// password and the suggestion set between them, so a test states only those two. The clipboard
// belongs to the application and outlives a Fixture, so a test that reads it first puts its own
// content there.
QString PlainReport(const QString& password, const QString& secured) {
    return QString::fromUtf8(testing::kReportBeforePassword) + password +
           QString::fromUtf8(testing::kReportBeforeSuggestion) + secured +
           QString::fromUtf8(testing::kReportEnd);
}

// The whole report, not a part of it, when the password already has the secure form and the
// suggestion box is empty. It quotes neither text, so PlainReport cannot build it.
const QString kPraise = QStringLiteral("Good job on keeping your password secure.");

// Enabled flags of the five buttons that follow the boxes, in the order
// "&Secure", "&Copy" (password), "&Copy" (suggestion), "&Clear all text",
// "&Copy" (report).
const QString kAllDisabled = QStringLiteral("00000");
// Each digit is one button: "11010" means that "&Secure", the password's "&Copy" and "&Clear all
// text" are enabled while the other two copy buttons are not.
const QString kAllEnabled = QStringLiteral("11111");

// A window opened as the suite opens it, with scripted draws and message box.
struct Fixture {
    // The numbers are handed out in list order, three for each side that is secured: a run with
    // both sides needs six, a run with one side needs three. A test that expects no draw or no
    // question leaves the matching list empty.
    explicit Fixture(std::vector<int> draws = {}, std::deque<MessageBoxAnswer> answers = {})
        : draw(ScriptedDraw::Numbers(draws)), box(std::move(answers)) {
        // Both scripted operations go in before the window opens, so nothing that happens from
        // opening onwards meets a real draw or a real message box.
        window.SetDrawOperation(draw.Operation());
        window.SetMessageBox(box.Operation());
        OpenWindow(window);
    }
    // Looks a control up by its object name. The tests therefore depend on those names, and
    // renaming a control in the window means changing them here too.
    template <typename T> T* Find(const char* name) { return testing::Control<T>(&window, name); }
    QLineEdit* Password() { return Find<QLineEdit>("Text1"); }
    QLineEdit* Suggestion() { return Find<QLineEdit>("Text2"); }
    QTextEdit* Report() { return Find<QTextEdit>("RichTextReport"); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    // Reads the flags in the order of this list, which the digit strings throughout the tests rely
    // on. Reordering the names would change the meaning of each expected string.
    QString State() {
        return testing::EnabledFlags(
            &window, {"Command1", "Command4", "Command5", "CommandClearAll", "CommandCopyReport"});
    }
    // QVERIFY and QCOMPARE return from the function they stand in, so a failure here leaves this
    // helper only. The test is marked as failed, but its caller carries on with the next
    // statement.
    void ExpectOpeningState() {
        QVERIFY(Password()->text().isEmpty());
        QVERIFY(Suggestion()->text().isEmpty());
        QVERIFY(Report()->toPlainText().isEmpty());
        QVERIFY(Find<QRadioButton>("OptionBoth")->isChecked());
        QVERIFY(!Find<QRadioButton>("OptionLeft")->isChecked());
        QVERIFY(!Find<QRadioButton>("OptionRight")->isChecked());
        QCOMPARE(State(), kAllDisabled);
        // These five buttons do not depend on the contents of the boxes, which is why State leaves
        // them out and they are checked as enabled even with everything empty.
        for (const char* name : {"Command2", "Command3", "Command7", "Command8", "Command9"})
            QVERIFY2(Button(name)->isEnabled(), name);
    }

    // Members are destroyed in reverse order, so the window goes first and the script objects
    // behind its installed operations are still alive while it is torn down. Keep the window last.
    ScriptedDraw draw;
    ScriptedMessageBox box;
    Secure window;
};

} // namespace

// Qt Test calls the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the table whose rows the slot of the same name then runs through,
// once per row.
class SecureTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensInItsDesignedState();
    void designedTexts();
    void designedLookAndPlaces();
    void rulesFollowTheContents_data();
    void rulesFollowTheContents();
    void typingAndDeletingOneCharacter();
    void typingAfterEmptyingShows_data();
    void typingAfterEmptyingShows();
    void reportAloneLeavesClearAllDisabled();
    void secureRunsTheSecuringRunThenTheReport();
    void secureAfterNoStillReports();
    void secureWithRightEnablesCopyWithThePassword();
    void secureTwiceReplacesEverything();
    void deletingThePasswordAfterARun();
    void securingAloneWithoutPasswordShowsItsMessage();
    void clearAllEmptiesTheBoxesInOrder();
    void copiesAreSecrets();
    void textsOutsideAsciiPassUnchanged();
    void anyTextOfTheBoxPassesUnchanged_data();
    void anyTextOfTheBoxPassesUnchanged();
    void longPasswordIsSecuredWhole();
    void boxesShowEachRunsTextInItsOwnLook();
    void reportLayoutFollowsItsLongestWord();
    void millionCharacterPasteIsKeptWhole();
    void keyboardReachesOnlyWhatIsSeen();
    void aboutBox();
};

void SecureTest::opensInItsDesignedState() {
    Fixture f;
    f.ExpectOpeningState();
    // Asks the window for its own focus child, which is known even while the window is not the
    // active one. QApplication::focusWidget would need activation first, as
    // keyboardReachesOnlyWhatIsSeen does.
    QCOMPARE(f.window.focusWidget(), f.Password());
    QCOMPARE(f.window.SelectedSide(), SideMode::Both);
}

// Compares the controls with a table of name, text, place and number, and in two rows a font. The
// numbers rise in the same order as the tab chain walked in designedLookAndPlaces, for example
// Text1 with 0, Text2 with 3 and Command1 with 4, so a change to one usually needs a change to the
// other.
void SecureTest::designedTexts() {
    Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Tresmolin 2.0"));
    const QString explanation =
        QStringLiteral("When securing a password, Tresmolin 2.0 takes the password and adds "
                       "random characters to both sides. A secure password contains at least a "
                       "few mixed characters.  Tresmolin 2.0 can detect if your password has "
                       "the form of a secure password or not.");
    const QString credit = QStringLiteral("By: Quennith");
    const QString copy = QStringLiteral("&Copy");
    // Only the rows that differ from the window's own font name one: the suggestion is bold and
    // the report uses Arial. A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel
    // and a left edge of 6120 lies at pixel 408.
    const testing::DesignedFont sansBold{QStringLiteral("MS Sans Serif"), 8.25, true};
    const testing::DesignedFont report{QStringLiteral("Arial"), 8.5, false};
    // In creation order, as the design lists them; places in twips.
    testing::ExpectDesign(
        &f.window,
        {
            {"CommandCopyReport", copy, {6120, 1920, 1095, 285}, 22},
            {"OptionBoth", QStringLiteral("Both"), {5280, 3000, 735, 255}, 21},
            {"OptionRight", QStringLiteral("Right"), {4320, 3000, 735, 255}, 20},
            {"OptionLeft", QStringLiteral("Left"), {3360, 3000, 735, 255}, 19},
            {"Command9", QStringLiteral("Report"), {1920, 4560, 1215, 375}, 16},
            {"Command8", QStringLiteral("Securing"), {600, 4560, 1215, 375}, 15},
            {"Command7", QStringLiteral("&About"), {5520, 3600, 1695, 375}, 12},
            {"Command3", QStringLiteral("&Ostrevan 2.0"), {2280, 4080, 2415, 375}, 10},
            {"CommandClearAll", QStringLiteral("&Clear all text"), {1920, 3600, 1695, 375}, 8},
            {"Command5", copy, {6120, 1440, 1095, 285}, 7},
            {"Command4", copy, {6120, 960, 1095, 285}, 6},
            {"Command2", QStringLiteral("&Exit"), {3720, 3600, 1695, 375}, 5},
            {"Command1", QStringLiteral("&Secure"), {120, 3600, 1695, 375}, 4},
            {"Text2", QString(), {1320, 1440, 4695, 285}, 3, sansBold},
            {"Text1", QString(), {1320, 960, 4695, 285}, 0},
            {"LabelSelectSide",
             QStringLiteral("Select the side of the password you wish to secure:"),
             {120, 3000, 3135, 375},
             18},
            {"RichTextReport", QString(), {1320, 1920, 4695, 975}, 17, report},
            {"LabelReport", QStringLiteral("Intelligent Report:"), {120, 1920, 1095, 375}, 14},
            {"LabelCredit", credit, {120, 4080, 1335, 255}, 13},
            {"Label4", credit, {5760, 4080, 1335, 255}, 11},
            {"Label3", explanation, {120, 120, 7095, 735}, 9},
            {"LabelSuggestion", QStringLiteral("Suggestion:"), {120, 1440, 1455, 255}, 2},
            {"Label1", QStringLiteral("Your Password:"), {120, 960, 1455, 255}, 1},
        });
}

void SecureTest::designedLookAndPlaces() {
    Fixture f;
    // The hidden buttons of the securing run (Command8) and the report run
    // (Command9) exist but lie below the client area.
    for (const char* name : {"Command8", "Command9"}) {
        QPushButton* hidden = f.Button(name);
        // The two buttons are not hidden in Qt's sense: isVisibleTo is true for them, and only
        // their place keeps them out of sight. Calling hide() on them would break this check.
        QVERIFY(hidden->isVisibleTo(&f.window));
        QVERIFY2(!f.window.rect().intersects(hidden->geometry()), name);
    }
    // Every other control lies wholly inside it.
    for (QWidget* child : f.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The search takes direct children only, because geometry() is relative to the parent. The
        // inner widgets of the report box have coordinates that cannot be compared with the
        // window's rectangle.
        const QString name = child->objectName();
        if (name != QLatin1String("Command8") && name != QLatin1String("Command9"))
            QVERIFY2(f.window.rect().contains(child->geometry()), qPrintable(name));
    }
    QCOMPARE(f.window.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(f.window.font().pointSizeF(), 8.25);
    QVERIFY(f.Suggestion()->font().bold());
    QVERIFY(!f.Password()->font().bold());
    QVERIFY(f.Suggestion()->isReadOnly());
    QVERIFY(!f.Password()->isReadOnly());
    QVERIFY(f.Password()->echoMode() == QLineEdit::Normal);
    // The report's font is read from its document, since the document's default font is what lays
    // out plain text.
    const QFont reportFont = f.Report()->document()->defaultFont();
    QCOMPARE(reportFont.family(), QStringLiteral("Arial"));
    QCOMPARE(reportFont.pointSizeF(), 8.5);
    for (const char* name : {"OptionLeft", "OptionRight", "OptionBoth"}) {
        auto* option = f.Find<QRadioButton>(name);
        // A palette colour alone does not prove that the background is painted, so the test checks
        // the fill flag, then the palette, then a pixel of the rendered button.
        QVERIFY(option->autoFillBackground());
        QCOMPARE(option->palette().color(option->backgroundRole()), QColor(255, 0, 0));
        QCOMPARE(option->palette().color(option->foregroundRole()), QColor(255, 255, 255));
        const QImage picture = option->grab().toImage();
        // The sampled point is one pixel in from the right edge and one down from the top, away
        // from the indicator and the caption, so it should show plain background.
        QCOMPARE(picture.pixelColor(picture.width() - 2, 1), QColor(255, 0, 0));
    }
    for (QLabel* label : f.window.findChildren<QLabel*>()) {
        // Labels paint no background of their own, so whatever the window draws behind them shows
        // through the white text.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    // With neither property set, pressing Enter in a box does not set off a button.
    for (QPushButton* button : f.window.findChildren<QPushButton*>())
        QVERIFY(!button->autoDefault() && !button->isDefault());

    // The tab order as designed, without the two hidden buttons of the runs
    // and with the option group entered at its selected button: walk the
    // focus chain from the password box.
    const QStringList designed = {
        QStringLiteral("Text1"),           QStringLiteral("Text2"),
        QStringLiteral("Command1"),        QStringLiteral("Command2"),
        QStringLiteral("Command4"),        QStringLiteral("Command5"),
        QStringLiteral("CommandClearAll"), QStringLiteral("Command3"),
        QStringLiteral("Command7"),        QStringLiteral("RichTextReport"),
        QStringLiteral("OptionBoth"),      QStringLiteral("CommandCopyReport")};
    QStringList chain;
    // The focus chain is a ring through all widgets of the window, including those that take no
    // focus and those inside other controls. The filter keeps direct children that accept Tab, so
    // an option button that is not selected must lack the Tab policy to stay out of the list.
    QWidget* w = f.Password();
    do {
        if (w->focusPolicy() & Qt::TabFocus && w->parentWidget() == &f.window)
            chain << w->objectName();
        // The walk ends on coming back to the password box. The limit of 40 names ends it as well
        // if the ring keeps yielding names without passing that box again.
        w = w->nextInFocusChain();
    } while (w != f.Password() && chain.size() < 40);
    QCOMPARE(chain, designed);
}

// The rows give one rule per button: "&Secure" and the first "&Copy" follow the password, the
// second "&Copy" follows the suggestion and the third follows the report. "&Clear all text" needs
// a password or a suggestion; a report alone does not enable it.
void SecureTest::rulesFollowTheContents_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("secured");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all empty") << QString() << QString() << QString() << kAllDisabled;
    QTest::newRow("password") << "a" << QString() << QString() << QStringLiteral("11010");
    // A single space is content like any other: the rules ask whether a box is empty and do not
    // trim it. The row for the report makes the same point.
    QTest::newRow("spaces count") << " " << QString() << QString() << QStringLiteral("11010");
    QTest::newRow("suggestion only") << QString() << "xyz" << QString() << QStringLiteral("00110");
    QTest::newRow("report only") << QString() << QString() << " " << QStringLiteral("00001");
    QTest::newRow("all three") << "p"
                               << "s"
                               << "r" << kAllEnabled;
}

void SecureTest::rulesFollowTheContents() {
    QFETCH(QString, password);
    QFETCH(QString, secured);
    QFETCH(QString, report);
    QFETCH(QString, expected);
    Fixture f;
    // Fill every box, then set the row's contents: each rule must set its
    // button both ways.
    f.Password()->setText(QStringLiteral("x"));
    f.Suggestion()->setText(QStringLiteral("x"));
    f.Report()->setPlainText(QStringLiteral("x"));
    QCOMPARE(f.State(), kAllEnabled);
    f.Password()->setText(password);
    f.Suggestion()->setText(secured);
    f.Report()->setPlainText(report);
    QCOMPARE(f.State(), expected);
    // A freshly loaded window with these contents agrees.
    Fixture g;
    // This time the boxes are filled from the opening state, and Form_Load runs afterwards. It has
    // to work the flags out from the contents: setting them to the opening flags would fail each
    // row but the first.
    g.Password()->setText(password);
    g.Suggestion()->setText(secured);
    g.Report()->setPlainText(report);
    g.window.Form_Load();
    QCOMPARE(g.State(), expected);
}

// Uses key events instead of setText, so the flags are shown to follow real editing. One character
// takes them from "00000" to "11010", and Backspace takes them back.
void SecureTest::typingAndDeletingOneCharacter() {
    Fixture f;
    QTest::keyClicks(f.Password(), QStringLiteral("k"));
    QCOMPARE(f.State(), QStringLiteral("11010"));
    QTest::keyClick(f.Password(), Qt::Key_Backspace);
    QCOMPARE(f.State(), kAllDisabled);
}

// Emptying the password box overwrites its undo records out of sight; the
// box then shows again what is typed, however it was emptied.
void SecureTest::typingAfterEmptyingShows_data() {
    QTest::addColumn<QString>("emptying");
    QTest::newRow("Backspace") << QStringLiteral("Backspace");
    QTest::newRow("Ctrl+A, Delete") << QStringLiteral("Ctrl+A, Delete");
    QTest::newRow("Clear all text") << QStringLiteral("Clear all text");
}

void SecureTest::typingAfterEmptyingShows() {
    QFETCH(QString, emptying);
    Fixture f;
    // The box needs a typed character first, so that there is an edit to undo when it is emptied.
    QTest::keyClicks(f.Password(), QStringLiteral("k"));
    if (emptying == QLatin1String("Backspace")) {
        QTest::keyClick(f.Password(), Qt::Key_Backspace);
    } else if (emptying == QLatin1String("Ctrl+A, Delete")) {
        QTest::keyClick(f.Password(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.Password(), Qt::Key_Delete);
    } else {
        QTest::mouseClick(f.Button("CommandClearAll"), Qt::LeftButton);
    }
    QVERIFY(f.Password()->text().isEmpty());
    QTest::keyClicks(f.Password(), QStringLiteral("mn"));
    // displayText is what the box draws, and it depends on the echo mode. Comparing text() alone
    // would pass even if the box were still hiding its characters.
    QCOMPARE(f.Password()->displayText(), QStringLiteral("mn"));
}

// The report run needs no password: with both boxes empty it writes the usual report around two
// empty texts. The flags then show that a report by itself leaves "&Clear all text" disabled.
void SecureTest::reportAloneLeavesClearAllDisabled() {
    Fixture f;
    f.window.CommandReportRun_Click();
    QCOMPARE(f.Report()->toPlainText(), PlainReport(QString(), QString()));
    QCOMPARE(f.State(), QStringLiteral("00001"));
}

void SecureTest::secureRunsTheSecuringRunThenTheReport() {
    // The first three draws go before the password and the next three after it, each in the order
    // drawn: 2, 32 and 92 give "!aZ", then 58, 30 and 86 give "1|S".
    Fixture f({2, 32, 92, 58, 30, 86});
    f.Password()->setText(QStringLiteral("open sesame"));
    QVERIFY(f.window.SelectedSide() == SideMode::Both);
    QTest::mouseClick(f.Button("Command1"), Qt::LeftButton);
    const QString secured = QStringLiteral("!aZopen sesame1|S");
    QCOMPARE(f.Suggestion()->text(), secured);
    QCOMPARE(f.Report()->toPlainText(), PlainReport(QStringLiteral("open sesame"), secured));
    QCOMPARE(f.State(), kAllEnabled);
    // This password does not have the secure form, so the run asks nothing and goes straight to
    // its six draws.
    QVERIFY(f.box.Shown().empty());
    QCOMPARE(f.draw.Taken(), std::size_t{6});
}

void SecureTest::secureAfterNoStillReports() {
    // The digits in the password give it the secure form, so the run asks a question, and the
    // script answers No. No numbers are scripted because a declined run adds no characters.
    Fixture f({}, {MessageBoxAnswer::No});
    f.Password()->setText(QStringLiteral("tr0ub4dor"));
    f.Suggestion()->setText(QStringLiteral("left from before"));
    f.window.CommandSecure_Click();
    QCOMPARE(f.box.Shown().size(), std::size_t{1});
    QCOMPARE(f.box.Shown()[0].title, std::string("Tresmolin"));
    QCOMPARE(f.box.Shown()[0].buttons, MessageBoxButtons::YesNoQuestion);
    // The old suggestion is gone although the answer was No, because the run empties the box
    // before it asks. The report run still follows, finds no suggestion and writes the praise.
    QVERIFY(f.Suggestion()->text().isEmpty());
    QCOMPARE(f.Report()->toPlainText(), kPraise);
    // Only the third digit is 0: the suggestion is empty, while the password and the new report
    // keep the other four buttons enabled.
    QCOMPARE(f.State(), QStringLiteral("11011"));
}

void SecureTest::secureWithRightEnablesCopyWithThePassword() {
    Fixture f({22, 31, 67});
    f.Password()->setText(QStringLiteral("pw"));
    QTest::mouseClick(f.Find<QRadioButton>("OptionRight"), Qt::LeftButton);
    QVERIFY(f.window.SelectedSide() == SideMode::Right);
    QVERIFY(!f.Find<QRadioButton>("OptionBoth")->isChecked());
    // What the suggestion box held, and whether its "&Copy" was enabled,
    // after each change.
    std::vector<std::pair<QString, bool>> seen;
    // Records the button's flag inside the signal, at the moment of each change. Reading it after
    // the run would show only the final state and miss a step at which text and flag disagree.
    QObject::connect(f.Suggestion(), &QLineEdit::textChanged, [&](const QString& text) {
        seen.emplace_back(text, f.Button("Command5")->isEnabled());
    });
    // Starts from a filled box so that emptying it is a real change: textChanged is not sent when
    // the text stays the same. The record is then cleared, leaving only what the run itself does.
    f.Suggestion()->setText(QStringLiteral("old"));
    seen.clear();
    f.window.CommandSecure_Click();
    // The run empties the box, puts the password in and then appends one drawn character at a
    // time: 22 gives the apostrophe, 31 the backslash and 67 the zero. Four texts follow the empty
    // one, so assigning the result in a single step would fail here.
    const std::vector<std::pair<QString, bool>> expected = {{QString(), false},
                                                            {QStringLiteral("pw"), true},
                                                            {QStringLiteral("pw'"), true},
                                                            {QStringLiteral("pw'\\"), true},
                                                            {QStringLiteral("pw'\\0"), true}};
    QCOMPARE(seen, expected);
    QCOMPARE(f.Report()->toPlainText(),
             PlainReport(QStringLiteral("pw"), QStringLiteral("pw'\\0")));
}

void SecureTest::secureTwiceReplacesEverything() {
    // Twelve numbers serve two runs of six. The second run must start from the password again:
    // building on the first suggestion would give "abcABCwordDEFdef".
    Fixture f({68, 69, 70, 71, 72, 73, 32, 33, 34, 35, 36, 37});
    f.Password()->setText(QStringLiteral("word"));
    f.window.CommandSecure_Click();
    QCOMPARE(f.Suggestion()->text(), QStringLiteral("ABCwordDEF"));
    f.window.CommandSecure_Click();
    QCOMPARE(f.Suggestion()->text(), QStringLiteral("abcworddef"));
    QCOMPARE(f.Report()->toPlainText(),
             PlainReport(QStringLiteral("word"), QStringLiteral("abcworddef")));
}

void SecureTest::deletingThePasswordAfterARun() {
    Fixture f({32, 33, 34});
    f.Password()->setText(QStringLiteral("q"));
    QTest::mouseClick(f.Find<QRadioButton>("OptionLeft"), Qt::LeftButton);
    f.window.CommandSecure_Click();
    QCOMPARE(f.Suggestion()->text(), QStringLiteral("abcq"));
    // End puts the cursor behind the single character, so that Backspace has something to delete
    // wherever setText left the cursor.
    QTest::keyClick(f.Password(), Qt::Key_End);
    QTest::keyClick(f.Password(), Qt::Key_Backspace);
    QVERIFY(f.Password()->text().isEmpty());
    // The suggestion and the report outlive the password they were made from. "&Clear all text"
    // stays enabled because of the suggestion, and only the two buttons that need a password go
    // off.
    QCOMPARE(f.State(), QStringLiteral("00111"));
}

// Calls the securing run directly, since "&Secure" is disabled without a password. The run stops
// at its message before it touches the suggestion or draws a number, so "kept" is still there and
// the count is 0.
void SecureTest::securingAloneWithoutPasswordShowsItsMessage() {
    Fixture f;
    f.Suggestion()->setText(QStringLiteral("kept"));
    f.window.CommandSecuringRun_Click();
    QCOMPARE(f.box.Shown().size(), std::size_t{1});
    QCOMPARE(f.box.Shown()[0].prompt, std::string("Please input your password."));
    QCOMPARE(f.box.Shown()[0].title, std::string("Password Not Found"));
    QCOMPARE(f.box.Shown()[0].buttons, MessageBoxButtons::OkOnly);
    QCOMPARE(f.Suggestion()->text(), QStringLiteral("kept"));
    QCOMPARE(f.draw.Taken(), std::size_t{0});
}

void SecureTest::clearAllEmptiesTheBoxesInOrder() {
    Fixture f({32, 33, 34});
    f.Password()->setText(QStringLiteral("abc"));
    QTest::mouseClick(f.Find<QRadioButton>("OptionLeft"), Qt::LeftButton);
    f.window.CommandSecure_Click();
    QCOMPARE(f.State(), kAllEnabled);

    QStringList order;
    // The three slots note the order of the changes and also check that the box before theirs is
    // already empty. The comparison after the click further requires that each box changes exactly
    // once.
    QObject::connect(f.Password(), &QLineEdit::textChanged,
                     [&] { order << QStringLiteral("Text1"); });
    QObject::connect(f.Suggestion(), &QLineEdit::textChanged, [&] {
        order << QStringLiteral("Text2");
        QVERIFY(f.Password()->text().isEmpty());
    });
    QObject::connect(f.Report(), &QTextEdit::textChanged, [&] {
        order << QStringLiteral("Report");
        QVERIFY(f.Suggestion()->text().isEmpty());
    });
    QTest::mouseClick(f.Button("CommandClearAll"), Qt::LeftButton);
    QCOMPARE(order, (QStringList{QStringLiteral("Text1"), QStringLiteral("Text2"),
                                 QStringLiteral("Report")}));
    QVERIFY(f.Password()->text().isEmpty());
    QVERIFY(f.Suggestion()->text().isEmpty());
    QVERIFY(f.Report()->toPlainText().isEmpty());
    QCOMPARE(f.State(), kAllDisabled);
    // Clearing concerns the texts only: the chosen side stays selected and is not set back to
    // "Both".
    QVERIFY(f.Find<QRadioButton>("OptionLeft")->isChecked());
}

void SecureTest::copiesAreSecrets() {
    // Draw 26 gives a full stop, so six of them put "..." on each side of the password.
    Fixture f({26, 26, 26, 26, 26, 26});
    f.Password()->setText(QStringLiteral("copy me"));
    f.window.CommandSecure_Click();
    const std::vector<std::pair<const char*, QString>> copies = {
        {"Command4", QStringLiteral("copy me")},
        {"Command5", QStringLiteral("...copy me...")},
        {"CommandCopyReport",
         PlainReport(QStringLiteral("copy me"), QStringLiteral("...copy me..."))},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const auto& [button, text] : copies) {
        // Each round first puts HTML on the clipboard. A copy that only added its text to the old
        // content would leave the HTML behind and fail the check further down. The clipboard takes
        // ownership of the object, so it must not be deleted here.
        auto* stale = new QMimeData;
        stale->setHtml(QStringLiteral("<b>stale</b>"));
        clipboard->setMimeData(stale);
        QTest::mouseClick(f.Button(button), Qt::LeftButton);
        const QMimeData* data = clipboard->mimeData();
        QVERIFY(data != nullptr);
        QVERIFY2(data->text() == text, button);
        QVERIFY2(!data->hasHtml(), button);
        // Clipboard managers that honour this hint, such as KDE's, keep the entry out of their
        // history. All three copies carry it, the report too, because it quotes the password.
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    }
}

void SecureTest::textsOutsideAsciiPassUnchanged() {
    Fixture f({32, 33, 34, 35, 36, 37});
    // Accents, another script, an emoji, a no-break space and a line
    // separator: none gives the secure form, all come back as typed.
    const QString password =
        QStringLiteral("caf\u00e9 \u0436\u0443\u043a \U0001F511\u00a0x\u2028y");
    f.Password()->setText(password);
    f.window.CommandSecure_Click();
    QVERIFY(f.box.Shown().empty());
    const QString secured = QStringLiteral("abc") + password + QStringLiteral("def");
    QVERIFY(f.Suggestion()->text() == secured);
    const QString report = PlainReport(password, secured);
    // Compares with the window's own ReportText, because QTextEdit::toPlainText returns a no-break
    // space as a plain space and a line separator as a newline. Both are in this password, so the
    // text read from the box would differ from what was put in.
    QVERIFY(QString::fromStdString(f.window.ReportText()) == report);
    f.window.CommandCopyReport_Click();
    QVERIFY(QGuiApplication::clipboard()->text() == report);
    f.window.CommandCopySuggestion_Click();
    QVERIFY(QGuiApplication::clipboard()->text() == secured);
}

void SecureTest::anyTextOfTheBoxPassesUnchanged_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("secured");
    // A surrogate without its partner is legal in a QString but has no UTF-8 encoding. A round
    // trip through UTF-8 would put a replacement in its place, and the comparison would fail.
    const QString lone = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd");
    const QString trailFirst = QString(QChar(0xDC00)) + QChar(0xD800) + QStringLiteral("x");
    // A decoder may take U+FEFF at the start of a text for a byte order mark and drop it. With
    // Left the character ends up inside the suggestion, with Right it leads it, so the rows cover
    // both positions.
    const QString mark = QString(QChar(0xFEFF)) + QStringLiteral("pass");
    const QString abc = QStringLiteral("abc");
    const QString def = QStringLiteral("def");
    QTest::newRow("unpaired lead surrogate, Both") << lone << "OptionBoth" << abc + lone + def;
    QTest::newRow("unpaired lead surrogate, Right") << lone << "OptionRight" << lone + abc;
    QTest::newRow("surrogates in the wrong order")
        << trailFirst << "OptionLeft" << abc + trailFirst;
    QTest::newRow("leading U+FEFF, Left") << mark << "OptionLeft" << abc + mark;
    QTest::newRow("leading U+FEFF, Right") << mark << "OptionRight" << mark + abc;
    QTest::newRow("leading U+FEFF, Both") << mark << "OptionBoth" << abc + mark + def;
}

void SecureTest::anyTextOfTheBoxPassesUnchanged() {
    QFETCH(QString, password);
    QFETCH(QString, option);
    QFETCH(QString, secured);
    // Six numbers cover the rows with both sides; rows with one side use only the first three,
    // which give "abc" on whichever side is chosen.
    Fixture f({32, 33, 34, 35, 36, 37});
    f.Password()->setText(password);
    QVERIFY(f.Password()->text() == password);
    QTest::mouseClick(f.Find<QRadioButton>(qPrintable(option)), Qt::LeftButton);
    f.window.CommandSecure_Click();
    // No character turned into a symbol of the secure form: no question.
    QVERIFY(f.box.Shown().empty());
    QVERIFY(f.Suggestion()->text() == secured);
    // Reading the report box back is enough here, since none of these passwords contains a
    // character that toPlainText changes.
    QVERIFY(f.Report()->toPlainText() == PlainReport(password, secured));
    f.window.CommandCopyReport_Click();
    QVERIFY(QGuiApplication::clipboard()->text() == PlainReport(password, secured));
}

void SecureTest::longPasswordIsSecuredWhole() {
    Fixture f({68, 69, 70});
    QString password(100000, QLatin1Char('w'));
    password[50000] = QLatin1Char(' ');
    f.Password()->setText(password);
    // QLineEdit keeps at most 32,767 characters unless its limit is raised, and setText cuts the
    // rest off silently. This check separates such a loss from an error in the run that follows.
    QCOMPARE(f.Password()->text().size(), qsizetype{100000});
    QTest::mouseClick(f.Find<QRadioButton>("OptionLeft"), Qt::LeftButton);
    f.window.CommandSecure_Click();
    QVERIFY(f.Suggestion()->text() == QStringLiteral("ABC") + password);
    QVERIFY(f.Report()->toPlainText() == PlainReport(password, QStringLiteral("ABC") + password));
}

// A run lays the suggestion out once, at its end, and a long text goes
// unshaped: afterwards the boxes show exactly what they hold, and a short
// password after a long one looks as it always did.
void SecureTest::boxesShowEachRunsTextInItsOwnLook() {
    // The two table runs take six numbers each, 68 to 73 and then 32 to 37. The rest are there for
    // the run at the end whose question is answered Yes.
    Fixture f({68, 69, 70, 71, 72, 73, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43});
    const QFont designed = f.Suggestion()->font();
    const QFont designedPassword = f.Password()->font();
    struct Run {
        QString password;
        QString secured;
        QFont::StyleStrategy strategy;
        Qt::ScrollBarPolicy reportBar;
    };
    const QString longPassword(5000, QChar(0x044f));
    // The long run has to come first: the second one then shows that the font strategy and the
    // scroll bar policy are set back, not merely left at their defaults.
    const Run runs[] = {
        {longPassword, QStringLiteral("ABC") + longPassword + QStringLiteral("DEF"),
         QFont::PreferNoShaping, Qt::ScrollBarAlwaysOn},
        {QStringLiteral("word"), QStringLiteral("abcworddef"), QFont::PreferDefault,
         Qt::ScrollBarAsNeeded},
    };
    for (const Run& run : runs) {
        f.Password()->setText(run.password);
        f.window.CommandSecure_Click();
        QVERIFY(f.Suggestion()->text() == run.secured);
        QCOMPARE(f.Suggestion()->echoMode(), QLineEdit::Normal);
        // Equality of displayText and text, together with the normal echo mode, shows that nothing
        // the run did to save layout work remains in force.
        QVERIFY(f.Suggestion()->displayText() == run.secured);
        QCOMPARE(f.Password()->font().styleStrategy(), run.strategy);
        QCOMPARE(f.Suggestion()->font().styleStrategy(), run.strategy);
        QCOMPARE(f.Report()->verticalScrollBarPolicy(), run.reportBar);
        QVERIFY(f.Report()->toPlainText() == PlainReport(run.password, run.secured));
    }
    QCOMPARE(f.Password()->font(), designedPassword);
    QCOMPARE(f.Suggestion()->font(), designed);
    // QLineEdit adjusts these hints when its echo mode changes, so a temporary switch of the mode
    // must leave no trace in them either.
    QCOMPARE(f.Suggestion()->inputMethodHints(), Qt::InputMethodHints(Qt::ImhNone));

    // A message box inside a run, before and after its first assignment,
    // finds the suggestion showing what it holds.
    QStringList shownAtBox;
    // Replaces the scripted box with one that looks at the window while a run is waiting for its
    // answer. Each call records the shown text and the held text with a bar between them, so a box
    // that hides its content would give two different halves.
    f.window.SetMessageBox([&](const std::string&, MessageBoxButtons, const std::string&) {
        shownAtBox << f.Suggestion()->displayText() + QLatin1Char('|') + f.Suggestion()->text();
        return MessageBoxAnswer::Yes;
    });
    f.Password()->setText(QString());
    f.window.CommandSecuringRun_Click(); // no password: nothing assigned
    f.Password()->setText(QStringLiteral("tr0ub4dor"));
    f.window.CommandSecuringRun_Click(); // the question, after the box is emptied
    // The first message comes before anything is assigned, so the suggestion of the last table run
    // is still shown and held. The second comes after the run has emptied the box, which leaves
    // only the bar.
    QCOMPARE(shownAtBox,
             (QStringList{QStringLiteral("abcworddef|abcworddef"), QStringLiteral("|")}));
}

// The report wraps at the box's width, between words. A word of more than
// 4,096 characters breaks anywhere and goes unshaped: breaking it between
// words, or shaping it, would cost time that grows with its square.
void SecureTest::reportLayoutFollowsItsLongestWord() {
    Fixture f;
    struct Report {
        const char* what;
        QString password;
        QString secured;
        QTextOption::WrapMode wrap;
        QFont::StyleStrategy strategy;
    };
    const auto word = QTextOption::WrapAtWordBoundaryOrAnywhere;
    const auto anywhere = QTextOption::WrapAnywhere;
    // The report quotes each text between apostrophes: a password of n
    // letters makes a word of n + 2 characters.
    const Report reports[] = {
        {"word of 4,097", QString(4095, QLatin1Char('w')), QString(), anywhere,
         QFont::PreferNoShaping},
        {"word of 4,096", QString(4094, QLatin1Char('w')), QString(), word, QFont::PreferDefault},
        {"suggestion of 4,097", QStringLiteral("w"), QString(4095, QLatin1Char('W')), anywhere,
         QFont::PreferNoShaping},
        {"praise", QStringLiteral("pa55"), QString(), word, QFont::PreferDefault},
        {"short words, long text", QStringLiteral("ab ").repeated(2000), QString(), word,
         QFont::PreferDefault},
    };
    for (const Report& report : reports) {
        f.Password()->setText(report.password);
        f.Suggestion()->setText(report.secured);
        // Runs the report alone on texts set by hand, which gives exact word lengths without any
        // drawn characters in them.
        f.window.CommandReportRun_Click();
        // Makes sure that a report was written at all, so that the layout checks below do not pass
        // on an empty box. The report is longer than the password even in the praise row.
        QVERIFY2(f.Report()->toPlainText().size() > report.password.size(), report.what);
        QVERIFY2(f.Report()->lineWrapMode() == QTextEdit::WidgetWidth, report.what);
        QVERIFY2(f.Report()->wordWrapMode() == report.wrap, report.what);
        QVERIFY2(f.Report()->document()->defaultFont().styleStrategy() == report.strategy,
                 report.what);
    }
}

void SecureTest::millionCharacterPasteIsKeptWhole() {
    Fixture f({68, 69, 70});
    QString password(1000000, QLatin1Char('w'));
    // A different last character, outside ASCII, lets the comparison show that the very end of the
    // paste has arrived.
    password[999999] = QChar(0x00e9);
    QGuiApplication::clipboard()->setText(password);
    f.Password()->setFocus();
    f.Password()->paste();
    // The clipboard is shared by the whole application, so the large text is taken off it before
    // the checks, which could leave the test early.
    QGuiApplication::clipboard()->clear();
    QCOMPARE(f.Password()->text().size(), password.size());
    QVERIFY(f.Password()->text() == password);
    QTest::mouseClick(f.Find<QRadioButton>("OptionLeft"), Qt::LeftButton);
    // Only the securing run is needed here, so no report quoting two texts of a million characters
    // is laid out.
    f.window.CommandSecuringRun_Click();
    QVERIFY(f.Suggestion()->text() == QStringLiteral("ABC") + password);
}

void SecureTest::keyboardReachesOnlyWhatIsSeen() {
    Fixture f;
    // QApplication::focusWidget returns null while no window of the application is active, and the
    // key presses below are sent to the widget it returns.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* left = f.Find<QRadioButton>("OptionLeft");
    auto* right = f.Find<QRadioButton>("OptionRight");
    auto* both = f.Find<QRadioButton>("OptionBoth");
    // Looks the focus widget up again at each press, because the key before may have moved the
    // focus.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    // Tab from "&About" passes the hidden buttons by, and enters the group
    // at its selected button.
    f.Button("Command7")->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Report());
    // Leaving the report by Tab also shows that the box does not take the key as input.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), both);

    // The arrow keys move the focus and the selection within the group.
    press(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), right);
    QCOMPARE(f.window.SelectedSide(), SideMode::Right);
    press(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), left);
    QCOMPARE(f.window.SelectedSide(), SideMode::Left);

    // Leaving the group and coming back finds the selection; so does a click.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Password()); // "&Copy" of the report is disabled
    press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), left);
    // Selecting by mouse has to change where Tab enters the group as well, so the focus is moved
    // out and brought back once more.
    QTest::mouseClick(right, Qt::LeftButton);
    f.Password()->setFocus();
    press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), right);

    // Nothing the keyboard reaches runs the securing run or the report alone.
    for (const char* name : {"Command8", "Command9"})
        QCOMPARE(f.Button(name)->focusPolicy(), Qt::NoFocus);
    // After all the key presses and the click both boxes are still empty, so neither run was set
    // off on the way.
    QVERIFY(f.Suggestion()->text().isEmpty());
    QVERIFY(f.Report()->toPlainText().isEmpty());
}

void SecureTest::aboutBox() {
    Fixture f;
    QTest::mouseClick(f.Button("Command7"), Qt::LeftButton);
    const QStringList expected = {
        QStringLiteral("Tresmolin 2.0 takes your password and secures it by "),
        QStringLiteral("adding random characters to both sides. By doing this it makes it "),
        QStringLiteral("much harder for a hacker to figure out your password."),
        QString(),
        QStringLiteral("Updates from 1.0:"),
        QStringLiteral("- Quicker program run"),
        QStringLiteral("- Quicker password securing (by 1 second)"),
        QStringLiteral("- Tresmolin Scanning (detects if your password is secure)"),
        QStringLiteral("- Smoother faded backgrounds (smaller pixels)"),
        QStringLiteral("- Error Control (Overflow Error)")};
    testing::VerifyAboutBox(f.box.Shown(), "About Tresmolin 2.0", expected);
    // A failed check inside the helper returns only from the helper, so this test has to ask for
    // the result and leave by itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.State(), kAllDisabled);
}

} // namespace vaskerel

// The macro supplies the program's main function for this test class. It stands outside the
// namespace and so needs the qualified name. The moc output is included after it, since a class
// with Q_OBJECT in a .cpp file needs its generated code compiled where the class is already known.
VASKEREL_WINDOW_TEST_MAIN(vaskerel::SecureTest)
#include "secure_test.moc"
