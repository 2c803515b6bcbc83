// SPDX-License-Identifier: MIT

// Every character of the securer's texts leaves ink where the text's layout
// puts it, at the scale the test is run at (QT_SCALE_FACTOR): the password
// box after typing, a label and the report. The program runs on Qt's windows
// platform here, with the font engine the program itself chooses, not on the
// offscreen platform with its own engine. Qt's GDI engine lost "I" and "!"
// of the 11-pixel text under Wine (whose stand-in for "MS Sans Serif" and
// "Arial" is Liberation Sans): it cuts each glyph's picture to the box that
// GetGlyphOutline reports, and Wine draws those two a pixel left of it.

#include "app/suite.h"
#include "gui/look.h"
#include "gui/secure.h"
#include "platform/windowsystem.h"
#include "support/controls.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vaskerel {

namespace {

// Where one character is drawn: the advance it takes on its line, in the
// window's logical coordinates.
struct Glyph {
    QChar character;
    QRectF place;
};

// A pixel is ink when one of its channels differs by this much from the same
// pixel without the text: the faint edges of a glyph are not counted, a stem
// one pixel wide is.
constexpr int kInkStep = 64;

bool HasInk(const QImage& without, const QImage& with, const QRectF& place, qreal ratio) {
    const QRect pixels = QRect(QPoint(static_cast<int>(std::floor(place.left() * ratio)),
                                      static_cast<int>(std::floor(place.top() * ratio))),
                               QPoint(static_cast<int>(std::ceil(place.right() * ratio)) - 1,
                                      static_cast<int>(std::ceil(place.bottom() * ratio)) - 1))
                             .intersected(with.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor a = without.pixelColor(x, y);
            const QColor b = with.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) >= kInkStep ||
                std::abs(a.green() - b.green()) >= kInkStep ||
                std::abs(a.blue() - b.blue()) >= kInkStep)
                return true;
        }
    }
    return false;
}

// The characters of a line box, placed by its cursor: the cursor's rectangle
// is centred on the cursor's place.
std::vector<Glyph> LineEditGlyphs(QLineEdit* box, const QWidget* window) {
    const QString text = box->text();
    std::vector<qreal> xs;
    for (int position = 0; position <= text.size(); ++position) {
        box->setCursorPosition(position);
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        xs.push_back(cursor.x() + cursor.width() / 2.0);
    }
    const QPoint origin = box->mapTo(window, QPoint(0, 0));
    std::vector<Glyph> glyphs;
    for (int i = 0; i < text.size(); ++i)
        glyphs.push_back(
            {text[i],
             QRectF(QPointF(xs[i], 0), QPointF(xs[i + 1], box->height())).translated(origin)});
    return glyphs;
}

// The characters of a text box, placed by its cursor.
std::vector<Glyph> TextEditGlyphs(QTextEdit* box, const QWidget* window) {
    const QString text = box->toPlainText();
    const QPoint origin = box->viewport()->mapTo(window, QPoint(0, 0));
    QTextCursor cursor(box->document());
    std::vector<Glyph> glyphs;
    for (int i = 0; i < text.size(); ++i) {
        cursor.setPosition(i);
        const QRect left = box->cursorRect(cursor);
        cursor.setPosition(i + 1);
        const QRect right = box->cursorRect(cursor);
        if (text[i].isSpace() || right.top() != left.top())
            continue; // a line ends at a space
        glyphs.push_back({text[i], QRectF(QPointF(left.x(), left.top()),
                                          QPointF(right.x(), left.top() + left.height()))
                                       .translated(origin)});
    }
    return glyphs;
}

// The characters of a plain, word-wrapped label aligned to its top left and
// without frame or indent, laid out as QPainter::drawText lays out such text.
std::vector<Glyph> LabelGlyphs(const QLabel* label, const QWidget* window) {
    const int margin = label->margin();
    const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    QTextLayout layout(label->text(), label->font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(label->font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout.endLayout();

    const QPoint origin = label->mapTo(window, area.topLeft());
    std::vector<Glyph> glyphs;
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            if (label->text()[i].isSpace())
                continue;
            glyphs.push_back(
                {label->text()[i], QRectF(QPointF(line.cursorToX(i), line.y()),
                                          QPointF(line.cursorToX(i + 1), line.y() + line.height()))
                                       .translated(origin)});
        }
    }
    return glyphs;
}

// The characters that left no ink between two pictures of the window, each
// with its index in its text, e.g. "I(0) !(1)"; empty when all did.
QString Inkless(const std::vector<Glyph>& glyphs, const QImage& without, const QImage& with,
                qreal ratio) {
    QStringList missing;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!HasInk(without, with, glyphs[i].place, ratio))
            missing << QStringLiteral("%1(%2)").arg(glyphs[i].character).arg(i);
    }
    return missing.join(QLatin1Char(' '));
}

QImage Picture(QWidget& window) {
    QApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

class GlyphInkTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_window = std::make_unique<Secure>();
        OpenWindow(*m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The scale asked for (through Wine, as WINEQT_SCALE_FACTOR) is the
        // one the window is drawn at.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        QVERIFY2(!scale.isEmpty(), "no QT_SCALE_FACTOR");
        QCOMPARE(m_window->devicePixelRatioF(), scale.toDouble());
    }
    void cleanup() { m_window.reset(); }

    void typedPassword() {
        auto* box = testing::Control<QLineEdit>(m_window.get(), "Text1");
        // No cursor in the pictures: the keys go to the box without its focus.
        box->clearFocus();
        const QImage without = Picture(*m_window);
        QTest::keyClicks(box, QStringLiteral("I!l|"));
        QCOMPARE(box->text(), QStringLiteral("I!l|"));
        const QImage with = Picture(*m_window);
        QCOMPARE(Inkless(LineEditGlyphs(box, m_window.get()), without, with,
                         m_window->devicePixelRatioF()),
                 QString());
    }

    void label() {
        auto* label = testing::Control<QLabel>(m_window.get(), "LabelReport");
        const QString text = label->text();
        QCOMPARE(text, QStringLiteral("Intelligent Report:"));
        label->setText(QString());
        const QImage without = Picture(*m_window);
        label->setText(text);
        const QImage with = Picture(*m_window);
        QCOMPARE(Inkless(LabelGlyphs(label, m_window.get()), without, with,
                         m_window->devicePixelRatioF()),
                 QString());
    }

    void report() {
        auto* report = testing::Control<QTextEdit>(m_window.get(), "RichTextReport");
        const QImage without = Picture(*m_window);
        report->setPlainText(QStringLiteral("If you do, add symbols! Intel3x!Qa|l"));
        const QImage with = Picture(*m_window);
        QCOMPARE(Inkless(TextEditGlyphs(report, m_window.get()), without, with,
                         m_window->devicePixelRatioF()),
                 QString());
    }

private:
    std::unique_ptr<Secure> m_window;
};

} // namespace vaskerel

// The program's own start: the window system (and on Windows the font
// engine) is chosen before the application object is made.
int main(int argc, char* argv[]) {
    if (!vaskerel::ChooseWindowSystem("glyph_ink_test"))
        return 1;
    QApplication application(argc, argv);
    vaskerel::UseSuiteStyle();
    vaskerel::GlyphInkTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "glyph_ink_windows_test.moc"
