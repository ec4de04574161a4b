// Restart markers as shortcuts: the region decoder leaves out the restart intervals a crop does
// not need and still gives the full decode's crop for every file, damaged markers included.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CropComparison.h"
#include "JpegDecode.h"
#include "JpegRegion.h"
#include "JpegRestartFilter.h"
#include "PhotoJpeg.h"
#include "PictureCrop.h"
#include "TestFiles.h"

namespace {

using CropComparison::Describe;
using CropComparison::FirstDifference;
using CropComparison::RandomRects;
using CropComparison::TextsFor;
using CropComparison::TRect;
using PhotoJpeg::TModel;
using PhotoJpeg::TPhoto;
using TBytes = std::vector<std::uint8_t>;

TPhoto RestartPhoto(int width, int height, int lumaH, int lumaV, int restartRows, int restartMcus)
{
    TPhoto photo{width, height, TModel::color, lumaH, lumaV, false, restartRows};
    photo.restartMcus = restartMcus;
    return photo;
}

std::string IntervalOf(const TPhoto& photo)
{
    return "interval of " + std::to_string(photo.restartRows) + " rows, " + std::to_string(photo.restartMcus) +
           " MCUs";
}

// The offset of the segment with the marker code, found by walking the segments before the scan.
std::size_t SegmentOffset(const TBytes& bytes, std::uint8_t code)
{
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        if (bytes[at + 1] == code)
            return at;
        at += 2 + (static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    throw std::runtime_error("the fixture has no such segment");
}

// The offset of the scan's first byte after its SOS segment.
std::size_t ScanStart(const TBytes& bytes)
{
    const std::size_t sos = SegmentOffset(bytes, 0xDA);
    return sos + 2 + (static_cast<std::size_t>(bytes[sos + 2]) << 8 | bytes[sos + 3]);
}

// The offsets of the scan's restart markers, each at its FF; an encoder writes no fill bytes.
std::vector<std::size_t> RestartMarkers(const TBytes& bytes)
{
    std::vector<std::size_t> found;
    for (std::size_t at = ScanStart(bytes); at + 1 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] == 0x00)
            continue;
        if (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7)
            break;
        found.push_back(at);
        ++at;
    }
    return found;
}

// Compares the region decoder with the full decode for each rectangle: the same crop, or the
// same failure.
void ExpectFullDecodesCrops(const std::string& path, const TBytes& bytes, const std::vector<TRect>& rects)
{
    WriteBytes(path, bytes);
    TBitmap source;
    std::string fullFailure;
    try {
        source = DecodeSourcePicture(bytes, path, false);
    } catch (const std::exception& failure) {  // the region decoder must fail alike
        fullFailure = failure.what();
    }
    for (const TRect& rect : rects) {
        SCOPED_TRACE(Describe(rect));
        std::string regionFailure;
        TBitmap actual;
        try {
            actual = LoadAndCutCrop(path, TextsFor(rect), false);
        } catch (const std::exception& failure) {  // compared with the full decode's
            regionFailure = failure.what();
        }
        EXPECT_EQ(regionFailure, fullFailure);
        if (fullFailure.empty() && regionFailure.empty()) {
            EXPECT_EQ(FirstDifference(CutCropPicture(source, TextsFor(rect)), actual), "");
        }
    }
}

// Rectangles whose rows and columns start and end in every part of the picture, so that the
// intervals before, inside and after them are all left out somewhere.
std::vector<TRect> ShortcutRects(int width, int height, unsigned seed, int randomCount)
{
    std::vector<TRect> rects = {
        {0, 0, 20, 20},                            // top left
        {width / 2 - 30, height / 2 - 25, 60, 50},  // centre
        {width - 25, height - 20, 25, 20},          // bottom right
        {0, 0, width, height},                      // the whole picture
        {-10, height / 3, width + 20, 16},          // a band across it
        {width / 2, 0, 1, height},                  // one column down it
        {width / 3, 32, 40, 32},                    // on iMCU boundaries
        {width / 3 + 1, 47, 17, 2},                 // across one
        {width - 1, height / 2, 30, 30},            // past the right edge
        {5, height - 1, 10, 10},                    // past the bottom edge
    };
    const std::vector<TRect> random = RandomRects(width, height, seed, randomCount);
    rects.insert(rects.end(), random.begin(), random.end());
    return rects;
}

