#include "JpegIntervalDecoder.h"

#include <algorithm>
#include <limits>

#include "JpegDataSkip.h"

namespace {

// The library's entropy decoder interface. libjpeg has kept these three members, in this
// order, since version 6, and libjpeg-turbo in every release.
struct TEntropyDecoder {
    void (*start_pass)(j_decompress_ptr info);
    boolean (*decode_mcu)(j_decompress_ptr info, JBLOCKROW* blocks);
    boolean insufficient_data;
};

TEntropyDecoder& EntropyOf(jpeg_decompress_struct& info)
{
    return *reinterpret_cast<TEntropyDecoder*>(info.entropy);
}

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

}  // namespace

// libjpeg-turbo 2 reads the restart interval before every MCU: a restart is due when its
// count of MCUs left has reached zero and the interval is not zero; the interval is what the
// count starts from after a restart, and only a non-zero interval counts MCUs down and turns
// the fast path off.
bool CanHookIntervalDecoding()
{
#if defined(LIBJPEG_TURBO_VERSION_NUMBER)
    return LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && LIBJPEG_TURBO_VERSION_NUMBER < 3000000;
#else
    return false;
#endif
}

TRestartIntervalDecoder::TRestartIntervalDecoder(jpeg_decompress_struct& info, TRestartLayout layout,
                                                 TMcuWindow window)
    : info(info),
      layout(layout),
      window(window),
      libraryDecode(EntropyOf(info).decode_mcu),
      previousClientData(info.client_data)
{
    info.client_data = this;
    EntropyOf(info).decode_mcu = DecodeMcu;
}

TRestartIntervalDecoder::~TRestartIntervalDecoder()
{
    if (info.entropy != nullptr)
        EntropyOf(info).decode_mcu = libraryDecode;
    info.client_data = previousClientData;
}

boolean TRestartIntervalDecoder::DecodeMcu(j_decompress_ptr info, JBLOCKROW* blocks)
{
    return static_cast<TRestartIntervalDecoder*>(info->client_data)->Decode(info, blocks);
}

// The interval the library sees while it decodes the MCU. In the first interval the true one,
// so that its count runs down to zero at the first restart; at every later restart 1, so that
// the count starts at 1 and is down to zero again after the MCU; between restarts none, which
// leaves the count at zero and lets the fast path decode.
unsigned TRestartIntervalDecoder::IntervalShownFor(std::int64_t mcu, std::int64_t inInterval) const
{
    if (mcu < layout.interval)
        return static_cast<unsigned>(layout.interval);
    return inInterval == 0 ? 1 : 0;
}

// The first MCU after mcu, in the order of the scan, that lies in the window; kNone if none.
std::int64_t TRestartIntervalDecoder::NextNeededMcu(std::int64_t mcu) const
{
    const std::int64_t row = mcu / layout.mcusPerRow;
    const std::int64_t column = mcu % layout.mcusPerRow;
    if (row < window.firstRow)
        return window.firstRow * layout.mcusPerRow + window.firstColumn;
    if (row > window.lastRow)
        return kNone;
    if (column < window.firstColumn)
        return row * layout.mcusPerRow + window.firstColumn;
    if (column < window.lastColumn)
        return mcu + 1;
    return row < window.lastRow ? (row + 1) * layout.mcusPerRow + window.firstColumn : kNone;
}

// The decoder decodes an MCU only while its data has not run out; once it has, the rest of the
// interval stays blank and the restart looks for the marker from where the decoder stopped,
// passing over data as the decoder would have. A restart that takes that marker resets the
// DC predictions, the bit buffer and the out-of-data state, as after a full decode of the
// interval; one that does not leaves the decoder in a state the cut may have changed.
boolean TRestartIntervalDecoder::Decode(j_decompress_ptr info, JBLOCKROW* blocks)
{
    const std::int64_t mcu = decoded;
    const std::int64_t inInterval = mcu % layout.interval;  // MCUs of its interval before it
    const bool restarts = mcu > 0 && inInterval == 0;
    info->restart_interval = IntervalShownFor(mcu, inInterval);
    const boolean done = libraryDecode(info, blocks);
    info->restart_interval = static_cast<unsigned>(layout.interval);
    if (!done)
        return FALSE;  // suspended: the library calls again for the same MCU
    ++decoded;
    TEntropyDecoder& entropy = EntropyOf(*info);
    if (restarts && cutPending) {
        cutPending = false;
        abandoned = abandoned || info->unread_marker != 0;
    }
    if (abandoned) {  // the picture is decoded again; what follows need not be decoded at all
        entropy.insufficient_data = TRUE;
        return TRUE;
    }
    if (entropy.insufficient_data)
        return TRUE;
    const std::int64_t intervalEnd = std::min(mcu - inInterval + layout.interval, layout.mcusPerRow * layout.mcuRows);
    if (mcu + 1 < intervalEnd && NextNeededMcu(mcu) >= intervalEnd) {
        entropy.insufficient_data = TRUE;
        cutPending = true;
        // The restart would look for the marker a byte at a time; this finds it sooner. A marker
        // the decoder has met already is where the restart starts instead.
        if (info->unread_marker == 0)
            SkipEntropyData(info);
    }
    return TRUE;
}
