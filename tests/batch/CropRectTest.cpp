// The one conversion of the four crop texts: its order, its failures, and the rectangle that
// both the full decode and the region decoder take from it. Only an empty crop is refused here;
// memory and the encoder decide about large ones.
#include <gtest/gtest.h>

#include <optional>

#include "CropRect.h"
#include "Errors.h"
#include "FailureOf.h"

namespace {

struct TConversionCase {
    const char* name;
    TCropTexts texts;
    const char* message;  // nullptr: converts to the rectangle below
    TCropRect rect;
};

const TConversionCase kConversionCases[] = {
    {"plain", {"1", "2", "30", "40"}, nullptr, {1, 2, 30, 40}},
    {"hex, sign and leading spaces", {"$10", " -8", "0x20", "+4"}, nullptr, {16, -8, 32, 4}},
    {"starts at the 32-bit ends", {"-2147483648", "2147483647", "1", "1"}, nullptr, {-2147483648, 2147483647, 1, 1}},
    {"wider than a JPEG: the encoder refuses that", {"0", "0", "65501", "1"}, nullptr, {0, 0, 65501, 1}},
    {"the largest sizes", {"0", "0", "2147483647", "2147483647"}, nullptr, {0, 0, 2147483647, 2147483647}},
    {"the horizontal start is named first", {"a", "b", "c", "d"}, "'a' は整数ではありません", {}},
    {"then the vertical start", {"0", "b", "c", "d"}, "'b' は整数ではありません", {}},
    {"then the width", {"0", "0", "c", "d"}, "'c' は整数ではありません", {}},
    {"then the height", {"0", "0", "1", "d"}, "'d' は整数ではありません", {}},
    {"a bad text comes before a bad size", {"0", "0", "0", ""}, "'' は整数ではありません", {}},
    {"zero width", {"0", "0", "0", "5"}, "切り抜きサイズ 0 × 5 の画像は作成できません", {}},
    {"negative height", {"0", "0", "5", "-1"}, "切り抜きサイズ 5 × -1 の画像は作成できません", {}},
};

TEST(CropRectOf, ConvertsInFieldOrderAndRefusesWhatCannotBeMade)
{
    for (const TConversionCase& c : kConversionCases) {
        SCOPED_TRACE(c.name);
        if (c.message != nullptr) {
            EXPECT_EQ(FailureOf<EVelmoraError>([&] { CropRectOf(c.texts); }), c.message);
            continue;
        }
        const TCropRect rect = CropRectOf(c.texts);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
    }
}

// The region decoder asks without failing, and must take its fast path exactly where the full
// path would make a crop.
TEST(MakeableCropRectOf, GivesARectangleExactlyWhereTheConversionSucceeds)
{
    for (const TConversionCase& c : kConversionCases) {
        SCOPED_TRACE(c.name);
        const std::optional<TCropRect> rect = MakeableCropRectOf(c.texts);
        ASSERT_EQ(rect.has_value(), c.message == nullptr);
        if (!rect)
            continue;
        EXPECT_EQ(rect->x, c.rect.x);
        EXPECT_EQ(rect->y, c.rect.y);
        EXPECT_EQ(rect->width, c.rect.width);
        EXPECT_EQ(rect->height, c.rect.height);
    }
}

TEST(CoveredSpan, ClipsARunToThePicture)
{
    const struct {
        const char* name;
        std::int32_t start;
        std::int32_t size;
        std::int64_t pictureSize;
        std::int64_t first;
        std::int64_t end;  // first == end: empty
    } cases[] = {
        {"inside", 10, 20, 100, 10, 30},
        {"past the end", 90, 20, 100, 90, 100},
        {"before the start", -5, 20, 100, 0, 15},
        {"over both ends", -5, 200, 100, 0, 100},
        {"just after the end", 100, 5, 100, 0, 0},
        {"just before the start", -5, 5, 100, 0, 0},
        {"start plus size past 32 bits", 2147483647, 2147483647, 100, 0, 0},
        {"most negative start", -2147483647 - 1, 10, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSpan span = CoveredSpan(c.start, c.size, c.pictureSize);
        EXPECT_EQ(span.Empty(), c.first == c.end);
        if (span.Empty())
            continue;
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.end, c.end);
        EXPECT_EQ(span.Size(), c.end - c.first);
    }
}

}  // namespace
