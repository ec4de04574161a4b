// The end of a file past the rectangle's last row: the region decoder does not decode it, yet
// every file ends as a decode of the whole file ends, with the same crop or the same message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "JpegDecode.h"
#include "JpegEncode.h"
#include "JpegRegion.h"
#include "PhotoJpeg.h"
#include "PictureCrop.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

using PhotoJpeg::TModel;
using PhotoJpeg::TPhoto;
using TBytes = std::vector<std::uint8_t>;

// The encoded crop, or the failure's message.
template <class Call>
std::string Outcome(Call call)
{
    try {
        return "crop of " + std::to_string(EncodeCropPicture(call()).size()) + " bytes, hash " +
               std::to_string(std::hash<std::string>()([&] {
                   const TBytes bytes = EncodeCropPicture(call());
                   return std::string(bytes.begin(), bytes.end());
               }()));
    } catch (const std::exception& failure) {  // the message is what this test compares
        return failure.what();
    }
}

std::string FullOutcome(const std::string& path, const TCropTexts& texts)
{
    return Outcome([&] { return CutCropPicture(LoadSourcePicture(path, false), texts); });
}

std::string RegionOutcome(const std::string& path, const TCropTexts& texts)
{
    return Outcome([&] { return LoadAndCutCrop(path, texts, false); });
}

// The whole segment of the first marker with the code: marker, length and payload.
TBytes Segment(const TBytes& bytes, int code)
{
    const TestJpeg::TMarker marker = TestJpeg::FindMarker(bytes, code);
    return TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(marker.offset),
                  bytes.begin() + static_cast<std::ptrdiff_t>(marker.offset + 4 + marker.payload.size()));
}

TBytes BeforeEndOfImage(TBytes bytes, const TBytes& inserted)
{
    bytes.insert(bytes.end() - 2, inserted.begin(), inserted.end());
    return bytes;
}

// A quantisation table segment for table 7, which no frame may use: its marker, its length of
// 67 and the byte of precision and table number, then the table's 64 entries of 1.
TBytes QuantizationTable7()
{
    const std::uint8_t header[] = {0xFF, 0xDB, 0x00, 0x43, 0x07};
    TBytes segment(sizeof header + 64, 1);
    std::copy(std::begin(header), std::end(header), segment.begin());
    return segment;
}

struct TDamage {
    const char* name;
    TBytes (*apply)(const TBytes& bytes);
    const char* singleScanMessage;  // what a decode of the whole file says for a file of one scan
};

int FrameCode(const TBytes& bytes) { return TestJpeg::FindFrameMarker(bytes).code; }

const TDamage kDamages[] = {
    {"a second frame header before the end",
     [](const TBytes& b) { return BeforeEndOfImage(b, Segment(b, FrameCode(b))); }, "JPEG エラー #57"},
    {"a second scan header", [](const TBytes& b) { return BeforeEndOfImage(b, Segment(b, TestJpeg::kSOS)); },
     "JPEG エラー #34"},
    {"a quantisation table 7 after the data", [](const TBytes& b) { return BeforeEndOfImage(b, QuantizationTable7()); },
     "JPEG エラー #30"},
    {"a second start of image", [](const TBytes& b) { return BeforeEndOfImage(b, {0xFF, 0xD8}); }, "JPEG エラー #60"},
    {"the end of image changed to FF 02",
     [](const TBytes& b) {
         TBytes damaged = b;
         damaged.back() = 0x02;
         return damaged;
     },
     "JPEG エラー #67"},
};

TPhoto Photo(int width, int height, TModel model, int lumaH, int lumaV, bool progressive, int restartRows = 0)
{
    return {width, height, model, lumaH, lumaV, progressive, restartRows};
}

TPhoto SeparateScans(int width, int height)
{
    TPhoto photo = Photo(width, height, TModel::color, 2, 2, false);
    photo.separateScans = true;
    return photo;
}

struct TFile {
    const char* name;
    TPhoto photo;
    bool singleScan;
};

const TFile kFiles[] = {
    {"baseline 4:2:0", Photo(150, 90, TModel::color, 2, 2, false), true},
    {"baseline 4:4:4", Photo(131, 70, TModel::color, 1, 1, false), true},
    {"restart markers every MCU row", Photo(150, 90, TModel::color, 2, 2, false, 1), true},
    {"gray", Photo(140, 75, TModel::gray, 1, 1, false), true},
    {"progressive", Photo(150, 90, TModel::color, 2, 2, true), false},
    {"one scan per component", SeparateScans(150, 90), false},
};

std::vector<TCropTexts> RectsFor(const TPhoto& photo)
{
    const std::string w = std::to_string(photo.width);
    const std::string h = std::to_string(photo.height);
    return {
        {"0", "0", "16", "16"},                      // top-left
        {"40", "30", "30", "20"},                    // inside
        {"0", "0", w, h},                            // the whole picture
        {"-5", std::to_string(photo.height - 3), "20", "10"},  // over the bottom edge
        {w, "0", "10", "10"},                        // beside the picture: no row decoded
    };
}