const struct {
    const char* name;
    TPhoto photo;
} kRestartFiles[] = {
    {"4:2:0, every MCU row", RestartPhoto(333, 215, 2, 2, 1, 0)},
    {"4:2:0, every second MCU row", RestartPhoto(333, 215, 2, 2, 2, 0)},
    {"4:2:0, every MCU", RestartPhoto(333, 215, 2, 2, 0, 1)},
    {"4:2:0, every 4 MCUs, across row ends", RestartPhoto(333, 215, 2, 2, 0, 4)},
    {"4:2:0, every 30 MCUs, longer than a row", RestartPhoto(333, 215, 2, 2, 0, 30)},
    {"4:4:4, every 5 MCUs", RestartPhoto(301, 149, 1, 1, 0, 5)},
    {"4:2:2, every MCU row", RestartPhoto(290, 133, 2, 1, 1, 0)},
    {"4:4:0, every 3 MCUs", RestartPhoto(250, 170, 1, 2, 0, 3)},
    {"4:1:1, every 2 MCUs", RestartPhoto(350, 90, 4, 1, 0, 2)},
    {"one interval for the whole picture", RestartPhoto(120, 80, 2, 2, 0, 1000)},
    {"one pixel high", RestartPhoto(200, 1, 2, 2, 0, 2)},
};

TEST(RestartShortcut, EveryLayoutAndIntervalGivesTheFullDecodesCrops)
{
    TTempDir dir;
    unsigned seed = 1;
    for (const auto& file : kRestartFiles) {
        SCOPED_TRACE(file.name);
        const TBytes bytes = PhotoJpeg::MakePhotoJpeg(file.photo);
        ExpectFullDecodesCrops(dir / "photo.jpg", bytes,
                               ShortcutRects(file.photo.width, file.photo.height, seed++, 30));
    }
}

// A change to the bytes around the restart marker with the given index.
using TDamage = std::function<void(TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index)>;

TDamage Renumbered(int ahead)
{
    return [ahead](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
        std::uint8_t& code = bytes[markers[index] + 1];
        code = static_cast<std::uint8_t>(0xD0 + ((code - 0xD0 + ahead) & 7));
    };
}

TDamage CodeChangedTo(std::uint8_t code)
{
    return [code](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
        bytes[markers[index] + 1] = code;
    };
}

TDamage Inserted(TBytes inserted)
{
    return [inserted](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(markers[index]), inserted.begin(), inserted.end());
    };
}

const struct {
    const char* name;
    TDamage damage;
} kDamages[] = {
    {"marker missing",
     [](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
         bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(markers[index]),
                     bytes.begin() + static_cast<std::ptrdiff_t>(markers[index] + 2));
     }},
    {"marker twice",
     [](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
         const TBytes marker{0xFF, bytes[markers[index] + 1]};
         bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(markers[index]), marker.begin(), marker.end());
     }},
    {"number one ahead", Renumbered(1)},
    {"number two ahead", Renumbered(2)},
    {"number three ahead", Renumbered(3)},
    {"number four ahead", Renumbered(4)},
    {"number three behind", Renumbered(5)},
    {"number two behind", Renumbered(6)},
    {"number one behind", Renumbered(7)},
    {"marker turned into stuffed data", CodeChangedTo(0x00)},
    {"marker turned into an invalid one", CodeChangedTo(0x02)},
    {"marker turned into the end of the picture", CodeChangedTo(0xD9)},
    {"fill bytes before the marker", Inserted({0xFF, 0xFF, 0xFF})},
    {"stray data before the marker", Inserted({0x12, 0xFF, 0x00, 0x34})},
    {"the interval before the marker without data",
     [](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
         const std::size_t start = index == 0 ? ScanStart(bytes) : markers[index - 1] + 2;
         bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(markers[index]));
     }},
    {"file ends after the marker",
     [](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
         bytes.resize(markers[index] + 2);
     }},
    {"file ends in the interval before the marker",
     [](TBytes& bytes, const std::vector<std::size_t>& markers, std::size_t index) {
         bytes.resize(markers[index] - 3);
     }},
};

