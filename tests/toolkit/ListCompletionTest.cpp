// List completion: which entry a typed character completes to, and what the text becomes.
#include "ListCompletion.h"

#include <gtest/gtest.h>

#include "Cp932Text.h"

namespace {

TEST(ListCompletion, CompletesToTheFirstEntryThatBeginsWithTheCandidate)
{
    const std::vector<std::string> items = {"_x", "_crop", "_Cut", "", u8"日本_a"};
    const struct {
        const char* name;
        const char* front;  // the text in front of the selection
        const char* typed;
        bool completes;
        const char* text;
        std::size_t selectionStart;
    } cases[] = {
        {"first character", "", "_", true, "_x", 1},
        {"first match in list order", "_", "c", true, "_crop", 2},
        {"the typed letters keep their case", "_", "C", true, "_Crop", 2},
        {"a longer candidate picks a later entry", "_c", "u", true, "_cut", 3},
        {"an entry typed out whole leaves no rest", "_cro", "p", true, "_crop", 5},
        {"a multi-byte character counts whole", u8"日", u8"本", true, u8"日本_a", 6},
        {"no entry begins with the candidate", "_", "z", false, "", 0},
        {"longer than every entry", "_crop", "s", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TCompletion> completion = CompleteFromList(c.front, c.typed, items, Utf8Encoding());
        ASSERT_EQ(completion.has_value(), c.completes);
        if (!completion)
            continue;
        EXPECT_EQ(completion->text, c.text);
        EXPECT_EQ(completion->selectionStart, c.selectionStart);
    }
}

TEST(ListCompletion, AnEmptyListCompletesNothing)
{
    EXPECT_FALSE(CompleteFromList("", "a", {}, Utf8Encoding()).has_value());
}

// A backend may compare as its system does; the rest then follows the part of the entry that
// its comparison matched, however long that is.
TEST(ListCompletion, TakesTheRestAfterWhatTheBackendsComparisonMatched)
{
    const auto firstTwoMatchAnything = [](std::string_view entry, std::string_view) -> std::optional<std::size_t> {
        return entry.size() >= 2 ? std::optional<std::size_t>(2) : std::nullopt;
    };
    const std::optional<TCompletion> completion = CompleteFromList("", "q", {"x", "xyz"}, firstTwoMatchAnything);
    ASSERT_TRUE(completion.has_value());
    EXPECT_EQ(completion->text, "qz");
    EXPECT_EQ(completion->selectionStart, 1u);
}

// The narrow comparison the Windows backend gives the rule: letters fold only where they are
// characters of their own.
TEST(ListCompletion, TheNarrowComparisonFoldsOnlySingleByteLetters)
{
    using namespace Cp932;
    const struct {
        const char* name;
        std::string entry;
        std::string candidate;
        const TTextEncoding& encoding;
        std::optional<std::size_t> matched;
    } cases[] = {
        {"letters in either case", "_Crop", "_cR", Utf8Encoding(), 3},
        {"another letter", "_crop", "_cx", Utf8Encoding(), std::nullopt},
        {"longer than the entry", "_c", "_cr", Utf8Encoding(), std::nullopt},
        {"UTF-8 characters whole", u8"日本_a", u8"日", Utf8Encoding(), 3},
        {"full-width letters keep their case", u8"Ａb", u8"ａ", Utf8Encoding(), std::nullopt},
        {"CP932: the same double-byte character", kA + "x", kA, Cp932Encoding(), 2},
        {"CP932: a trail byte A is no letter", kA + "x", kDi, Cp932Encoding(), std::nullopt},
        {"CP932: a letter after a double-byte character", kSha + "X", kSha + "x", Cp932Encoding(), 3},
        {"CP932: the candidate would cut a character", kSha, "\x8E", Cp932Encoding(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiCaselessPrefix(c.entry, c.candidate, c.encoding), c.matched) << c.name;
}

}  // namespace
