#include "JpegObjects.h"

#include <algorithm>
#include <climits>
#include <exception>

#include <jerror.h>

#include "Errors.h"
#include "MemoryTuning.h"
#include "Messages.h"

namespace {

// The most work one decode may do, in block visits. The costliest visit known, in a refining
// scan of an arithmetic-coded file whose data ends early, takes about 55 ns, so this stays
// within about 7 s of one core. A real progressive file of 200 million pixels, decoded whole,
// needs 80 million; cropped, half of that.
constexpr std::int64_t kMaxDecodeWork = 120'000'000;

// Producing a decoded block (inverse DCT, upsampling, colour conversion) costs about as much
// as this many visits of a scan.
constexpr std::int64_t kOutputBlockWork = 4;

std::int64_t ScanBlocks(const jpeg_decompress_struct& info)
{
    std::int64_t blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks += static_cast<std::int64_t>(info.cur_comp_info[i]->width_in_blocks) *
                  info.cur_comp_info[i]->height_in_blocks;
    return blocks;
}

// The blocks of a single scan that a decode down to lastRow reads: its MCU rows above that row
// and the next, which the upsampling looks ahead into.
std::int64_t ScanBlocksAbove(const jpeg_decompress_struct& info, std::int64_t lastRow)
{
    if (lastRow < 0 || jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info)) || info.total_iMCU_rows == 0)
        return ScanBlocks(info);
    const std::int64_t mcuHeight = static_cast<std::int64_t>(info.max_v_samp_factor) * DCTSIZE;
    const std::int64_t mcuRows = lastRow == 0 ? 0 : (lastRow + mcuHeight - 1) / mcuHeight + 1;
    if (mcuRows >= info.total_iMCU_rows)
        return ScanBlocks(info);
    return ScanBlocks(info) / info.total_iMCU_rows * mcuRows + ScanBlocks(info) % info.total_iMCU_rows;
}

// Charges the scan the library has just reached; false once the work passes the limit.
bool ChargedScan(TWorkMonitor& monitor, const jpeg_decompress_struct& info)
{
    if (!monitor.limited || info.input_scan_number <= monitor.countedScans)
        return true;
    monitor.countedScans = info.input_scan_number;
    monitor.work += ScanBlocksAbove(info, monitor.lastRow);
    monitor.exceeded = monitor.work > kMaxDecodeWork;
    return !monitor.exceeded;
}

// The library calls this before each piece of input it consumes, so a new scan is charged
// before any of its data is decoded.
void ChargeNewScan(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (!ChargedScan(*reinterpret_cast<TWorkMonitor*>(info->progress), *info))
        ERREXIT(info, JERR_BAD_PROGRESSION);  // Run reports the work limit instead
}

void CreateDecompressor(void* context)
{
    jpeg_create_decompress(static_cast<j_decompress_ptr>(context));
}

void CreateCompressor(void* context) { jpeg_create_compress(static_cast<j_compress_ptr>(context)); }

constexpr std::size_t kFirstOutputSize = 64 * 1024;

TJpegVectorDestination& DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<TJpegVectorDestination*>(info->dest);
}

// Grows the bytes to size; false when they do not fit in memory.
bool Resized(std::vector<std::uint8_t>& bytes, std::size_t size) noexcept
{
    try {
        bytes.resize(size);
    } catch (const std::exception&) {  // must not cross the library; the caller reports it there
        return false;
    }
    return true;
}

void StartOutput(j_compress_ptr info)
{
    TJpegVectorDestination& destination = DestinationOf(info);
    if (!Resized(destination.bytes, kFirstOutputSize))
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    destination.pub.next_output_byte = destination.bytes.data();
    destination.pub.free_in_buffer = destination.bytes.size();
}

// The library calls this when the whole buffer is full.
boolean GrowOutput(j_compress_ptr info)
{
    TJpegVectorDestination& destination = DestinationOf(info);
    const std::size_t used = destination.bytes.size();
    if (!Resized(destination.bytes, used * 2))
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    destination.pub.next_output_byte = destination.bytes.data() + used;
    destination.pub.free_in_buffer = destination.bytes.size() - used;
    return TRUE;
}

void EndOutput(j_compress_ptr info)
{
    TJpegVectorDestination& destination = DestinationOf(info);
    destination.bytes.resize(destination.bytes.size() - destination.pub.free_in_buffer);
}

}  // namespace

TJpegDecompressor::TJpegDecompressor()
{
    info.err = &err.pub;
    Run(CreateDecompressor, &info);
    // The library's buffers for a whole picture of coefficients are zeroed as they are taken;
    // beyond the memory to be had it fails instead, with the out-of-memory message.
    info.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(AvailableMemory(), LONG_MAX));
    monitor.pub.progress_monitor = ChargeNewScan;
    info.progress = &monitor.pub;
}

// Destroy even after a failed step; the library holds its buffers until then.
TJpegDecompressor::~TJpegDecompressor() { jpeg_destroy_decompress(&info); }

void TJpegDecompressor::Run(TJpegStep step, void* context)
{
    try {
        RunJpegStep(err, step, context);
    } catch (const EJpegError&) {  // the work monitor can only stop the library through its error exit
        if (monitor.exceeded)
            throw EOutOfResources(Messages::DecodingTooLong(limitedPath));
        throw;
    }
}

void TJpegDecompressor::LimitWork(const std::string& path, std::int64_t outputPixels, std::int64_t lastRow)
{
    limitedPath = path;
    monitor.limited = true;
    monitor.lastRow = lastRow;
    const std::int64_t outputBlocks = outputPixels * info.num_components / (DCTSIZE * DCTSIZE);
    monitor.work += outputBlocks * kOutputBlockWork;
    if (!ChargedScan(monitor, info))
        throw EOutOfResources(Messages::DecodingTooLong(path));
}

void TJpegDecompressor::ChargeLaterScans(const TScanWork& work)
{
    monitor.countedScans += work.scans;
    monitor.work += work.blocks;
    if (monitor.work > kMaxDecodeWork)
        throw EOutOfResources(Messages::DecodingTooLong(limitedPath));
}

TJpegVectorDestination::TJpegVectorDestination() : pub{}
{
    pub.init_destination = StartOutput;
    pub.empty_output_buffer = GrowOutput;
    pub.term_destination = EndOutput;
}

TJpegCompressor::TJpegCompressor()
{
    info.err = &err.pub;
    Run(CreateCompressor, &info);
    info.dest = &destination.pub;
}

TJpegCompressor::~TJpegCompressor() { jpeg_destroy_compress(&info); }
