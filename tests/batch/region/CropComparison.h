// Comparing the region decoder's crops with those of the full decode.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "PictureCrop.h"

namespace CropComparison {

struct TRect {
    int x;
    int y;
    int width;
    int height;
};

inline std::string Describe(const TRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) +
           "x" + std::to_string(rect.height);
}

// Rectangles anywhere in and around the picture, the same ones in every run.
inline std::vector<TRect> RandomRects(int width, int height, unsigned seed, int count)
{
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    std::vector<TRect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back({between(-20, width + 4), between(-20, height + 4), between(1, width / 2 + 20),
                         between(1, height / 2 + 20)});
    return rects;
}

inline TCropTexts TextsFor(const TRect& rect)
{
    return {std::to_string(rect.x), std::to_string(rect.y), std::to_string(rect.width),
            std::to_string(rect.height)};
}

// Where two crops first differ, or the empty text when they are the same.
inline std::string FirstDifference(const TBitmap& expected, const TBitmap& actual)
{
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        return "size differs";
    for (int row = 0; row < expected.Height(); ++row)
        for (int column = 0; column < expected.Width(); ++column)
            for (int sample = 0; sample < 3; ++sample)
                if (expected.ScanLine(row)[column * 3 + sample] != actual.ScanLine(row)[column * 3 + sample])
                    return "crop pixel " + std::to_string(column) + "," + std::to_string(row) + " differs";
    return "";
}

}  // namespace CropComparison