// The markers a damage is tried at: the first ones, some in the middle, the last.
std::vector<std::size_t> DamagedMarkers(std::size_t count)
{
    return {0, 1, count / 3, count / 2, 2 * count / 3, count - 1};
}

const struct {
    const char* name;
    TPhoto photo;
} kDamagedFiles[] = {
    {"4:2:0, every 4 MCUs", RestartPhoto(333, 215, 2, 2, 0, 4)},
    {"4:2:2, every MCU row", RestartPhoto(290, 133, 2, 1, 1, 0)},
    {"4:4:4, every MCU", RestartPhoto(150, 90, 1, 1, 0, 1)},
};

TEST(RestartShortcut, DamagedMarkersGiveTheFullDecodesCrops)
{
    TTempDir dir;
    for (const auto& file : kDamagedFiles) {
        SCOPED_TRACE(file.name);
        const TBytes good = PhotoJpeg::MakePhotoJpeg(file.photo);
        const std::vector<std::size_t> markers = RestartMarkers(good);
        ASSERT_GT(markers.size(), 8u);
        const std::vector<TRect> rects = ShortcutRects(file.photo.width, file.photo.height, 7, 4);
        for (const auto& kind : kDamages)
            for (const std::size_t index : DamagedMarkers(markers.size())) {
                SCOPED_TRACE(std::string(kind.name) + " at marker " + std::to_string(index));
                TBytes damaged = good;
                kind.damage(damaged, markers, index);
                ExpectFullDecodesCrops(dir / "damaged.jpg", damaged, rects);
            }
    }
}

// The restart interval the file's DRI segment gives differs from the one its markers were
// written at.
TEST(RestartShortcut, AWrongIntervalGivesTheFullDecodesCrops)
{
    TTempDir dir;
    const TPhoto photo = RestartPhoto(333, 215, 2, 2, 0, 4);
    const TBytes good = PhotoJpeg::MakePhotoJpeg(photo);
    const std::size_t interval = SegmentOffset(good, 0xDD) + 5;  // the low byte of the interval
    ASSERT_EQ(good[interval], 4);
    for (const std::uint8_t wrong : {1, 3, 5, 8, 21, 200}) {
        SCOPED_TRACE("interval " + std::to_string(wrong));
        TBytes damaged = good;
        damaged[interval] = wrong;
        ExpectFullDecodesCrops(dir / "damaged.jpg", damaged, ShortcutRects(photo.width, photo.height, wrong, 6));
    }
}

// Several kinds of damage at once, at random markers, against random rectangles, with
// intervals of a few MCUs and of whole MCU rows: the decoder may end an interval early at the
// rectangle's right edge, which only holds where its marker is taken as the full decode takes it.
TEST(RestartShortcut, RandomlyDamagedFilesGiveTheFullDecodesCrops)
{
    TTempDir dir;
    const TPhoto photos[] = {RestartPhoto(333, 215, 2, 2, 0, 3), RestartPhoto(333, 215, 2, 2, 1, 0),
                             RestartPhoto(301, 133, 1, 1, 0, 7), RestartPhoto(250, 170, 2, 1, 2, 0)};
    std::mt19937 random(20261212);
    for (const TPhoto& photo : photos) {
        SCOPED_TRACE(IntervalOf(photo));
        const TBytes good = PhotoJpeg::MakePhotoJpeg(photo);
        for (int variant = 0; variant < 150; ++variant) {
            TBytes damaged = good;
            std::string what;
            const int damageCount = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < damageCount; ++i) {
                const std::vector<std::size_t> markers = RestartMarkers(damaged);
                if (markers.size() < 2)
                    break;
                const auto& kind = kDamages[random() % std::size(kDamages)];
                const std::size_t index = random() % markers.size();
                kind.damage(damaged, markers, index);
                what += std::string(kind.name) + " at marker " + std::to_string(index) + "; ";
            }
            SCOPED_TRACE(what);
            ExpectFullDecodesCrops(dir / "damaged.jpg", damaged,
                                   RandomRects(photo.width, photo.height, static_cast<unsigned>(variant), 4));
        }
    }
}

