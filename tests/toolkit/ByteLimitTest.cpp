// The byte limit of edit fields: the room an insertion has, and how much of it goes in, counted
// in bytes of the Japanese ANSI code page whichever encoding the text is in.
#include "ByteLimit.h"

#include <gtest/gtest.h>

#include "Cp932Text.h"

namespace {

// The cases expect the room to be the limit minus the text's bytes plus the bytes the selection
// frees, never below zero. For example, limit 4 with text 4 and 2 selected gives 4 - 4 + 2 = 2,
// and text 7 with 2 selected gives 4 - 7 + 2 = -1, which becomes 0. A limit of 0 gives -1.
TEST(ByteLimit, RoomIsWhatTheLimitLeavesAfterTheTextAndTheSelection)
{
    const struct {
        const char* name;
        int limit;
        int textBytes;
        int replacedBytes;
        int room;  // -1: no limit
    } cases[] = {
        {"empty field", 4, 0, 0, 4},
        {"partly filled", 4, 3, 0, 1},
        {"full", 4, 4, 0, 0},
        {"full, all selected", 4, 4, 4, 4},
        {"full, a double-byte character selected", 4, 4, 2, 2},
        {"text set by the program beyond the limit", 4, 7, 0, 0},
        {"beyond the limit, part selected", 4, 7, 2, 0},
        {"no limit", 0, 100, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoomFor(c.limit, c.textBytes, c.replacedBytes), c.room) << c.name;
}

// Each case expects the longest run of whole characters that fits in room, stopping before the
// first CR or LF; room -1 lifts the byte limit but not the line-break cut. For example, "a日本" in
// room 4: a takes 1 byte and 日 takes 2, making 3, and 本 would make 5, so "a日" is taken.
TEST(ByteLimit, TakesWholeCharactersUpToTheFirstLineBreak)
{
    using namespace Cp932;
    const struct {
        const char* name;
        std::string insertion;
        int room;
        // The encoding only tells how to split insertion into characters. In the katakana case
        // each character is three bytes of UTF-8 but counts as one, so four fit in room 4.
        const TTextEncoding& encoding;
        std::string taken;
    } cases[] = {
        {"all fits", "abc", 4, Utf8Encoding(), "abc"},
        {"single bytes cut at the room", "abcdef", 4, Utf8Encoding(), "abcd"},
        {"a double-byte character is never halved", u8"a日本", 4, Utf8Encoding(), u8"a日"},
        {"half-width katakana take one byte each", u8"ｱｲｳｴｵ", 4, Utf8Encoding(), u8"ｱｲｳｴ"},
        {"nothing fits", u8"日", 1, Utf8Encoding(), ""},
        {"no room", "a", 0, Utf8Encoding(), ""},
        {"no limit", u8"abcdef日本", -1, Utf8Encoding(), u8"abcdef日本"},
        {"stops at a line feed", "ab\ncd", 4, Utf8Encoding(), "ab"},
        {"stops at a carriage return without limit", u8"日\r\n本", -1, Utf8Encoding(), u8"日"},
        {"a line break first takes nothing", "\nab", 4, Utf8Encoding(), ""},
        {"CP932: a double-byte character is never halved", "a" + kSha + kShin, 4, Cp932Encoding(), "a" + kSha},
        {"CP932: a character whose second byte is \\ counts two", kHyo + kNou, 3, Cp932Encoding(), kHyo},
        {"CP932: half-width katakana take one byte", kHalfA + kHalfA + kA, 3, Cp932Encoding(), kHalfA + kHalfA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittingInsertion(c.insertion, c.room, c.encoding), c.taken) << c.name;
}

}  // namespace
