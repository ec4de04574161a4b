// One file's whole work, from a JPEG file on disk to the crop file beside it.
#include <gtest/gtest.h>

#include <functional>

#include "JpegDecode.h"
#include "JpegEncode.h"
#include "JpegRegion.h"
#include "Messages.h"
#include "PictureCrop.h"
#include "PictureTestSupport.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

using namespace TestJpeg;
using PictureTest::FailureOf;

std::vector<std::uint8_t> Colour640() { return MakeJpeg(Color(640, 480)); }

std::vector<std::uint8_t> Progressive()
{
    TFixture fixture = Color(640, 480);
    fixture.progressive = true;
    return MakeJpeg(fixture);
}

std::vector<std::uint8_t> Sampled422() { return MakeJpeg(Color(640, 480, 2, 1)); }
std::vector<std::uint8_t> Sampled444() { return MakeJpeg(Color(640, 480, 1, 1)); }

std::vector<std::uint8_t> WithRestarts()
{
    TFixture fixture = Color(640, 480);
    fixture.restartRows = 1;
    return MakeJpeg(fixture);
}

std::vector<std::uint8_t> Gray()
{
    TFixture fixture = Color(640, 480);
    fixture.kind = TKind::gray;
    return MakeJpeg(fixture);
}

std::vector<std::uint8_t> OnePixelHigh() { return MakeJpeg(Color(64, 1)); }
std::vector<std::uint8_t> CutShort() { return TruncateAfterHeader(Colour640(), 20); }
std::vector<std::uint8_t> Oriented() { return InsertExifOrientation(Colour640(), 6); }

// Which check the decoded crop gets: the colour pattern, the gray pattern, or none when its pixels
// are not known in advance, as after a truncated file or with white beyond the source.
enum class TContent { pattern, grayPattern, unknown };

struct TCropCase {
    const char* name;
    std::vector<std::uint8_t> (*source)();
    TCropTexts crop;
    int width;
    int height;
    TContent content;
};

// Most cases start at 0, 0, so the crop's top-left pixel is the source's own, which ExpectPattern
// assumes. The orientation case is checked in rows as stored. The crop of 80 by 3 from the 64 by 1
// picture leaves columns 64 to 79 and rows 1 and 2 white.
const TCropCase kCropCases[] = {
    {"colour 640x480, 4:2:0", Colour640, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"progressive", Progressive, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"4:2:2", Sampled422, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"4:4:4", Sampled444, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"restart markers", WithRestarts, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"gray", Gray, {"0", "0", "100", "100"}, 100, 100, TContent::grayPattern},
    {"one pixel high, crop one row", OnePixelHigh, {"0", "0", "50", "1"}, 50, 1, TContent::pattern},
    {"cut short after the header", CutShort, {"0", "0", "100", "100"}, 100, 100, TContent::unknown},
    {"orientation tag, rows as stored", Oriented, {"0", "0", "100", "100"}, 100, 100, TContent::pattern},
    {"crop wider than the source", OnePixelHigh, {"0", "0", "80", "3"}, 80, 3, TContent::unknown},
};

TEST(PictureEndToEnd, WritesTheCropAsBaselineJfif)
{
    for (const TCropCase& c : kCropCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the listing at the end sees only this case's files.
        TTempDir dir;
        const std::string source = dir / "a.jpg";
        const std::string output = dir / "a_x.jpg";
        WriteBytes(source, c.source());

        const TBitmap picture = LoadSourcePicture(source, false);
        const TBitmap crop = CutCropPicture(picture, c.crop);
        SaveCropPicture(crop, output);

        const std::vector<std::uint8_t> bytes = ReadBytes(output);
        // Checks markers, the JFIF header, the frame and the quantisation tables before the pixels
        // are decoded.
        PictureTest::ExpectCropFile(bytes, c.width, c.height);
        const TDecoded decoded = DecodeJpeg(bytes);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // Three components even for the gray source: the crop is always written as colour.
        EXPECT_EQ(decoded.fileComponents, 3);
        if (c.content == TContent::pattern)
            PictureTest::ExpectPattern(decoded, 10);
        if (c.content == TContent::grayPattern)
            PictureTest::ExpectGrayPattern(decoded, 10);
        // Only the source and the crop are left, so any working file must be gone by now.
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.jpg", "a_x.jpg"}));
    }
}

