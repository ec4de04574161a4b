#include "CropMemoryNeed.h"

#include <exception>

#include "JpegObjects.h"
#include "JpegRegionPlan.h"
#include "JpegRegionSource.h"

namespace {

// Buffers, rows and tables that every file takes whatever its size.
constexpr double kBaseNeed = 8.0 * 1024 * 1024;

// Bytes a pixel takes where the full path holds the decoded picture and its source bytes.
constexpr double kFullPathBytesPerPixel = 4;

// The coefficients of every block of every component: what the library keeps for a file whose
// scans must all be read before the first row comes out.
double CoefficientBytes(const jpeg_decompress_struct& info)
{
    double bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const double width = static_cast<double>(info.image_width) * component.h_samp_factor / info.max_h_samp_factor;
        const double height = static_cast<double>(info.image_height) * component.v_samp_factor / info.max_v_samp_factor;
        bytes += (width / DCTSIZE + 1) * (height / DCTSIZE + 1) * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

bool HasOneSamplePerMcuChroma(const jpeg_decompress_struct& info)
{
    for (int c = 1; c < info.num_components; ++c)
        if (info.comp_info[c].h_samp_factor != 1 || info.comp_info[c].v_samp_factor != 1)
            return false;
    return true;
}

double NeedFromHeader(const jpeg_decompress_struct& info, const TCropTexts& texts, bool paletteMode)
{
    const std::optional<TCropRect> rect = MakeableCropRectOf(texts);
    double need = kBaseNeed;
    if (rect)
        need += 3.0 * rect->width * rect->height;
    if (info.progressive_mode || info.comps_in_scan < info.num_components)
        need += CoefficientBytes(info);
    // Palette mode, texts that give no crop and rare layouts decode the whole picture.
    if (paletteMode || !rect || !HasOneSamplePerMcuChroma(info))
        need += kFullPathBytesPerPixel * info.image_width * info.image_height;
    return need;
}

}  // namespace

std::size_t CropMemoryNeed(const std::string& path, const TCropTexts& texts, bool paletteMode)
{
    try {
        TJpegFileSource source(path);
        TJpegDecompressor decompressor;
        TJpegHeaderRead header{decompressor.get(), &source};
        decompressor.Run(ReadJpegHeader, &header);
        return static_cast<std::size_t>(NeedFromHeader(*decompressor.get(), texts, paletteMode));
    } catch (const std::exception&) {  // the decode that follows reports it, in its own order
        return static_cast<std::size_t>(kBaseNeed);
    }
}