// Damage inside the intervals' data, where an interval the rectangle needs is ended early: a
// changed byte, a byte turned into FF (a marker, fill or stuffed data, by what follows), and a
// marker code put into the data. The decoder meets them, or passes them by, as in the full decode.
TEST(RestartShortcut, DamagedDataGivesTheFullDecodesCrops)
{
    TTempDir dir;
    const TPhoto photos[] = {RestartPhoto(333, 215, 2, 2, 1, 0), RestartPhoto(333, 215, 2, 2, 0, 5),
                             RestartPhoto(301, 133, 1, 1, 1, 0)};
    const std::uint8_t codes[] = {0xD0, 0xD3, 0xD9, 0xC4, 0x02, 0x00, 0xFF};
    std::mt19937 random(1212);
    for (const TPhoto& photo : photos) {
        SCOPED_TRACE(IntervalOf(photo));
        const TBytes good = PhotoJpeg::MakePhotoJpeg(photo);
        const std::size_t start = ScanStart(good);
        const std::size_t end = good.size() - 2;  // the end of image stays
        for (int variant = 0; variant < 60; ++variant) {
            TBytes damaged = good;
            const std::size_t at = start + random() % (end - start);
            std::string what = "at " + std::to_string(at) + ": ";
            switch (variant % 3) {
            case 0:
                damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ (1u << (random() % 8)));
                what += "a bit flipped";
                break;
            case 1:
                damaged[at] = 0xFF;
                what += "a byte turned into FF";
                break;
            default: {
                const std::uint8_t code = codes[random() % std::size(codes)];
                damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), {0xFF, code});
                what += "FF " + std::to_string(code) + " put in";
            }
            }
            SCOPED_TRACE(what);
            ExpectFullDecodesCrops(dir / "damaged.jpg", damaged,
                                   ShortcutRects(photo.width, photo.height, static_cast<unsigned>(variant), 2));
        }
    }
}

