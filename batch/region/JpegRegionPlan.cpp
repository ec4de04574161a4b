/*
 * Widens spans within the picture's bounds, and admits only the sampling layouts whose region
 * decode matches the full decode.
 */
#include "JpegRegionPlan.h"

#include <algorithm>

TSpan WidenedSpan(TSpan span, std::int64_t margin, std::int64_t pictureSize)
{
    if (span.Empty())
        return span;
    return {std::max<std::int64_t>(span.first - margin, 0),
            std::min<std::int64_t>(span.end + margin, pictureSize)};
}

bool IsProvenLayout(const jpeg_decompress_struct& info)
{
    if (info.num_components == 1)
        return true;
    const jpeg_component_info* components = info.comp_info;
    for (int i = 1; i < 3; ++i)
        if (components[i].h_samp_factor != 1 || components[i].v_samp_factor != 1)
            return false;
    const int h = components[0].h_samp_factor;
    const int v = components[0].v_samp_factor;
    // Luma 2x2 passes as 4:2:0 and 4x1 as 4:1:1. A luma of 3x1 or 4x2 takes the full path.
    return (h <= 2 && v <= 2) || (h == 4 && v == 1);
}
