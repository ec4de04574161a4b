// Cutting the crop rectangle out of a source picture.
#include "PictureCrop.h"

#include <cstring>

namespace {

void CopyPaletteRow(const std::uint8_t* source, const std::vector<TPaletteEntry>& palette,
                    std::int64_t count, std::uint8_t* out)
{
    for (std::int64_t i = 0; i < count; ++i, out += 3) {
        const std::size_t index = source[i];
        if (index >= palette.size())
            continue;  // no colour to give: the pixel keeps its white
        out[0] = palette[index].blue;
        out[1] = palette[index].green;
        out[2] = palette[index].red;
    }
}

// Copies the pixels of the rectangle that lie inside the source; the others keep their white.
void CopyInsideSource(const TBitmap& source, const TCropRect& rect, TBitmap& crop)
{
    const TSpan columns = CoveredSpan(rect.x, rect.width, source.Width());
    const TSpan rows = CoveredSpan(rect.y, rect.height, source.Height());
    if (columns.Empty() || rows.Empty())
        return;
    const std::int64_t count = columns.Size();
    for (std::int64_t row = rows.first; row < rows.end; ++row) {
        const std::uint8_t* in = source.ScanLine(static_cast<std::int32_t>(row)) +
                                 columns.first * source.BytesPerPixel();
        std::uint8_t* out = crop.ScanLine(static_cast<std::int32_t>(row - rect.y)) + (columns.first - rect.x) * 3;
        if (source.PixelFormat() == TPixelFormat::pf24bit)
            std::memcpy(out, in, static_cast<std::size_t>(count) * 3);
        else
            CopyPaletteRow(in, source.Palette(), count, out);
    }
}

}  // namespace

TBitmap CutCropPicture(const TBitmap& source, const TCropTexts& texts)
{
    const TCropRect rect = CropRectOf(texts);
    TBitmap crop;
    crop.SetSize(rect.width, rect.height, TPixelFormat::pf24bit);
    CopyInsideSource(source, rect, crop);
    return crop;
}