// Encoders never write FF bytes before a stuffed zero, but the library's decoder reads FF FF 00
// in a restart interval as one FF data byte, while its fast path takes the FF FF for a marker
// and decodes the rest of the MCU from zero bits before it falls back. Whole rows decoded
// across such bytes must still come out as in the full decode, also after a marker that is no
// restart marker, from which on the restart filter passes every byte unchanged.
TEST(RestartShortcut, FillBytesBeforeAStuffedZeroGiveTheFullDecodesCrops)
{
    TTempDir dir;
    const TPhoto photos[] = {RestartPhoto(333, 215, 2, 2, 1, 0), RestartPhoto(301, 133, 1, 1, 0, 3),
                             RestartPhoto(290, 133, 2, 1, 0, 2)};
    for (const TPhoto& photo : photos) {
        SCOPED_TRACE(IntervalOf(photo));
        const TBytes good = PhotoJpeg::MakePhotoJpeg(photo);
        const std::size_t start = ScanStart(good);
        const std::size_t end = good.size() - 2;  // the end of image stays
        const std::vector<TRect> rects = {{0, 0, photo.width, photo.height},
                                          {photo.width / 2, 0, photo.width - photo.width / 2, photo.height}};
        const std::size_t firstMarker = RestartMarkers(good).at(0);
        for (const bool foreignMarker : {false, true})
            for (const std::size_t fills : {1, 2})
                for (std::size_t step = 1; step < 8; ++step) {
                    std::size_t at = start + (end - start) * step / 8;
                    if (good[at - 1] == 0xFF)
                        --at;  // before a stuffed pair or a marker, not inside it
                    SCOPED_TRACE(std::to_string(fills) + " fill bytes at " + std::to_string(at) +
                                 (foreignMarker ? " after an invalid marker" : ""));
                    TBytes padded = good;
                    if (foreignMarker)
                        padded[firstMarker + 1] = 0x02;
                    TBytes inserted(fills + 1, 0xFF);
                    inserted.push_back(0x00);
                    padded.insert(padded.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
                    ExpectFullDecodesCrops(dir / "padded.jpg", padded, rects);
                }
    }
}

// In a nearly flat picture an MCU takes a few bits, and the decoder reads ahead far enough to
// meet the marker that ends an interval while it still decodes the MCUs the rectangle needs.
// The interval is ended there all the same, and the next one, which the rectangle needs again,
// must start right after that marker.
TEST(RestartShortcut, AnIntervalEndedAfterTheDecoderMetItsMarkerGivesTheFullDecodesCrops)
{
    TTempDir dir;
    for (const double contrast : {0.02, 0.05, 0.1}) {
        SCOPED_TRACE("contrast " + std::to_string(contrast));
        TPhoto photo = RestartPhoto(56, 40, 1, 1, 0, 5);  // rows of 7 MCUs, intervals of 5
        photo.contrast = contrast;
        photo.base = 60;  // far from mid-grey, so that a blank MCU shows
        const std::vector<TRect> rects = {{0, 0, 15, 16}, {0, 0, 15, 24}, {0, 8, 7, 16}, {1, 0, 14, 40}};
        ExpectFullDecodesCrops(dir / "flat.jpg", PhotoJpeg::MakePhotoJpeg(photo), rects);
    }
}

// A scan of 8 by 5 MCUs with a restart marker after every MCU, and its pieces: the data of each
// interval, the marker after it and what follows the scan.
struct TScanPieces {
    TBytes scan;
    std::vector<TBytes> intervals;
    std::vector<TBytes> markers;
    TBytes tail;
};

TScanPieces SmallScanPieces()
{
    const TBytes file = PhotoJpeg::MakePhotoJpeg(RestartPhoto(128, 80, 2, 2, 0, 1));
    const std::vector<std::size_t> markers = RestartMarkers(file);
    EXPECT_EQ(markers.size(), 39u);
    TScanPieces pieces;
    pieces.scan.assign(file.begin() + static_cast<std::ptrdiff_t>(ScanStart(file)), file.end());
    std::size_t start = ScanStart(file);
    for (const std::size_t marker : markers) {
        pieces.intervals.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(start),
                                      file.begin() + static_cast<std::ptrdiff_t>(marker));
        pieces.markers.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(marker),
                                    file.begin() + static_cast<std::ptrdiff_t>(marker + 2));
        start = marker + 2;
    }
    const std::size_t end = file.size() - 2;  // the end-of-image marker
    pieces.intervals.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(start),
                                  file.begin() + static_cast<std::ptrdiff_t>(end));
    pieces.tail.assign(file.begin() + static_cast<std::ptrdiff_t>(end), file.end());
    return pieces;
}

const TRestartLayout kSmallLayout{8, 5, 1};
const TBytes kBlank{0xAB, 0xFF, 0x00, 0xCD};

// The filter's output when it is given the scan in pieces cut at the offsets, with room for
// capacity bytes at a time.
TBytes FilteredInPieces(const TBytes& scan, TMcuWindow window, const std::vector<std::size_t>& cuts,
                        std::size_t capacity = 4096)
{
    TRestartIntervalFilter filter(kSmallLayout, window, kBlank);
    TBytes out;
    std::size_t start = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(scan.size());
    for (const std::size_t end : ends) {
        while (start < end) {
            TBytes piece(capacity);
            const TJpegByteFilter::TStep step = filter.Filter(scan.data() + start, end - start, piece.data(), capacity);
            if (step.taken == 0 && step.written == 0)
                throw std::runtime_error("the filter took nothing");
            piece.resize(step.written);
            out.insert(out.end(), piece.begin(), piece.end());
            start += step.taken;
        }
    }
    return out;
}

TEST(RestartIntervalFilter, KeepsTheDataOfTheIntervalsInTheWindowAndEveryMarker)
{
    const TScanPieces pieces = SmallScanPieces();
    // Row 2, columns 3 and 4: the MCUs 19 and 20, one interval each. The data of interval 18 is
    // kept as well: should the library wait for a later marker at the restart after it, the
    // first MCU of interval 19 depends on whether that data ran out. Every other interval
    // reads the blank data.
    const TBytes filtered = FilteredInPieces(pieces.scan, {2, 2, 3, 4}, {});
    TBytes expected;
    for (std::size_t i = 0; i < pieces.intervals.size(); ++i) {
        const TBytes& data = i == 18 || i == 19 || i == 20 ? pieces.intervals[i] : kBlank;
        expected.insert(expected.end(), data.begin(), data.end());
        if (i < pieces.markers.size())
            expected.insert(expected.end(), pieces.markers[i].begin(), pieces.markers[i].end());
    }
    expected.insert(expected.end(), pieces.tail.begin(), pieces.tail.end());
    EXPECT_EQ(filtered, expected);
}

