#include "CropMemoryNeed.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "FileHandle.h"
#include "JpegObjects.h"
#include "JpegRegionPlan.h"
#include "JpegRegionSource.h"

namespace {

// Buffers, rows and tables that every file takes whatever its size.
constexpr std::uint64_t kFixedNeed = std::uint64_t{8} << 20;

std::uint64_t FileSize(const std::string& path)
{
    TFileHandle file;
    if (file.OpenForReading(path) != TOpenOutcome::Opened)
        return 0;
    return file.Size().value_or(0);
}

std::uint64_t RoundedUp(std::uint64_t value, int multiple)
{
    const std::uint64_t step = static_cast<std::uint64_t>(multiple);
    return (value + step - 1) / step * step;
}

// What the library keeps for a file whose scans must all be read before the first row comes
// out: each component's blocks, its rows and columns of blocks rounded up to whole MCUs.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info)
{
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const std::uint64_t columns = RoundedUp(component.width_in_blocks, component.h_samp_factor);
        const std::uint64_t rows = RoundedUp(component.height_in_blocks, component.v_samp_factor);
        blocks += columns * rows;
    }
    return blocks * sizeof(JBLOCK);
}

// The full path's picture: a colour picture's blue, green and red samples, or in palette mode
// its indices plus the library's copy of every pixel for the second pass of the quantiser. A
// gray picture is quantised in one pass to one index a pixel.
std::uint64_t FullPictureBytes(const jpeg_decompress_struct& info, bool paletteMode)
{
    const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
    if (info.num_components == 1)
        return pixels;
    return paletteMode ? 4 * pixels : 3 * pixels;
}

// Palette mode quantises over the whole picture, and texts that give no crop fail only after
// the whole picture is decoded: the full path, whatever the file.
bool TextsTakeFullPath(bool hasRect, bool paletteMode) { return paletteMode || !hasRect; }

}  // namespace

TCropMemoryNeed CropMemoryNeedOf(const std::string& path, const TCropTexts& texts, bool paletteMode)
{
    const std::optional<TCropRect> rect = MakeableCropRectOf(texts);
    const std::uint64_t fileSize = FileSize(path);
    TCropMemoryNeed need;
    need.fixed = kFixedNeed;
    if (rect)
        need.crop = std::uint64_t{3} * static_cast<std::uint64_t>(rect->width) * static_cast<std::uint64_t>(rect->height);
    try {
        TJpegFileSource source(path);
        TJpegDecompressor decompressor;
        TJpegHeaderRead header{decompressor.get(), &source};
        decompressor.Run(ReadJpegHeader, &header);
        jpeg_decompress_struct& info = *decompressor.get();
        const bool multiScan = jpeg_has_multiple_scans(&info);
        const bool fullPath = TextsTakeFullPath(rect.has_value(), paletteMode) || !IsProvenLayout(info);
        if (multiScan)
            need.coefficients = CoefficientBytes(info);
        // The region path holds the rest of a file of several scans; the full path all of it.
        if (multiScan || fullPath)
            need.fileBytes = fileSize;
        if (fullPath)
            need.picture = FullPictureBytes(info, paletteMode);
    } catch (const std::exception&) {  // the decode that follows reports it, in its own order
        // The full path reads the whole file before it finds the header unreadable.
        if (TextsTakeFullPath(rect.has_value(), paletteMode))
            need.fileBytes = fileSize;
    }
    return need;
}
