// SPDX-License-Identifier: MIT

#include "core/terminaltext.h"
#include "gui/coretext.h"

#include <QChar>
#include <QTest>
#include <cstdio>
#include <string>

namespace vaskerel {

namespace {

std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

} // namespace

class CoreTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encodesAndDecodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char* name, const QString& text, const std::string& bytes) {
            QTest::newRow(name) << text << QByteArray(bytes.data(), static_cast<int>(bytes.size()));
        };
        row("empty", QString(), "");
        row("ASCII", QStringLiteral("Pass-word_1"), "Pass-word_1");
        row("two-byte", QStringLiteral("caf\u00e9"), Bytes({'c', 'a', 'f', 0xC3, 0xA9}));
        row("three-byte", QStringLiteral("\u0436\u20ac"), Bytes({0xD0, 0xB6, 0xE2, 0x82, 0xAC}));
        row("surrogate pair", QStringLiteral("\U0001F511"), Bytes({0xF0, 0x9F, 0x94, 0x91}));
        // The first and last code point of each length of sequence.
        row("U+007F", QString(QChar(0x7F)), Bytes({0x7F}));
        row("U+0080", QString(QChar(0x80)), Bytes({0xC2, 0x80}));
        row("U+07FF", QString(QChar(0x7FF)), Bytes({0xDF, 0xBF}));
        row("U+0800", QString(QChar(0x800)), Bytes({0xE0, 0xA0, 0x80}));
        row("U+FFFF", QString(QChar(0xFFFF)), Bytes({0xEF, 0xBF, 0xBF}));
        row("U+10000", QStringLiteral("\U00010000"), Bytes({0xF0, 0x90, 0x80, 0x80}));
        row("U+10FFFF", QStringLiteral("\U0010FFFF"), Bytes({0xF4, 0x8F, 0xBF, 0xBF}));
        // Above U+20000 the second byte carries the bit 0x20, which U+1F511
        // and U+10FFFF leave clear.
        row("U+2A6D6", QStringLiteral("\U0002A6D6"), Bytes({0xF0, 0xAA, 0x9B, 0x96}));
        row("leading U+FEFF", QString(QChar(0xFEFF)) + QLatin1Char('x'),
            Bytes({0xEF, 0xBB, 0xBF, 'x'}));
        row("unpaired lead", QString(QChar(0xD800)) + QLatin1Char('x'),
            Bytes({0xED, 0xA0, 0x80, 'x'}));
        row("unpaired trail", QLatin1Char('x') + QString(QChar(0xDFFF)),
            Bytes({'x', 0xED, 0xBF, 0xBF}));
        row("trail before lead", QString(QChar(0xDC00)) + QChar(0xD800),
            Bytes({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}));
        row("NUL", QString(QChar(0)), std::string(1, '\0'));
    }
    void encodesAndDecodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const std::string encoded = ToCoreText(text);
        QCOMPARE(QByteArray(encoded.data(), static_cast<int>(encoded.size())), bytes);
        QVERIFY(FromCoreText(encoded) == text);
        // Valid text is plain UTF-8.
        if (!text.contains(QChar(0xD800)) && !text.contains(QChar(0xDFFF)) &&
            !text.contains(QChar(0xDC00)))
            QCOMPARE(text.toUtf8(), bytes);
    }

    void malformedBytesBecomeReplacementCharacters() {
        const QChar r(QChar::ReplacementCharacter);
        QVERIFY(FromCoreText(Bytes({'a', 0x80, 'b'})) ==
                QStringLiteral("a") + r + QLatin1Char('b'));
        QVERIFY(FromCoreText(Bytes({0xC3})) == QString(r));                      // cut short
        QVERIFY(FromCoreText(Bytes({0xC0, 0xAF})) == QString(r) + r);            // overlong
        QVERIFY(FromCoreText(Bytes({0xE0, 0x9F, 0xBF})) == QString(3, r));       // U+07FF in 3
        QVERIFY(FromCoreText(Bytes({0xF0, 0x8F, 0xBF, 0xBF})) == QString(4, r)); // U+FFFF in 4
        QVERIFY(FromCoreText(Bytes({0xF4, 0x90, 0x80, 0x80})) == QString(4, r)); // above U+10FFFF
    }

    // The cache gives what a full conversion gives, whichever way the text
    // changed since the last time.
    void cacheAgreesWithFullConversion() {
        CoreTextCache cache;
        const QString lone = QString(QChar(0xD800));
        std::string bytes;
        for (const std::string& piece :
             {std::string("ab"), ToCoreText(lone), ToCoreText(lone), std::string("\xC3"),
              std::string("\xA9"), ToCoreText(QStringLiteral("\U0001F511"))}) {
            bytes += piece;
            QVERIFY(cache.FromCore(bytes) == FromCoreText(bytes));
        }
        QVERIFY(cache.FromCore("xyz") == QStringLiteral("xyz"));   // replaced, not appended
        QVERIFY(cache.FromCore("xyzw") == QStringLiteral("xyzw")); // appended
        QCOMPARE(cache.ToCore(QStringLiteral("xyzw")), std::string("xyzw"));
        const QString other = QStringLiteral("\u00e9") + lone;
        QCOMPARE(cache.ToCore(other), ToCoreText(other));
        QVERIFY(cache.FromCore(ToCoreText(other) + "!") == other + QLatin1Char('!'));
    }

    // The core's tables of what an error line escapes on a terminal follow
    // Qt's categories: across every code point that Unicode 14.0 knew,
    // standing alone (a combining mark there has nothing to sit on), format
    // characters, separators other than the space and combining marks come
    // out as \u or \U escapes, controls as other escapes, and everything
    // else as it is, the backslash and the quote apart, but for the
    // default-ignorable code points that are letters (the Hangul fillers) or
    // unassigned, which are escaped too.
    void terminalEscapesFollowQtsCategories() {
        int escaped = 0;
        int ignorableOthers = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c) || QChar::unicodeVersion(c) > QChar::Unicode_14_0)
                continue;
            const QByteArray utf8 = QStringView(QChar::fromUcs4(c)).toUtf8();
            const std::string text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            const std::string line = EscapedForTerminal(text);
            const QChar::Category category = QChar::category(c);
            char expected[16];
            std::snprintf(expected, sizeof expected, c <= 0xFFFF ? "\\u%04x" : "\\U%08x",
                          static_cast<unsigned>(c));
            if (category == QChar::Other_Format || category == QChar::Separator_Line ||
                category == QChar::Separator_Paragraph ||
                (category == QChar::Separator_Space && c != u' ') ||
                category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                category == QChar::Mark_Enclosing) {
                QVERIFY2(line == expected, qPrintable(QString::number(c, 16)));
                ++escaped;
            } else if (category == QChar::Other_Control || c == u'\\' || c == u'\'') {
                QVERIFY2(line.size() > 1 && line[0] == '\\' && line[1] != 'u',
                         qPrintable(QString::number(c, 16)));
            } else if (line == expected) {
                QVERIFY2(category == QChar::Letter_Other || category == QChar::Other_NotAssigned,
                         qPrintable(QString::number(c, 16)));
                ++ignorableOthers;
            } else {
                QVERIFY2(line == text, qPrintable(QString::number(c, 16)));
            }
        }
        // 163 format characters, the two separators, 16 spaces and 2,408 marks
        QCOMPARE(escaped, 2589);
        // the four Hangul fillers and 3,769 unassigned code points:
        // U+2065, U+FFF0 to U+FFF8, U+E0000, U+E0002 to U+E001F, U+E0080 to
        // U+E00FF and U+E01F0 to U+E0FFF
        QCOMPARE(ignorableOthers, 3773);
    }
};

} // namespace vaskerel

QTEST_GUILESS_MAIN(vaskerel::CoreTextTest)
#include "coretext_test.moc"