TEST(RestartIntervalFilter, GivesTheSameBytesWhateverPiecesAndRoomItIsGiven)
{
    const TScanPieces pieces = SmallScanPieces();
    const TMcuWindow window{1, 3, 2, 5};
    const TBytes whole = FilteredInPieces(pieces.scan, window, {});
    ASSERT_LT(whole.size(), pieces.scan.size());
    for (std::size_t cut = 1; cut < pieces.scan.size(); ++cut) {
        ASSERT_EQ(FilteredInPieces(pieces.scan, window, {cut}), whole) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < pieces.scan.size(); ++cut)
        everyByte.push_back(cut);
    EXPECT_EQ(FilteredInPieces(pieces.scan, window, everyByte), whole);
    for (const std::size_t capacity : {6, 7, 13, 64}) {
        EXPECT_EQ(FilteredInPieces(pieces.scan, window, {}, capacity), whole) << "room for " << capacity;
    }
}

// The scan of SmallScanPieces with FF FF 00 put into the middle of one interval's data, and the
// first restart marker's code changed to that of another marker if given.
TBytes ScanWithFillBeforeStuffedZero(std::size_t interval, std::uint8_t firstMarkerCode = JPEG_RST0)
{
    TScanPieces pieces = SmallScanPieces();
    TBytes& data = pieces.intervals[interval];
    std::size_t middle = data.size() / 2;
    if (data[middle - 1] == 0xFF)
        --middle;  // not inside a stuffed pair
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(middle), {0xFF, 0xFF, 0x00});
    pieces.markers[0][1] = firstMarkerCode;
    TBytes scan;
    for (std::size_t i = 0; i < pieces.intervals.size(); ++i) {
        scan.insert(scan.end(), pieces.intervals[i].begin(), pieces.intervals[i].end());
        if (i < pieces.markers.size())
            scan.insert(scan.end(), pieces.markers[i].begin(), pieces.markers[i].end());
    }
    scan.insert(scan.end(), pieces.tail.begin(), pieces.tail.end());
    return scan;
}

// Only FF bytes before a stuffed zero in data the library reads count, wherever the pieces the
// filter is given are cut.
TEST(RestartIntervalFilter, TellsWhetherDataPassedOnHeldFillBytesBeforeAStuffedZero)
{
    const TMcuWindow window{2, 2, 3, 4};  // the intervals 18 to 20 are read
    const struct {
        const char* name;
        TBytes scan;
        bool passed;
    } cases[] = {
        {"none", SmallScanPieces().scan, false},
        {"in an interval read", ScanWithFillBeforeStuffedZero(19), true},
        {"in an interval left out", ScanWithFillBeforeStuffedZero(5), false},
        {"after a marker that is no restart marker", ScanWithFillBeforeStuffedZero(30, 0x02), true},
    };
    for (const auto& test : cases) {
        for (const bool everyByte : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (everyByte ? ", a byte at a time" : ""));
            TRestartIntervalFilter filter(kSmallLayout, window, kBlank);
            const std::size_t pieceSize = everyByte ? 1 : test.scan.size();
            TBytes out(4096);
            for (std::size_t start = 0; start < test.scan.size();) {
                const std::size_t size = std::min(pieceSize, test.scan.size() - start);
                const TJpegByteFilter::TStep step = filter.Filter(test.scan.data() + start, size, out.data(), out.size());
                ASSERT_TRUE(step.taken != 0 || step.written != 0) << "the filter took nothing";
                start += step.taken;
            }
            EXPECT_EQ(filter.PassedFillBeforeStuffedZero(), test.passed);
        }
    }
}

}  // namespace
