#include "JpegRestartFilter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;

bool IsRestartMarker(std::uint8_t code) { return code >= JPEG_RST0 && code <= JPEG_RST0 + 7; }

// What the library does with a restart marker it meets where it expected another one, by how
// far the marker's number is ahead of the expected one (modulo 8).
enum class TRecovery { takeIt, waitForIt, skipIt };

TRecovery RecoveryFor(int ahead)
{
    if (ahead == 1 || ahead == 2)  // one of the next two: the interval in between reads nothing
        return TRecovery::waitForIt;
    if (ahead == 6 || ahead == 7)  // one of the last two: scan on to the next marker
        return TRecovery::skipIt;
    return TRecovery::takeIt;      // the expected one, or too far off to tell
}

}  // namespace

bool HasRestartShortcut(const jpeg_decompress_struct& info)
{
    return !info.progressive_mode && !info.arith_code && info.restart_interval > 0 &&
           info.num_components == 3 && info.comps_in_scan == info.num_components;
}

TMcuWindow CropMcuWindow(const jpeg_decompress_struct& info, TRegionSpan rows, TRegionSpan decodedColumns)
{
    const std::int64_t mcuHeight = static_cast<std::int64_t>(DCTSIZE) * info.max_v_samp_factor;
    const std::int64_t mcuWidth = static_cast<std::int64_t>(DCTSIZE) * info.max_h_samp_factor;
    const std::int64_t lastRow = static_cast<std::int64_t>(info.MCU_rows_in_scan) - 1;
    TMcuWindow window;
    window.firstRow = std::max<std::int64_t>(rows.first / mcuHeight - 1, 0);
    window.lastRow = std::min<std::int64_t>((rows.end - 1) / mcuHeight + 1, lastRow);
    window.firstColumn = decodedColumns.first / mcuWidth;
    window.lastColumn = (decodedColumns.end - 1) / mcuWidth;
    return window;
}

TRestartIntervalFilter::TRestartIntervalFilter(TRestartLayout layout, TMcuWindow window)
    : layout(layout),
      window(window),
      lastBoundary((layout.mcusPerRow * layout.mcuRows + layout.interval - 1) / layout.interval - 1),
      keepData(DataNeeded(0))
{
}

// Whether any MCU of the interval lies in the window. An interval that spans three rows or more
// holds a whole row, so the loop ends by its second row in the window.
bool TRestartIntervalFilter::IntervalNeeded(std::int64_t interval) const
{
    const std::int64_t first = interval * layout.interval;
    const std::int64_t last = std::min(first + layout.interval, layout.mcusPerRow * layout.mcuRows) - 1;
    const std::int64_t firstRow = first / layout.mcusPerRow;
    const std::int64_t lastRow = last / layout.mcusPerRow;
    for (std::int64_t row = std::max(firstRow, window.firstRow); row <= std::min(lastRow, window.lastRow); ++row) {
        const std::int64_t from = row == firstRow ? first % layout.mcusPerRow : 0;
        const std::int64_t to = row == lastRow ? last % layout.mcusPerRow : layout.mcusPerRow - 1;
        if (from <= window.lastColumn && to >= window.firstColumn)
            return true;
    }
    return false;
}

// Whether the data of an interval that starts after its marker is needed. When the library
// waits for a later marker at the next restart, the first MCU of the interval there is decoded
// from zero bits, or not at all when this interval's data ran out; so that this comes out as in
// the full decode, the data is also kept for the next interval's sake.
bool TRestartIntervalFilter::DataNeeded(std::int64_t interval) const
{
    return IntervalNeeded(interval) || IntervalNeeded(interval + 1);
}

// The library looks at a marker when its MCU count reaches a restart. The expected marker, and
// one its recovery takes, are read past, and the interval that starts there reads the data
// after it; a marker it waits for leaves the intervals until then without data; one it skips
// leaves the data after it unread.
void TRestartIntervalFilter::FollowMarker(std::uint8_t code)
{
    if (!IsRestartMarker(code) || nextBoundary > lastBoundary) {
        passAll = true;
        return;
    }
    const int number = code - JPEG_RST0;
    for (;;) {
        const int expected = static_cast<int>((nextBoundary - 1) & 7);
        switch (RecoveryFor((number - expected) & 7)) {
        case TRecovery::takeIt:
            keepData = DataNeeded(nextBoundary);
            ++nextBoundary;
            return;
        case TRecovery::skipIt:
            keepData = false;
            return;
        case TRecovery::waitForIt:
            if (++nextBoundary > lastBoundary) {
                passAll = true;
                return;
            }
            break;
        }
    }
}

// Data that is left out goes with its stuffed zeros and fill bytes; a marker in it passes as
// FF and its code. The one byte more than given is an FF held back from the bytes before.
std::size_t TRestartIntervalFilter::Filter(const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        if (passAll) {
            std::memcpy(out + written, in + i, size - i);
            return written + (size - i);
        }
        if (afterFill) {
            const std::uint8_t code = in[i++];
            if (code == kMarkerPrefix || code == kStuffedZero) {
                afterFill = code == kMarkerPrefix;
                if (keepData)
                    out[written++] = code;
                continue;
            }
            afterFill = false;
            if (!keepData)
                out[written++] = kMarkerPrefix;
            out[written++] = code;
            FollowMarker(code);
            continue;
        }
        const void* found = std::memchr(in + i, kMarkerPrefix, size - i);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - in) : size;
        if (keepData) {
            std::memcpy(out + written, in + i, end - i);
            written += end - i;
        }
        i = end;
        if (found) {
            if (keepData)
                out[written++] = kMarkerPrefix;
            afterFill = true;
            ++i;
        }
    }
    return written;
}
