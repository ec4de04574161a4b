/*
 * Checks AnsiByteLength and AnsiPrefix for UTF-8 and CP932 input. AnsiByteLength gives the number
 * of bytes the text would take in CP932. AnsiPrefix gives the longest run of whole characters that
 * fits within a byte limit.
 */
#include "ByteLength.h"

#include <gtest/gtest.h>

#include <string>

#include "Cp932Text.h"

TEST(ByteLength, Utf8TextCountsAsCp932Would)
{
    // In UTF-8, ASCII and half-width katakana from U+FF61 to U+FF9F count one byte each, and every
    // other character counts two, even one of four UTF-8 bytes. So "a日ｱ" is 1 + 2 + 1 = 4.
    const struct { const char* name; const char* text; std::size_t bytes; } cases[] = {
        {"empty",                    "",                   0},
        {"ascii",                    "ab_1",               4},
        {"control and delete",       "\t\x7f",             2},
        {"kanji",                    u8"日本",               4},
        {"full-width letter",        u8"Ａ",                 2},
        {"latin-1 letter",           u8"é",                  2},
        {"half-width katakana",      u8"ｱｲｳ",                3},
        {"first half-width kana",    u8"\uFF61",             1},
        {"last half-width kana",     u8"\uFF9F",             1},
        {"just before half-width",   u8"\uFF60",             2},
        {"just after half-width",    u8"\uFFA0",             2},
        {"four-byte character",      u8"\U0001F600",         2},
        {"mixed",                    u8"a日ｱ",               4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnsiByteLength(c.text, Utf8Encoding()), c.bytes);
    }
}

TEST(ByteLength, Cp932TextIsItsOwnLength)
{
    using namespace Cp932;
    // CP932 text is already in the bytes being counted, so its length is its size.
    EXPECT_EQ(AnsiByteLength("ab_1", Cp932Encoding()), 4u);
    EXPECT_EQ(AnsiByteLength(kA + kSo, Cp932Encoding()), 4u);
    EXPECT_EQ(AnsiByteLength("a" + kHalfA + kHyo, Cp932Encoding()), 4u);
}

TEST(ByteLength, PrefixKeepsWholeCharactersWithinTheBytes)
{
    using namespace Cp932;
    // The limit is counted in CP932 bytes, while the prefix comes back in the input's encoding.
    // For a, an emoji and b, a limit of 3 takes a (1) and the emoji (2), but a limit of 2 takes
    // only a, since a character is never split.
    const struct {
        const char* name;
        const TTextEncoding& encoding;
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    } cases[] = {
        {"all fits",                   Utf8Encoding(),  "abc",                4, "abc"},
        {"cut single bytes",           Utf8Encoding(),  "abcdef",             4, "abcd"},
        {"double byte not halved",     Utf8Encoding(),  u8"a日本",              4, u8"a日"},
        {"nothing fits",               Utf8Encoding(),  u8"日",                 1, ""},
        {"zero bytes",                 Utf8Encoding(),  "a",                  0, ""},
        {"four-byte character whole",  Utf8Encoding(),  u8"a\U0001F600b",       2, "a"},
        {"four-byte character kept",   Utf8Encoding(),  u8"a\U0001F600b",       3, u8"a\U0001F600"},
        {"half-width kana",            Utf8Encoding(),  u8"ｱｲｳｴｵ",              4, u8"ｱｲｳｴ"},
        {"cp932 double byte whole",    Cp932Encoding(), "a" + kHyo + kA,      4, "a" + kHyo},
        {"cp932 nothing fits",         Cp932Encoding(), kSo,                  1, ""},
        {"cp932 half-width kana",      Cp932Encoding(), kHalfA + kHalfA + kA, 3, kHalfA + kHalfA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnsiPrefix(c.text, c.maxBytes, c.encoding), c.prefix);
    }
}