TEST(RegionTail, DamageAfterTheDataFailsAsTheFullDecodeFails)
{
    TTempDir dir;
    const std::string path = dir / "a.jpg";
    for (const TFile& file : kFiles) {
        const TBytes good = PhotoJpeg::MakePhotoJpeg(file.photo);
        ASSERT_EQ(good[good.size() - 1], 0xD9);
        for (const TDamage& damage : kDamages) {
            SCOPED_TRACE(std::string(file.name) + ", " + damage.name);
            WriteBytes(path, damage.apply(good));
            for (const TCropTexts& texts : RectsFor(file.photo)) {
                SCOPED_TRACE(texts.x + "," + texts.y + " " + texts.width + "x" + texts.height);
                const std::string full = FullOutcome(path, texts);
                if (file.singleScan) {
                    EXPECT_EQ(full, damage.singleScanMessage);
                }
                EXPECT_EQ(RegionOutcome(path, texts), full);
            }
        }
    }
}

// The decoder answers each restart marker as it meets it: a marker it does not know inside a
// restart interval is passed over to the next restart marker, restart markers out of order
// make it resynchronise, and only what is left after the last interval reaches the end.
TEST(RegionTail, RestartIntervalsAfterTheRectangleAreAnsweredAsTheDecoderAnswersThem)
{
    const TBytes good = PhotoJpeg::MakePhotoJpeg(Photo(150, 90, TModel::color, 2, 2, false, 1));
    std::vector<std::size_t> restarts;
    for (const TestJpeg::TMarker& marker : TestJpeg::ListMarkers(good))
        if (marker.code >= 0xD0 && marker.code <= 0xD7)
            restarts.push_back(marker.offset);
    ASSERT_GE(restarts.size(), 5u);
    auto inserted = [&](std::size_t at, TBytes bytes) {
        TBytes damaged = good;
        damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
        return damaged;
    };
    auto recoded = [&](std::size_t at, int code) {
        TBytes damaged = good;
        damaged[at + 1] = static_cast<std::uint8_t>(code);
        return damaged;
    };
    auto removed = [&](std::size_t at) {
        TBytes damaged = good;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at), damaged.begin() + static_cast<std::ptrdiff_t>(at) + 2);
        return damaged;
    };
    const std::size_t last = restarts.back();
    const struct {
        const char* name;
        TBytes bytes;
        bool fullDecodeCrops;  // written by hand from how the decoder treats each marker
    } cases[] = {
        {"an unknown marker in the fourth interval", inserted(restarts[3] - 3, {0xFF, 0x02}), true},
        {"an unknown marker in the last interval", inserted(last + 5, {0xFF, 0x02}), false},
        {"a quantisation table 7 in the fourth interval", inserted(restarts[3] - 3, QuantizationTable7()), false},
        {"the fourth restart marker repeated", inserted(restarts[3], {0xFF, good[restarts[3] + 1]}), true},
        {"the fourth restart marker skips a number", recoded(restarts[3], 0xD0 + ((good[restarts[3] + 1] + 1) & 7)), true},
        {"the fourth restart marker missing", removed(restarts[3]), true},
        {"the fourth restart marker turned into a start of image", recoded(restarts[3], 0xD8), false},
        {"fill bytes before a restart marker", inserted(restarts[2], TBytes(5, 0xFF)), true},
    };
    TTempDir dir;
    const std::string path = dir / "a.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        for (const TCropTexts& texts : {TCropTexts{"0", "0", "16", "16"}, TCropTexts{"10", "20", "30", "12"},
                                        TCropTexts{"0", "0", "150", "90"}, TCropTexts{"160", "0", "8", "8"}}) {
            SCOPED_TRACE(texts.x + "," + texts.y + " " + texts.width + "x" + texts.height);
            const std::string full = FullOutcome(path, texts);
            EXPECT_EQ(full.rfind("crop of ", 0) == 0, c.fullDecodeCrops) << full;
            EXPECT_EQ(RegionOutcome(path, texts), full);
        }
    }
}

// Bytes after the end of image are read by neither path, and data after the rectangle that the
// decoder would only warn about does not stop the crop.
TEST(RegionTail, WhatADecodeOfTheWholeFileOnlyWarnsAboutGivesTheCrop)
{
    const TBytes good = PhotoJpeg::MakePhotoJpeg(Photo(150, 90, TModel::color, 2, 2, false));
    TBytes trailing = good;
    trailing.insert(trailing.end(), {0xFF, 0x02, 0xFF, 0xD8, 'j', 'u', 'n', 'k'});
    TBytes noisyData = good;
    const std::size_t dataStart = TestJpeg::FindMarker(good, TestJpeg::kSOS).offset + 14;
    // Bytes changed without making a marker: no 0xFF is made, none is changed, nor what follows one.
    for (std::size_t i = dataStart + (good.size() - dataStart) * 3 / 4; i + 2 < good.size(); i += 7)
        if (noisyData[i] != 0xFF && noisyData[i - 1] != 0xFF)
            noisyData[i] = static_cast<std::uint8_t>((noisyData[i] & 0x7F) ^ 0x2A);
    const struct {
        const char* name;
        TBytes bytes;
    } cases[] = {
        {"bytes after the end of image", trailing},
        {"no end of image", TBytes(good.begin(), good.end() - 2)},
        {"damaged data near the end", noisyData},
        {"a comment before the end of image", BeforeEndOfImage(good, {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'})},
    };
    TTempDir dir;
    const std::string path = dir / "a.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        for (const TCropTexts& texts : {TCropTexts{"0", "0", "16", "16"}, TCropTexts{"0", "0", "150", "90"}}) {
            const std::string full = FullOutcome(path, texts);
            EXPECT_EQ(full.rfind("crop of ", 0), 0u) << full;
            EXPECT_EQ(RegionOutcome(path, texts), full);
        }
    }
}

}  // namespace
