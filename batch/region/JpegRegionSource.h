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
    // Opens the file; throws EFOpenError ("ファイル %s は開けません") when it cannot.
    explicit TJpegFileSource(const std::string& path);
    TJpegFileSource(const TJpegFileSource&) = delete;
    TJpegFileSource& operator=(const TJpegFileSource&) = delete;

    // Makes this the decompressor's source; it must outlive every library call on info.
    void AttachTo(jpeg_decompress_struct& info);

    // Whether a read failed. The library has then seen the end of the data there, as for a
    // file cut short, so its outcome is not to be trusted.
    bool ReadFailed() const { return readFailed; }

    void Close() { file.Close(); }

    // Passes the bytes the library has not read yet, and all later ones, through filter, which
    // must outlive every library call on the decompressor.
    void FilterFromHere(TJpegByteFilter& filter);

private:
    static TJpegFileSource& Of(j_decompress_ptr info);
    static void Start(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Terminate(j_decompress_ptr info);
    std::size_t ReadNext();

    jpeg_source_mgr pub{};  // first, so the library's pointer to it also points at the whole
    TSourceFile file;
    std::vector<std::uint8_t> buffer;
    std::vector<std::uint8_t> unfiltered;  // what was read, when a filter is set
    std::size_t unfilteredStart = 0;       // what the filter has not taken yet
    std::size_t unfilteredEnd = 0;
    TJpegByteFilter* filter = nullptr;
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