std::vector<std::uint8_t> Cmyk()
{
    TFixture fixture = Color(64, 48);
    fixture.kind = TKind::cmyk;
    return MakeJpeg(fixture);
}

std::vector<std::uint8_t> Empty() { return {}; }

std::vector<std::uint8_t> Text()
{
    const std::string text = "This is a shopping list, not a picture.\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct TRefusedCase {
    const char* name;
    std::vector<std::uint8_t> (*source)();
    const char* message;  // "%s" stands for the source's path
};

const TRefusedCase kRefusedCases[] = {
    {"CMYK", Cmyk, "ファイル %s の色形式には対応していません"},
    {"empty file", Empty, "JPEG エラー #41"},
    {"text file named .jpg", Text, "JPEG エラー #52"},
};

// Replaces only the first "%s"; a message without one is returned unchanged.
std::string WithPath(std::string message, const std::string& path)
{
    const std::size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, path);
    return message;
}

TEST(PictureEndToEnd, RefusesWhatItCannotDecodeAndWritesNothing)
{
    for (const TRefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        const std::string source = dir / "a.jpg";
        WriteBytes(source, c.source());

        const std::string failure = FailureOf([&] {
            const TBitmap picture = LoadSourcePicture(source, false);
            const TBitmap crop = CutCropPicture(picture, {"0", "0", "100", "100"});
            SaveCropPicture(crop, dir / "a_x.jpg");
        });

        EXPECT_EQ(failure, WithPath(c.message, source));
        // Only the source remains: a failed decode must leave no output file, not even an empty
        // one.
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.jpg"}));
    }
}

TEST(PictureEndToEnd, MissingSourceIsNamed)
{
    TTempDir dir;
    const std::string source = dir / "gone.jpg";
    EXPECT_EQ(FailureOf([&] { LoadSourcePicture(source, false); }), "ファイル " + source + " は開けません");
}

// With no suffix and no prefix the output names the source. Either decoder must be done with
// the source and have closed it by then, so that the crop replaces it whole.
TEST(PictureEndToEnd, OutputNamingTheSourceReplacesIt)
{
    const TCropTexts texts = {"8", "8", "100", "100"};
    const struct {
        const char* name;
        std::function<TBitmap(const std::string& path)> crop;
    } decoders[] = {
        {"full decode", [&](const std::string& path) { return CutCropPicture(LoadSourcePicture(path, false), texts); }},
        {"region decoder", [&](const std::string& path) { return LoadAndCutCrop(path, texts, false); }},
    };
    const std::vector<std::uint8_t> source = Colour640();
    // The expected bytes come from decoding in memory, where no file is open, so both paths must
    // reproduce them exactly.
    const std::vector<std::uint8_t> expected =
        EncodeCropPicture(CutCropPicture(DecodeSourcePicture(source, "a.jpg", false), texts));
    for (const auto& d : decoders) {
        SCOPED_TRACE(d.name);
        TTempDir dir;
        const std::string path = dir / "a.jpg";
        WriteBytes(path, source);
        // d.crop finishes reading the source before SaveCropPicture writes to the same path. The
        // listing afterwards shows that the crop replaced a.jpg rather than being written beside
        // it.
        SaveCropPicture(d.crop(path), path);
        EXPECT_EQ(ReadBytes(path), expected);
        PictureTest::ExpectCropFile(ReadBytes(path), 100, 100);
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.jpg"}));
    }
}

}  // namespace
