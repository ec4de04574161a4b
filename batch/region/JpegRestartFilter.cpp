#include "JpegRestartFilter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "JpegDataSkip.h"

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

TMcuWindow CropMcuWindow(const jpeg_decompress_struct& info, TSpan rows, TSpan decodedColumns)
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

TRestartIntervalFilter::TRestartIntervalFilter(TRestartLayout layout, TMcuWindow window,
                                               std::vector<std::uint8_t> blankInterval)
    : layout(layout),
      window(window),
      blankInterval(std::move(blankInterval)),
      lastBoundary((layout.mcusPerRow * layout.mcuRows + layout.interval - 1) / layout.interval - 1),
      keepData(DataNeeded(0)),
      blankDue(!keepData && !this->blankInterval.empty())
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
        blankDue = false;
        return;
    }
    const int number = code - JPEG_RST0;
    for (;;) {
        const int expected = static_cast<int>((nextBoundary - 1) & 7);
        switch (RecoveryFor((number - expected) & 7)) {
        case TRecovery::takeIt:
            keepData = DataNeeded(nextBoundary);
            blankDue = !keepData && !blankInterval.empty();
            ++nextBoundary;
            return;
        case TRecovery::skipIt:
            keepData = false;
            blankDue = false;
            return;
        case TRecovery::waitForIt:
            if (++nextBoundary > lastBoundary) {
                passAll = true;
                blankDue = false;
                return;
            }
            break;
        }
    }
}

// Follows the FF bytes of data passed on unchanged, for PassedFillBeforeStuffedZero.
void TRestartIntervalFilter::WatchPassedBytes(const std::uint8_t* at, const std::uint8_t* end)
{
    for (; at != end && !fillBeforeStuffedZero; ++at) {
        if (afterFill) {
            fillBeforeStuffedZero = afterRepeatedFill && *at == kStuffedZero;
            afterFill = afterRepeatedFill = *at == kMarkerPrefix;
        } else {
            afterFill = *at == kMarkerPrefix;
        }
    }
}

// Data that is left out goes with its stuffed zeros and fill bytes; a marker in it passes as
// FF and its code.
TJpegByteFilter::TStep TRestartIntervalFilter::Filter(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                                                      std::size_t capacity)
{
    std::size_t written = 0;
    std::size_t i = 0;
    for (;;) {
        if (blankDue) {
            if (capacity - written < blankInterval.size())
                break;
            std::memcpy(out + written, blankInterval.data(), blankInterval.size());
            written += blankInterval.size();
            blankDue = false;
        }
        if (i == size)
            break;
        if (passAll) {
            const std::size_t count = std::min(size - i, capacity - written);
            std::memcpy(out + written, in + i, count);
            WatchPassedBytes(in + i, in + i + count);
            written += count;
            i += count;
            break;
        }
        if (afterFill) {
            if (capacity - written < 2)  // room for an FF held back and a marker code
                break;
            const std::uint8_t code = in[i++];
            if (code == kMarkerPrefix || code == kStuffedZero) {
                if (keepData && code == kStuffedZero && afterRepeatedFill)
                    fillBeforeStuffedZero = true;
                afterFill = afterRepeatedFill = code == kMarkerPrefix;
                if (keepData)
                    out[written++] = code;
                continue;
            }
            afterFill = afterRepeatedFill = false;
            if (!keepData)
                out[written++] = kMarkerPrefix;
            out[written++] = code;
            FollowMarker(code);
            continue;
        }
        // Stuffed FF 00 pairs are data, and go with the data around them.
        const std::uint8_t* const found = FindPossibleMarker(in + i, in + size);
        const std::size_t end = found ? static_cast<std::size_t>(found - in) : size;
        if (keepData) {
            const std::size_t count = std::min(end - i, capacity - written);
            std::memcpy(out + written, in + i, count);
            written += count;
            i += count;
            if (i < end || (found && written == capacity))
                break;
        }
        i = end;
        if (found) {
            if (keepData)
                out[written++] = kMarkerPrefix;
            afterFill = true;
            ++i;
        }
    }
    return {i, written};
}

namespace {

struct THuffmanCode {
    std::uint32_t bits = 0;
    int length = 0;
};

// The code of the symbol in the table, assigned as the library assigns them: in order of length,
// counting up within one length.
std::optional<THuffmanCode> CodeOf(const JHUFF_TBL* table, int symbol)
{
    if (table == nullptr)
        return std::nullopt;
    std::uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length, code <<= 1)
        for (int i = 0; i < table->bits[length]; ++i, ++index, ++code)
            if (table->huffval[index] == symbol)
                return THuffmanCode{code, length};
    return std::nullopt;
}

// Collects codes into bytes, stuffing a zero after each FF as in entropy-coded data.
class TBitWriter {
public:
    void Put(THuffmanCode code)
    {
        for (int bit = code.length - 1; bit >= 0; --bit)
            PutBit((code.bits >> bit) & 1);
    }
    // Pads the last byte with one bits, as encoders do before a marker.
    std::vector<std::uint8_t> Take()
    {
        while (count != 0)
            PutBit(1);
        return std::move(bytes);
    }

private:
    void PutBit(std::uint32_t bit)
    {
        current = static_cast<std::uint8_t>(current << 1 | bit);
        if (++count < 8)
            return;
        bytes.push_back(current);
        if (current == kMarkerPrefix)
            bytes.push_back(kStuffedZero);
        current = 0;
        count = 0;
    }

    std::vector<std::uint8_t> bytes;
    std::uint8_t current = 0;
    int count = 0;
};

// Data the library runs out of at once costs the decode of one MCU of zero bits: up to 63
// coefficients a block. A blank MCU costs two codes a block.
constexpr unsigned kMostBlankMcus = 16;

}  // namespace

std::vector<std::uint8_t> BlankIntervalData(const jpeg_decompress_struct& info)
{
    if (info.restart_interval > kMostBlankMcus)
        return {};
    std::vector<THuffmanCode> mcu;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        const jpeg_component_info& component = *info.cur_comp_info[c];
        const std::optional<THuffmanCode> dc = CodeOf(info.dc_huff_tbl_ptrs[component.dc_tbl_no], 0);
        const std::optional<THuffmanCode> endOfBlock = CodeOf(info.ac_huff_tbl_ptrs[component.ac_tbl_no], 0);
        if (!dc || !endOfBlock)
            return {};
        for (int block = 0; block < component.MCU_blocks; ++block) {
            mcu.push_back(*dc);
            mcu.push_back(*endOfBlock);
        }
    }
    TBitWriter writer;
    for (unsigned i = 0; i < info.restart_interval; ++i)
        for (const THuffmanCode& code : mcu)
            writer.Put(code);
    return writer.Take();
}
