/*
 * Checks LimitTypedText, which compares a field's text before and after one edit, given the caret
 * after the edit, and either lets the change stand or gives the text and caret to show instead.
 * Every case uses a limit of 4 bytes counted in CP932. The cases cover typing, pastes, replaced
 * selections and texts that the program set beyond the limit, which may shrink but never grow.
 */
#include "TypingLimit.h"

#include <gtest/gtest.h>

namespace {

// CP932 bytes, written out so the cases mean the same on every build.
const std::string kHyo = "\x95\x5C";  // 表: its second byte is "\"
const std::string kA = "\x83\x41";    // ア: its second byte is "A"
const std::string kHalfA = "\xB1";    // ｱ: half-width katakana, one byte

}  // namespace

// For example, "1" becoming "1abcdef" with the caret at 7: one byte is used and three are left, so
// only "abc" goes in and the caret sits after it at 4. For "123" plus kHyo there is one byte of
// room, so none of the two-byte character goes in and the caret goes back to 3. For "123456" to
// "1xy456", two bytes replace one in a text already over the limit, so the old text returns with
// the caret at 1.
TEST(TypingLimitTest, KeepsOnlyWhatFitsOfTheInputInWholeCharacters)
{
    const struct {
        const char* name;
        std::string before;
        std::string after;
        std::size_t caret;
        std::optional<std::string> shown;  // nothing: the change stands
        std::size_t shownCaret;
    } cases[] = {
        {"typing within the limit", "12", "123", 3, std::nullopt, 0},
        {"typing the fourth byte", "123", "1234", 4, std::nullopt, 0},
        {"a fifth byte is refused", "1234", "12345", 5, "1234", 4},
        {"typed in the middle", "1234", "12x34", 3, "1234", 2},
        {"a paste cut to the room left", "1", "1abcdef", 7, "1abc", 4},
        {"a paste in the middle cut to the room left", "14", "1abc4", 4, "1ab4", 3},
        {"a double-byte character fits in two bytes", "12", "12" + kHyo, 4, std::nullopt, 0},
        {"a double-byte character never split", "123", "123" + kHyo, 5, "123", 3},
        {"a paste of double-byte characters keeps whole ones", "", kA + kHyo + kA, 6, kA + kHyo, 4},
        {"a half-width katakana counts one byte", "123", "123" + kHalfA, 4, std::nullopt, 0},
        {"a replaced selection", "1234", "1x4", 2, std::nullopt, 0},
        {"deleting from a long text set by the program", "123456", "12345", 5, std::nullopt, 0},
        {"replacing part of a long text with less", "123456", "1x56", 2, std::nullopt, 0},
        {"replacing part of a long text gains no room", "123456", "1xy456", 3, "123456", 1},
        {"replacing all of a long text", "123456", "abcdef", 6, "abcd", 4},
        {"a long text may not grow", "123456", "1234567", 7, "123456", 6},
        {"a pasted line break ends what goes in", "1", "1a\nb", 4, "1a", 2},
    };
    for (const auto& c : cases) {
        // The caret that is passed in marks the end of the edit, and the shown caret marks the end
        // of what was kept of it.
        const std::optional<TTypedText> result = LimitTypedText(c.before, c.after, c.caret, 4, Cp932Encoding());
        ASSERT_EQ(result.has_value(), c.shown.has_value()) << c.name;
        if (!result)
            continue;
        EXPECT_EQ(result->text, *c.shown) << c.name;
        EXPECT_EQ(result->caret, c.shownCaret) << c.name;
    }
}
