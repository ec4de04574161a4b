// Speeds up the library's entropy decoding of a scan with restart markers, for a crop: the
// decoder takes its fast path between the markers, and ends each interval at the last MCU the
// crop needs from it.
#pragma once

#include <cstdint>

#include "JpegRestartFilter.h"

// Whether the library in use is one whose entropy decoder this code has been shown to work
// with: its interface, which the public header leaves opaque, and how it handles restarts.
bool CanHookIntervalDecoding();

// Hooks into the decompression's entropy decoder; made after jpeg_start_decompress, before the
// first MCU is decoded, and kept until the decoder is done with the scan.
//
// The library decodes a file with restart markers only on its slow path, one that checks for a
// restart before every MCU. Between two restarts the hook hides the interval from it, so that
// it takes the fast path it takes for a file without markers; the coefficients are the same,
// unless the data holds FF bytes before a stuffed zero, which the fast path takes for a marker
// (the restart filter tells; the picture is then decoded again without the hook).
//
// Once an interval holds no more MCUs the crop needs, the hook tells the decoder its data ran
// out: the rest of the interval stays blank and, at the next restart, the library finds the
// marker by passing over the data instead of decoding it. That only changes MCUs outside the
// window, and only when the restart takes the marker as a decode of the whole file does: the
// decoder's state is then the same from there on. Where it does not (a missing, repeated or
// out-of-order marker, or another marker in the data), the hook is abandoned and the picture
// must be decoded again without it.
class TRestartIntervalDecoder {
public:
    TRestartIntervalDecoder(jpeg_decompress_struct& info, TRestartLayout layout, TMcuWindow window);
    ~TRestartIntervalDecoder();
    TRestartIntervalDecoder(const TRestartIntervalDecoder&) = delete;
    TRestartIntervalDecoder& operator=(const TRestartIntervalDecoder&) = delete;

    // Whether a restart after a cut interval did not go as in the full decode; the decoded
    // picture is then not to be used.
    bool Abandoned() const { return abandoned; }

private:
    using TDecodeMcu = boolean (*)(j_decompress_ptr, JBLOCKROW*);
    static boolean DecodeMcu(j_decompress_ptr info, JBLOCKROW* blocks);
    boolean Decode(j_decompress_ptr info, JBLOCKROW* blocks);
    unsigned IntervalShownFor(std::int64_t mcu, std::int64_t inInterval) const;
    std::int64_t NextNeededMcu(std::int64_t mcu) const;

    jpeg_decompress_struct& info;
    TRestartLayout layout;
    TMcuWindow window;
    TDecodeMcu libraryDecode;
    void* previousClientData;
    std::int64_t decoded = 0;  // MCUs the decoder has gone through
    bool cutPending = false;   // the current interval was cut; its restart is still to come
    bool abandoned = false;
};
