#include "CropRect.h"

#include <algorithm>

#include "Errors.h"
#include "IntegerText.h"
#include "Messages.h"

namespace {

// The texts' values, or the first text in field order that is no integer text.
struct TConversion {
    std::optional<TCropRect> rect;
    const std::string* notAnInteger = nullptr;
};

TConversion Convert(const TCropTexts& texts)
{
    const std::string* const inOrder[] = {&texts.x, &texts.y, &texts.width, &texts.height};
    std::int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::int32_t> value = ParseIntegerText(*inOrder[i]);
        if (!value)
            return {std::nullopt, inOrder[i]};
        values[i] = *value;
    }
    return {TCropRect{values[0], values[1], values[2], values[3]}};
}

// An empty crop would be written as an empty file, destroying what was there. A large one is
// made if memory allows; the encoder refuses one wider or higher than a JPEG can be.
bool IsMakeable(const TCropRect& rect) { return rect.width >= 1 && rect.height >= 1; }

}  // namespace

TCropRect CropRectOf(const TCropTexts& texts)
{
    const TConversion conversion = Convert(texts);
    if (!conversion.rect)
        throw EConvertError(Messages::NotAnInteger(*conversion.notAnInteger));
    const TCropRect& rect = *conversion.rect;
    if (!IsMakeable(rect))
        throw EInvalidCropSize(Messages::InvalidCropSize(rect.width, rect.height));
    return rect;
}

std::optional<TCropRect> MakeableCropRectOf(const TCropTexts& texts)
{
    const std::optional<TCropRect> rect = Convert(texts).rect;
    if (!rect || !IsMakeable(*rect))
        return std::nullopt;
    return rect;
}

TSpan CoveredSpan(std::int32_t start, std::int32_t size, std::int64_t pictureSize)
{
    const std::int64_t first = std::max<std::int64_t>(start, 0);
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(start) + size, pictureSize);
    if (first >= end)
        return {};
    return {first, end};
}
