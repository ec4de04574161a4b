#include "JpegRegionTail.h"

#include <algorithm>
#include <vector>

#include "JpegDataSkip.h"

namespace {

constexpr int kSOF0 = 0xC0;
constexpr int kRST0 = 0xD0;
constexpr int kRST7 = 0xD7;

bool IsRestart(int marker) { return marker >= kRST0 && marker <= kRST7; }

int ReadByte(j_decompress_ptr info)
{
    EnsureSourceBytes(info);
    --info->src->bytes_in_buffer;
    return *info->src->next_input_byte++;
}

// The code of the next marker, as the library's marker reader finds it: data bytes, fill bytes
// and stuffed FF 00 pairs are passed over.
int NextMarker(j_decompress_ptr info)
{
    for (;;) {
        SkipEntropyData(info);
        ReadByte(info);
        int code = 0;
        do {
            code = ReadByte(info);
        } while (code == 0xFF);
        if (code != 0)
            return code;
    }
}

// What the library's decoder does at a restart boundary whose marker is not the one expected:
// drop it, look for the next, or leave it for the following boundaries and the end of the scan.
enum class TResync { drop, next, keep };

TResync ResyncAction(int marker, int expected)
{
    if (marker < kSOF0)
        return TResync::next;
    if (!IsRestart(marker))
        return TResync::keep;
    const auto restart = [](int number) { return kRST0 + (number & 7); };
    if (marker == restart(expected + 1) || marker == restart(expected + 2))
        return TResync::keep;
    if (marker == restart(expected - 1) || marker == restart(expected - 2))
        return TResync::next;
    return TResync::drop;
}

struct TRestarts {
    std::int64_t remaining = 0;  // boundaries left in the scan
    int expected = 0;            // the number of the restart marker due next
};

// The restart boundaries between the MCUs decoded so far and the scan's end: the decoder
// passes one before every restart_interval-th MCU but the first. It decodes whole iMCU rows.
TRestarts RestartsLeft(const jpeg_decompress_struct& info)
{
    if (info.restart_interval == 0)
        return {};
    const std::int64_t rowsPerIMCU = info.comps_in_scan == 1 ? info.cur_comp_info[0]->v_samp_factor : 1;
    const std::int64_t rows = info.MCU_rows_in_scan;
    const std::int64_t total = rows * info.MCUs_per_row;
    const std::int64_t decodedRows = std::min<std::int64_t>(info.input_iMCU_row * rowsPerIMCU, rows);
    const std::int64_t decoded = decodedRows * info.MCUs_per_row;
    const std::int64_t interval = info.restart_interval;
    const std::int64_t passed = decoded == 0 ? 0 : (decoded - 1) / interval;
    return {(total - 1) / interval - passed, static_cast<int>(passed & 7)};
}

// Answers the remaining restart boundaries as the decoder would; gives the marker that is then
// left for the end of the scan, or 0 when the next one in the data is.
int MarkerAfterRestarts(j_decompress_ptr info, TRestarts restarts)
{
    int marker = info->unread_marker;
    for (; restarts.remaining > 0; --restarts.remaining) {
        const int expected = restarts.expected;
        restarts.expected = (expected + 1) & 7;
        if (marker == 0)
            marker = NextMarker(info);
        if (marker == kRST0 + expected) {
            marker = 0;
            continue;
        }
        TResync action = ResyncAction(marker, expected);
        while (action == TResync::next) {
            marker = NextMarker(info);
            action = ResyncAction(marker, expected);
        }
        if (action == TResync::drop)
            marker = 0;
        else if (!IsRestart(marker))
            break;  // kept for every later boundary, and then for the end of the scan
    }
    return marker;
}

struct TTailStep {
    j_decompress_ptr info;
    int marker;  // out: the first marker after the scan's data
};

void FindMarkerAfterScan(void* context)
{
    auto& step = *static_cast<TTailStep*>(context);
    step.marker = MarkerAfterRestarts(step.info, RestartsLeft(*step.info));
    if (step.marker == 0)
        step.marker = NextMarker(step.info);
}

void AppendSegment(std::vector<std::uint8_t>& bytes, int code, const std::vector<std::uint8_t>& payload)
{
    const std::size_t length = payload.size() + 2;
    bytes.insert(bytes.end(), {0xFF, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(length)});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

// The header of a baseline picture of one pixel with the file's components, whose scan data
// is empty, followed by the marker: a decode of it reaches the marker at once and then reads
// on as after the file's own scan. The component identifiers are what later scan headers name.
std::vector<std::uint8_t> OnePixelHeaderThen(const jpeg_decompress_struct& info, int marker)
{
    const auto components = static_cast<std::uint8_t>(info.num_components);
    std::vector<std::uint8_t> frame = {8, 0, 1, 0, 1, components};
    std::vector<std::uint8_t> scan = {components};
    for (int i = 0; i < info.num_components; ++i) {
        const auto id = static_cast<std::uint8_t>(info.comp_info[i].component_id);
        frame.insert(frame.end(), {id, 0x11, 0});
        scan.insert(scan.end(), {id, 0x00});
    }
    scan.insert(scan.end(), {0, 63, 0});
    std::vector<std::uint8_t> quantization(65, 1);
    quantization[0] = 0;
    // One code of one bit in each table: enough to make them valid.
    std::vector<std::uint8_t> huffman = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    std::vector<std::uint8_t> bytes = {0xFF, 0xD8};
    AppendSegment(bytes, 0xDB, quantization);
    AppendSegment(bytes, 0xC0, frame);
    AppendSegment(bytes, 0xC4, huffman);
    AppendSegment(bytes, 0xDA, scan);
    bytes.insert(bytes.end(), {0xFF, static_cast<std::uint8_t>(marker)});
    return bytes;
}

void ReadHeader(void* context) { jpeg_read_header(static_cast<j_decompress_ptr>(context), TRUE); }

void DecodeToTheEnd(void* context)
{
    auto* info = static_cast<j_decompress_ptr>(context);
    jpeg_start_decompress(info);
    std::uint8_t row[MAX_COMPONENTS];
    JSAMPROW rows[] = {row};
    while (info->output_scanline < info->output_height)
        if (jpeg_read_scanlines(info, rows, 1) == 0)
            break;  // only a suspending source gives no row
    jpeg_finish_decompress(info);
}

}  // namespace

void JudgeRestOfScan(TJpegDecompressor& decompressor, TJpegFileSource& source)
{
    jpeg_decompress_struct& info = *decompressor.get();
    TTailStep tail{&info, 0};
    decompressor.Run(FindMarkerAfterScan, &tail);

    TJpegDecompressor judge;
    source.ContinueAfter(*judge.get(), OnePixelHeaderThen(info, tail.marker));
    judge.Run(ReadHeader, judge.get());
    judge.Run(DecodeToTheEnd, judge.get());
}
