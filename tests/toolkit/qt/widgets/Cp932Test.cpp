/*
 * Checks Cp932ByteLength and Cp932FittingPart against case tables: the first counts a text's bytes
 * in code page 932 as these cases expect, and the second cuts a text to its first line and to
 * whole characters within a given number of bytes.
 */
#include "Cp932.h"

#include <gtest/gtest.h>

// ASCII and control characters count one byte, as do the half-width katakana U+FF61 to U+FF9F,
// while other characters count two, including a surrogate pair, which counts as one character. The
// cases at U+FF60 and U+FFA0 pin both ends of the one-byte range.
TEST(Cp932, ByteLengthCountsSingleAndDoubleByteCharacters)
{
    const struct { const char* name; QString text; int bytes; } cases[] = {
        {"empty",                    QString(),                     0},
        {"ascii",                    QStringLiteral("ab_1"),        4},
        {"control and delete",       QStringLiteral("\t\x7f"),      2},
        {"kanji",                    QStringLiteral("日本"),        4},
        {"full-width letter",        QStringLiteral("Ａ"),          2},
        {"latin-1 letter",           QStringLiteral("é"),           2},
        {"half-width katakana",      QStringLiteral("ｱｲｳ"),         3},
        {"first half-width kana",    QStringLiteral("\uFF61"),      1},
        {"last half-width kana",     QStringLiteral("\uFF9F"),      1},
        {"just before half-width",   QStringLiteral("\uFF60"),      2},
        {"just after half-width",    QStringLiteral("\uFFA0"),      2},
        {"surrogate pair",           QStringLiteral("\U0001F600"),  2},
        {"mixed",                    QStringLiteral("a日ｱ"),        4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ByteLength(c.text), c.bytes) << c.name;
}

// A room of -1 means no limit. A two-byte character or a surrogate pair is never split: "a日本" in 4
// bytes keeps "a日", 1 + 2 = 3, since "本" would make 5. Anything from the first \n or \r\n on is
// dropped.
TEST(Cp932, FittingPartKeepsWholeCharactersWithinTheRoom)
{
    const struct { const char* name; QString text; int room; QString prefix; } cases[] = {
        {"all fits",                QStringLiteral("abc"),              4, QStringLiteral("abc")},
        {"cut single bytes",        QStringLiteral("abcdef"),           4, QStringLiteral("abcd")},
        {"double byte not halved",  QStringLiteral("a日本"),            4, QStringLiteral("a日")},
        {"nothing fits",            QStringLiteral("日"),               1, QString()},
        {"zero bytes",              QStringLiteral("a"),                0, QString()},
        {"pair not split",          QStringLiteral("a\U0001F600b"),     2, QStringLiteral("a")},
        {"pair kept whole",         QStringLiteral("a\U0001F600b"),     3, QStringLiteral("a\U0001F600")},
        {"half-width kana",         QStringLiteral("ｱｲｳｴｵ"),            4, QStringLiteral("ｱｲｳｴ")},
        {"no limit",                QStringLiteral("abcdef日本"),      -1, QStringLiteral("abcdef日本")},
        {"first line only",         QStringLiteral("ab\ncd"),          4, QStringLiteral("ab")},
        {"first line without limit", QStringLiteral("日\r\n本"),       -1, QStringLiteral("日")},
        {"line break first",        QStringLiteral("\nab"),            4, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932FittingPart(c.text, c.room), c.prefix) << c.name;
}
