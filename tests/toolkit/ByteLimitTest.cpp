// The byte limit of edit fields: the room an insertion has, and how much of it goes in.
#include "ByteLimit.h"

#include <gtest/gtest.h>

namespace {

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

TEST(ByteLimit, TakesWholeCharactersUpToTheFirstLineBreak)
{
    const TLimitedChar a{1, false};
    const TLimitedChar kanji{2, false};
    const TLimitedChar lf{1, true};
    const struct {
        const char* name;
        std::vector<TLimitedChar> insertion;
        int room;
        std::size_t taken;
    } cases[] = {
        {"all fits", {a, a, a}, 4, 3},
        {"single bytes cut at the room", {a, a, a, a, a}, 4, 4},
        {"a double-byte character is never halved", {a, kanji, kanji}, 4, 2},
        {"nothing fits", {kanji}, 1, 0},
        {"no room", {a}, 0, 0},
        {"no limit", {a, kanji, a, kanji, kanji}, -1, 5},
        {"stops at a line break", {a, lf, a}, 4, 1},
        {"stops at a line break without limit", {kanji, lf, kanji}, -1, 1},
        {"a line break first takes nothing", {lf, a}, 4, 0},
        {"empty insertion", {}, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittingCharacters(c.insertion, c.room), c.taken) << c.name;
}

}  // namespace
