// The owners of velmora's libjpeg objects: each creates its object with the shared error
// handling and destroys it on every path, a failure included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JpegErrors.h"
#include "JpegScanWork.h"

// Counts the work of one decode in blocks of 64 samples: each scan costs the blocks of its
// components, which the library visits whether the scan holds data or not, and producing the
// pixels costs a few blocks' worth per block.
struct TWorkMonitor {
    jpeg_progress_mgr pub{};  // first, so the library's pointer to it also points at the whole
    bool limited = false;
    bool exceeded = false;
    int countedScans = 0;
    std::int64_t work = 0;
    std::int64_t lastRow = -1;  // a single scan is decoded only above this row; -1 for all
};

// A decompression object whose decode can be limited to the work that a real file of any size
// velmora can hold needs, so that no file, however many scans it has, takes practically forever.
class TJpegDecompressor {
public:
    TJpegDecompressor();
    ~TJpegDecompressor();
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    jpeg_decompress_struct* get() { return &info; }

    // Runs step; a fatal library error throws as RunJpegStep says, and passing the work limit
    // throws EOutOfResources naming the file.
    void Run(TJpegStep step, void* context);

    // Call once the header is read. Charges the first scan and the output of outputPixels
    // pixels, then each further scan as the library reaches it, before it reads that scan's
    // data; the decode fails naming path once the work passes the limit, this call at once
    // when the charges so far do. A decode that reads a single-scan file only down to row
    // lastRow (0 for none of it) passes it; that scan is then charged only for its data above.
    void LimitWork(const std::string& path, std::int64_t outputPixels, std::int64_t lastRow = -1);

    // After LimitWork: charges the scans counted ahead in the file at once, so that a file of
    // too many is refused before any is decoded. Scans beyond them are charged as they come.
    void ChargeLaterScans(const TScanWork& work);

private:
    TJpegErrorManager err;  // declared first, so it outlives info
    TWorkMonitor monitor;
    std::string limitedPath;
    jpeg_decompress_struct info{};
};

// Where a compression object writes: bytes in memory that grow as the library needs them.
struct TJpegVectorDestination {
    TJpegVectorDestination();
    TJpegVectorDestination(const TJpegVectorDestination&) = delete;
    TJpegVectorDestination& operator=(const TJpegVectorDestination&) = delete;

    jpeg_destination_mgr pub;  // first, so the library's pointer to it also points at the whole
    std::vector<std::uint8_t> bytes;
};

// A compression object writing into memory; TakeBytes gives what it wrote once compression
// has finished.
class TJpegCompressor {
public:
    TJpegCompressor();
    ~TJpegCompressor();
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    jpeg_compress_struct* get() { return &info; }
    void Run(TJpegStep step, void* context) { RunJpegStep(err, step, context); }
    std::vector<std::uint8_t> TakeBytes() { return std::move(destination.bytes); }

private:
    TJpegErrorManager err;  // declared first, so it outlives info
    TJpegVectorDestination destination;
    jpeg_compress_struct info{};
};
