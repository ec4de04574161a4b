// Encoding a crop picture and saving it over whatever was there.
#include <gtest/gtest.h>

#include "JpegDecode.h"
#include "JpegEncode.h"
#include "PictureCrop.h"
#include "PictureTestSupport.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

using namespace TestJpeg;
using PictureTest::FailureOf;
using PictureTest::Near;
using PictureTest::Noise;

// A picture of two hand-picked colours: the left half red, the right half blue.
TBitmap RedAndBlue(TPixelFormat format)
{
    TBitmap picture;
    picture.SetSize(32, 16, format);
    // In 8-bit form the two colours live in a two-entry palette and each pixel holds index 0 or 1.
    // In 24-bit form the bytes are written blue, green, red, so the left half's 10,10,250 in
    // memory reads as red 250.
    if (format == TPixelFormat::pf8bit)
        picture.Palette() = {{250, 10, 10}, {10, 10, 250}};
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 32; ++column) {
            const bool left = column < 16;
            if (format == TPixelFormat::pf8bit) {
                picture.ScanLine(row)[column] = left ? 0 : 1;
                continue;
            }
            std::uint8_t* bgr = picture.ScanLine(row) + column * 3;
            bgr[0] = left ? 10 : 250;
            bgr[1] = 10;
            bgr[2] = left ? 250 : 10;
        }
    return picture;
}

// Both formats must give a file whose decoded colours match the source. (8,8) lies in the red half
// and (24,8) in the blue, and each channel may be off by up to 8.
TEST(EncodeCropPicture, KeepsEveryColourFromPictureToFile)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
        SCOPED_TRACE(format == TPixelFormat::pf24bit ? "24-bit" : "8-bit with palette");
        const std::vector<std::uint8_t> bytes = EncodeCropPicture(RedAndBlue(format));
        PictureTest::ExpectCropFile(bytes, 32, 16);
        const TDecoded decoded = DecodeJpeg(bytes);
        const TRgb red = decoded.At(8, 8);
        const TRgb blue = decoded.At(24, 8);
        EXPECT_TRUE(Near(red.red, 250, 8) && Near(red.green, 10, 8) && Near(red.blue, 10, 8))
            << red.red << " " << red.green << " " << red.blue;
        EXPECT_TRUE(Near(blue.red, 10, 8) && Near(blue.green, 10, 8) && Near(blue.blue, 250, 8))
            << blue.red << " " << blue.green << " " << blue.blue;
    }
}

TEST(EncodeCropPicture, WritesWhatTheLibraryWritesForItsParameters)
{
    TFixture rippled = Color(200, 120);
    rippled.ripple = 20;
    // The source is decoded as the program would decode it, so the crops below start from the same
    // picture as a real run.
    const TBitmap source = DecodeSourcePicture(MakeJpeg(rippled), "a.jpg", false);
    const struct {
        const char* name;
        TCropTexts crop;
    } cases[] = {
        {"inside", {"3", "5", "150", "101"}},
        {"one row", {"0", "7", "77", "1"}},
        {"one column reaching past the edge", {"199", "-3", "1", "130"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap crop = CutCropPicture(source, c.crop);
        // Exactly RowBytes of each row is copied, so the packed buffer holds Height rows of that
        // length, the form ExpectedCropFile takes.
        std::vector<std::uint8_t> rows;
        for (int row = 0; row < crop.Height(); ++row)
            rows.insert(rows.end(), crop.ScanLine(row), crop.ScanLine(row) + crop.RowBytes());
        // A byte-for-byte comparison, so any change in the encoder's parameters or output handling
        // shows here.
        EXPECT_EQ(EncodeCropPicture(crop), ExpectedCropFile(rows, crop.Width(), crop.Height()));
    }
}

TEST(EncodeCropPicture, GrowsItsOutputForLargePictures)
{
    // Noise compresses badly, so the encoded data passes the first output buffer many times.
    const TBitmap picture = Noise(1000, 700, 12345);
    const std::vector<std::uint8_t> bytes = EncodeCropPicture(picture);
    // More than 256 KiB of output shows the buffer really grew past its first size. The file must
    // still be whole, as checked by its header and its decoded height.
    EXPECT_GT(bytes.size(), 256u * 1024);
    PictureTest::ExpectCropFile(bytes, 1000, 700);
    EXPECT_EQ(DecodeJpeg(bytes).height, 700);
}

TEST(EncodeCropPicture, RefusesAnEmptyPicture)
{
    const TBitmap empty;
    // An empty bitmap gets the same 0 × 0 size refusal as an empty crop rectangle.
    EXPECT_EQ(FailureOf([&] { EncodeCropPicture(empty); }), "切り抜きサイズ 0 × 0 の画像は作成できません");
}

TEST(SaveCropPicture, ReplacesAnExistingFile)
{
    TTempDir dir;
    const std::string output = dir / "a_x.jpg";
    // The earlier file is longer than the new one, so a save that did not truncate it would leave
    // old bytes at the end and fail the file check.
    WriteText(output, "an earlier crop, longer than anything a small crop will take up on disk");
    SaveCropPicture(RedAndBlue(TPixelFormat::pf24bit), output);
    PictureTest::ExpectCropFile(ReadBytes(output), 32, 16);
    // The folder must hold only the output, so no temporary or side file is left behind.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a_x.jpg"}));
}

TEST(SaveCropPicture, AFailureLeavesWhatWasThere)
{
    TTempDir dir;
    const std::string kept = dir / "kept.jpg";
    const std::string readOnly = dir / "read-only.jpg";
    const std::vector<std::uint8_t> before = {0xFF, 0xD8, 'o', 'l', 'd', 0xFF, 0xD9};
    WriteBytes(kept, before);
    WriteBytes(readOnly, before);
    // Made read-only so that opening it for writing fails.
    MakeReadOnly(readOnly);
    const std::string inMissingFolder = dir / "missing/a_x.jpg";
    const struct {
        const char* name;
        std::string output;
        TBitmap picture;
        std::string message;
    } cases[] = {
        {"empty picture over a file", kept, TBitmap(), "切り抜きサイズ 0 × 0 の画像は作成できません"},
        {"read-only file", readOnly, RedAndBlue(TPixelFormat::pf24bit),
         "ファイル " + readOnly + " を作成できません"},
        {"missing folder", inMissingFolder, RedAndBlue(TPixelFormat::pf24bit),
         "ファイル " + inMissingFolder + " を作成できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { SaveCropPicture(c.picture, c.output); }), c.message);
        // Both files and the folder listing are checked after each case, so a failed save must
        // neither change nor truncate a file nor leave a new entry.
        EXPECT_EQ(ReadBytes(kept), before);
        EXPECT_EQ(ReadBytes(readOnly), before);
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"kept.jpg", "read-only.jpg"}));
    }
}

}  // namespace
