#include "ListCompletion.h"

#include <gtest/gtest.h>

TEST(ListCompletionTest, CompletesFromTheFirstEntryThatBeginsWithTheCandidate)
{
    const std::vector<std::string> suffixes = {"_x", "0", "_0", "_1"};
    const std::vector<std::string> prefixes = {"", "img", "pic"};
    // CP932 bytes: 表示, 表, and ヂ, whose trail byte is "a" (that of ア is "A").
    const std::vector<std::string> japanese = {"\x95\x5C\x8E\xA6", "\x95\x5C", "\x83\x61"};
    const struct {
        const char* name;
        const std::vector<std::string>& items;
        std::string front;
        std::string typed;
        std::optional<std::string> text;
        std::size_t selectionStart;
    } cases[] = {
        {"first match in list order", suffixes, "", "_", "_x", 1},
        {"a longer candidate", suffixes, "_", "1", "_1", 2},
        {"an entry typed whole selects nothing", suffixes, "_", "x", "_x", 2},
        {"letters compare without case", prefixes, "I", "M", "IMg", 2},
        {"the typed case stays", prefixes, "", "P", "Pic", 1},
        {"no entry begins so", prefixes, "i", "x", std::nullopt, 0},
        {"the empty entry completes nothing", prefixes, "", "z", std::nullopt, 0},
        {"a double-byte character as one", japanese, "", "\x95\x5C", "\x95\x5C\x8E\xA6", 2},
        {"a double-byte character not matched by its bytes alone", japanese, "", "\x95\x41",
         std::nullopt, 0},
        {"a trail byte is no letter to compare without case", japanese, "", "\x83\x41",
         std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TCompletion> result = CompleteFromList(c.front, c.typed, c.items, Cp932Encoding());
        ASSERT_EQ(result.has_value(), c.text.has_value()) << c.name;
        if (!result)
            continue;
        EXPECT_EQ(result->text, *c.text) << c.name;
        EXPECT_EQ(result->selectionStart, c.selectionStart) << c.name;
    }
}
