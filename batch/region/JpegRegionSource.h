// Feeds a decompressor from an open source file through one buffer, refilled as the library
// asks, so a decoder that stops early reads no more of the file than it decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JpegErrors.h"
#include "SourceFile.h"

// Rewrites the bytes the library reads from some point of a file on: it may leave bytes out
// and put others in.
class TJpegByteFilter {
public:
    struct TStep {
        std::size_t taken;    // of the bytes given
        std::size_t written;  // to out
    };
    virtual ~TJpegByteFilter() = default;
    // Takes bytes from in while what they give fits in capacity; given a capacity of a few
    // kilobytes or more, it takes at least one byte.
    virtual TStep Filter(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t capacity) = 0;
};

class TJpegFileSource {
public:
    // Opens the file; throws EFOpenError ("ファイル %s は開けません") when it cannot, and
    // EOutOfMemory (the memory stream's message) when it is too large to take.
    explicit TJpegFileSource(const std::string& path);
    TJpegFileSource(const TJpegFileSource&) = delete;
    TJpegFileSource& operator=(const TJpegFileSource&) = delete;

    // Makes this the decompressor's source from the file's first byte; it must outlive every
    // library call on info.
    void AttachTo(jpeg_decompress_struct& info);

    // Makes this the source of another decompressor, which reads lead and then the data from
    // where the decompressor attached so far stopped; that one must read no more.
    void ContinueAfter(jpeg_decompress_struct& info, std::vector<std::uint8_t> lead);

    // Reads what is left of the file, to find out whether all of it could be read.
    void ReadToEnd();

    // Reads what is left of the file into memory and feeds the attached decompressor from
    // there; gives those bytes, the first of them the next the decompressor reads.
    const std::vector<std::uint8_t>& HoldRestInMemory();

    // Whether a read failed or the file ended before the size it had when it was opened. The
    // library has then seen the end of the data there, as for a file cut short, so its outcome
    // is not to be trusted.
    bool ReadFailed() const { return readFailed; }

    // Passes the bytes the library has not read yet, and all later ones up to ReadToEnd, through
    // filter, which must outlive every library call on the decompressors this source feeds.
    void FilterFromHere(TJpegByteFilter& filter);

private:
    static TJpegFileSource& Of(j_decompress_ptr info);
    static void Start(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Terminate(j_decompress_ptr info);
    std::size_t ReadNext();

    // The next piece of the file in target, up to the buffer's size: its size, 0 at the end or
    // after a failed read.
    std::size_t ReadPiece(std::uint8_t* target);

    jpeg_source_mgr pub{};  // first, so the library's pointer to it also points at the whole
    TSourceFile file;
    std::vector<std::uint8_t> buffer;
    std::vector<std::uint8_t> unfiltered;  // what was read, when a filter is set
    std::size_t unfilteredStart = 0;       // what the filter has not taken yet
    std::size_t unfilteredEnd = 0;
    TJpegByteFilter* filter = nullptr;
    std::vector<std::uint8_t> lead;        // read before the rest, by a continuing decompressor
    std::vector<std::uint8_t> held;        // the rest of the file, once held in memory
    const JOCTET* restNext = nullptr;      // the rest of buffer, read after lead
    std::size_t restSize = 0;
    bool startOfFile = true;
    bool readFailed = false;
};

// The library step that makes source the decompressor's source and reads the file's header,
// for TJpegDecompressor::Run; both must outlive it.
struct TJpegHeaderRead {
    j_decompress_ptr info;
    TJpegFileSource* source;
};
void ReadJpegHeader(void* headerRead);
