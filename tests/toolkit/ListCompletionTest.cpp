// List completion: which entry a typed character completes to, and what the text becomes.
#include "ListCompletion.h"

#include <gtest/gtest.h>

namespace {

// ASCII letters without regard to case, every other byte as it is: enough to show the rule.
std::optional<std::size_t> AsciiCaselessPrefix(std::string_view entry, std::string_view candidate)
{
    if (entry.size() < candidate.size())
        return std::nullopt;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(entry[i]) != fold(candidate[i]))
            return std::nullopt;
    }
    return candidate.size();
}

TEST(ListCompletion, CompletesToTheFirstEntryThatBeginsWithTheCandidate)
{
    const std::vector<std::string> items = {"_x", "_crop", "_Cut", "", "日本_a"};
    const struct {
        const char* name;
        const char* front;  // the text in front of the selection
        const char* typed;
        bool completes;
        const char* text;
        std::size_t restStart;
    } cases[] = {
        {"first character", "", "_", true, "_x", 1},
        {"first match in list order", "_", "c", true, "_crop", 2},
        {"the typed letters keep their case", "_", "C", true, "_Crop", 2},
        {"a longer candidate picks a later entry", "_c", "u", true, "_cut", 3},
        {"an entry typed out whole leaves no rest", "_cro", "p", true, "_crop", 5},
        {"a multi-byte character counts whole", "日", "本", true, "日本_a", 6},
        {"no entry begins with the candidate", "_", "z", false, "", 0},
        {"longer than every entry", "_crop", "s", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TCompletion> completion = CompleteFromList(c.front, c.typed, items, AsciiCaselessPrefix);
        ASSERT_EQ(completion.has_value(), c.completes);
        if (!completion)
            continue;
        EXPECT_EQ(completion->text, c.text);
        EXPECT_EQ(completion->restStart, c.restStart);
    }
}

TEST(ListCompletion, AnEmptyListCompletesNothing)
{
    EXPECT_FALSE(CompleteFromList("", "a", {}, AsciiCaselessPrefix).has_value());
}

}  // namespace
