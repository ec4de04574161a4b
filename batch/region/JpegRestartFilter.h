// Restart markers as shortcuts: the entropy-coded data of the restart intervals a crop does
// not need is left out of what the library reads, so that it passes them without decoding.
#pragma once

#include <cstdint>
#include <vector>

#include "JpegRegionPlan.h"
#include "JpegRegionSource.h"

// The MCUs of an interleaved scan whose coefficients can reach the crop picture, by MCU row and
// column, both ends included.
struct TMcuWindow {
    std::int64_t firstRow = 0;
    std::int64_t lastRow = 0;
    std::int64_t firstColumn = 0;
    std::int64_t lastColumn = 0;
};

// The MCU grid of a scan and its restart interval, in MCUs.
struct TRestartLayout {
    std::int64_t mcusPerRow = 0;
    std::int64_t mcuRows = 0;
    std::int64_t interval = 0;
};

// Whether the file, once decompression has started, is one the filter serves: a sequential
// Huffman-coded colour file in one interleaved scan, with restart markers.
bool HasRestartShortcut(const jpeg_decompress_struct& info);

// The MCUs the region decoder needs for the picture rows and the decoded columns: those of the
// rows' iMCU rows and one more on either side, which the upsampler reads as context.
TMcuWindow CropMcuWindow(const jpeg_decompress_struct& info, TSpan rows, TSpan decodedColumns);

// Entropy-coded data that decodes as one restart interval of blank MCUs (every block a DC
// difference of 0 and an end of block) in the file's scan, or nothing when its tables lack one
// of those codes or a blank interval would cost more than the library's decode of data that
// ends at once.
std::vector<std::uint8_t> BlankIntervalData(const jpeg_decompress_struct& info);

// Filters the scan's bytes from its first byte after the SOS header on. It finds the markers
// exactly as the library does (FF 00 is data, FF bytes before a marker code are fill), and
// follows them through the library's restart logic, its recovery from missing, repeated and
// out-of-order markers included, to know which restart interval reads the data after each
// marker. Data that only intervals outside the window read is left out, and an interval that
// reads it gets the blank data instead, if any; markers always pass, so every interval the
// window needs starts in the same state and reads the same bytes as in a decode of the whole
// file. From the first marker that is no restart marker, or that comes after the scan's last
// interval, every byte passes unchanged.
class TRestartIntervalFilter : public TJpegByteFilter {
public:
    TRestartIntervalFilter(TRestartLayout layout, TMcuWindow window, std::vector<std::uint8_t> blankInterval);

    TStep Filter(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t capacity) override;

    // Whether data passed on held FF bytes before a stuffed zero (FF FF 00): not valid, but the
    // library's decoder reads it as one FF data byte where its fast path sees a marker.
    bool PassedFillBeforeStuffedZero() const { return fillBeforeStuffedZero; }

private:
    bool IntervalNeeded(std::int64_t interval) const;
    bool DataNeeded(std::int64_t interval) const;
    void FollowMarker(std::uint8_t code);
    void WatchPassedBytes(const std::uint8_t* at, const std::uint8_t* end);

    TRestartLayout layout;
    TMcuWindow window;
    std::vector<std::uint8_t> blankInterval;
    std::int64_t lastBoundary;      // the number of restarts the scan's MCUs pass
    std::int64_t nextBoundary = 1;  // the restart whose marker the library looks for next
    bool keepData;                  // whether the data after the last marker is read
    bool blankDue;                  // whether an interval reads it, which gets the blank data
    bool passAll = false;
    bool afterFill = false;         // an FF was seen and the byte after it decides what it is
    bool afterRepeatedFill = false; // and it followed another FF
    bool fillBeforeStuffedZero = false;
};
