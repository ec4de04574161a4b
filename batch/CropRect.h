// The crop rectangle: what the four number fields describe, and the one conversion of their
// texts into it that every way of cropping shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts of the four number fields, converted afresh for every file.
struct TCropTexts {
    std::string x;       // horizontal start
    std::string y;       // vertical start
    std::string width;   // crop width
    std::string height;  // crop height
};

// The w by h pixels from column x, row y of the source; parts of it may lie outside the source.
struct TCropRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The half-open range [first, end) of picture columns or rows; 64-bit, as a start plus a size
// may pass the 32-bit range.
struct TSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;
    bool Empty() const { return first >= end; }
    std::int64_t Size() const { return Empty() ? 0 : end - first; }
};

// Converts the texts in the order horizontal start, vertical start, width, height. Throws
// EConvertError ("'%s' は整数ではありません") naming the first that is no integer text, then
// EInvalidCropSize for a width or height below 1.
TCropRect CropRectOf(const TCropTexts& texts);

// The rectangle CropRectOf gives, or nothing where it would throw.
std::optional<TCropRect> MakeableCropRectOf(const TCropTexts& texts);

// The picture positions that a run of size positions from start covers, in a picture of
// pictureSize positions; empty when the run misses the picture.
TSpan CoveredSpan(std::int32_t start, std::int32_t size, std::int64_t pictureSize);
