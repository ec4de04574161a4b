#include "JpegRegionPlan.h"

#include <algorithm>

TSpan WidenedSpan(TSpan span, std::int64_t margin, std::int64_t pictureSize)
{
    if (span.Empty())
        return span;
    return {std::max<std::int64_t>(span.first - margin, 0),
            std::min<std::int64_t>(span.end + margin, pictureSize)};
}
