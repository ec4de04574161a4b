// Decoding a source: its pixel format and colours, the library's failures and their numbers,
// and files built to exhaust memory or time.
#include <gtest/gtest.h>


#include <random>

#include "JpegDecode.h"
#include "JpegEncode.h"
#include "JpegErrors.h"
#include "PictureCrop.h"
#include "PictureTestSupport.h"
#include "TestJpeg.h"

#include <jerror.h>

namespace {

using namespace TestJpeg;
using PictureTest::FailureOf;
using PictureTest::Near;

// The same pattern and size as Color, switched to the gray kind, so ExpectPatternIn compares it
// with PatternGray's levels rather than PatternColor.
TFixture GrayFixture(int width, int height)
{
    TFixture fixture = Color(width, height);
    fixture.kind = TKind::gray;
    return fixture;
}

// Reads one pixel as RGB from either layout the decoder gives. 24-bit rows store blue, green and
// red in that order, so the bytes are put back in RGB order. 8-bit rows hold a palette index,
// looked up with at() so that an index past the palette throws rather than reading beyond it.
TRgb PixelOf(const TBitmap& picture, int column, int row)
{
    const std::uint8_t* p = picture.ScanLine(row) + column * picture.BytesPerPixel();
    if (picture.PixelFormat() == TPixelFormat::pf24bit)
        return {p[2], p[1], p[0]};
    const TPaletteEntry& entry = picture.Palette().at(*p);
    return {entry.red, entry.green, entry.blue};
}

// Only the probe positions of each axis are checked, not every pixel. A gray source is compared
// with the same PatternGray level on all three channels, a colour one with PatternColor, and each
// channel may differ by up to tolerance.
void ExpectPatternIn(const TBitmap& picture, bool gray, int tolerance)
{
    for (int row : PictureTest::ProbePositions(picture.Height()))
        for (int column : PictureTest::ProbePositions(picture.Width())) {
            const TRgb got = PixelOf(picture, column, row);
            const TRgb color = PatternColor(column, row);
            const int level = PatternGray(column, row);
            const TRgb want = gray ? TRgb{level, level, level} : color;
            EXPECT_TRUE(Near(got.red, want.red, tolerance) && Near(got.green, want.green, tolerance) &&
                        Near(got.blue, want.blue, tolerance))
                << "at " << column << "," << row << ": got " << got.red << " " << got.green << " "
                << got.blue << ", want " << want.red << " " << want.green << " " << want.blue;
        }
}

// Gray sources and palette mode are the only ways to get an 8-bit picture. A colour source outside
// palette mode stays 24-bit with an empty palette. Reducing colour to a palette loses more, so its
// tolerance is 8 where the others have 4.
TEST(DecodeSourcePicture, GivesTheFormatOfTheSourceAndThePaletteMode)
{
    TFixture progressive = Color(64, 48);
    progressive.progressive = true;
    const struct {
        const char* name;
        TFixture fixture;
        bool paletteMode;
        TPixelFormat format;
        int tolerance;
    } cases[] = {
        {"colour", Color(64, 48), false, TPixelFormat::pf24bit, 4},
        {"progressive colour", progressive, false, TPixelFormat::pf24bit, 4},
        {"gray", GrayFixture(64, 48), false, TPixelFormat::pf8bit, 4},
        {"colour in palette mode", Color(64, 48), true, TPixelFormat::pf8bit, 8},
        {"gray in palette mode", GrayFixture(64, 48), true, TPixelFormat::pf8bit, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap picture = DecodeSourcePicture(MakeJpeg(c.fixture), "a.jpg", c.paletteMode);
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.Height(), 48);
        ASSERT_EQ(picture.PixelFormat(), c.format);
        if (c.format == TPixelFormat::pf8bit) {
            ASSERT_FALSE(picture.Palette().empty());
            // 236 entries is the cap on every 8-bit result, whether it came from gray or from
            // colour in palette mode.
            EXPECT_LE(picture.Palette().size(), 236u);
            // Every index must fall inside the palette, or PixelOf and anything else reading the
            // picture would look up a missing entry.
            for (int row = 0; row < picture.Height(); ++row)
                for (int column = 0; column < picture.Width(); ++column)
                    ASSERT_LT(picture.ScanLine(row)[column], picture.Palette().size());
        } else {
            EXPECT_TRUE(picture.Palette().empty());
        }
        ExpectPatternIn(picture, c.fixture.kind == TKind::gray, c.tolerance);
    }
}

TEST(DecodeSourcePicture, GrayIsReducedToAtMost236GrayLevels)
{
    // A smooth ramp holds all 256 levels, more than the palette may have.
    TFixture fixture = GrayFixture(256, 16);
    fixture.grayRamp = true;
    // A gray source comes out as 8-bit even outside palette mode, so the 236-entry cap applies to
    // it too.
    const TBitmap picture = DecodeSourcePicture(MakeJpeg(fixture), "a.jpg", false);
    ASSERT_EQ(picture.PixelFormat(), TPixelFormat::pf8bit);
    // More than 200 entries shows that the 256 levels were cut just to the cap and not merged into
    // a few.
    EXPECT_GT(picture.Palette().size(), 200u) << "the ramp needs nearly every level there is";
    EXPECT_LE(picture.Palette().size(), 236u);
    for (const TPaletteEntry& entry : picture.Palette())
        EXPECT_TRUE(entry.red == entry.green && entry.green == entry.blue);
    // Dithering keeps the ramp's brightness on the whole.
    for (int column : {16, 128, 240}) {
        // In this 256-wide ramp a column's source level is about its column number. So the mean
        // over the 16 rows at column 128 must land within 8 of 128, however the dithering
        // scattered the single pixels.
        int sum = 0;
        for (int row = 0; row < 16; ++row)
            sum += PixelOf(picture, column, row).green;
        EXPECT_TRUE(Near(sum / 16, column, 8)) << "column " << column << " averages " << sum / 16;
    }
}

TEST(DecodeSourcePicture, ReadsFilesCutShortWithoutAMessage)
{
    const std::vector<std::uint8_t> whole = MakeJpeg(Color(640, 480));
    for (std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{500}}) {
        SCOPED_TRACE(kept);
        // With 0, 1 or 500 bytes kept after the header, the decoder still returns a picture of the
        // full claimed size, with no failure.
        const TBitmap picture = DecodeSourcePicture(TruncateAfterHeader(whole, kept), "a.jpg", false);
        EXPECT_EQ(picture.Width(), 640);
        EXPECT_EQ(picture.Height(), 480);
    }
}

struct TFailureCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// Overwrites the sample precision byte of the baseline frame header: 4 bytes past the marker's
// offset, after its two marker bytes and two length bytes.
std::vector<std::uint8_t> WithPrecision(std::vector<std::uint8_t> bytes, int precision)
{
    bytes[FindMarker(bytes, kSOF0).offset + 4] = static_cast<std::uint8_t>(precision);
    return bytes;
}

// Each expected number is the one ClassicJpegMessageCode gives for the library's code. For
// example, empty input gives #41, as JERR_INPUT_EMPTY maps in the next test, and a GIF header
// without a start-of-image marker gives #52, as JERR_NO_SOI does.
TEST(DecodeSourcePicture, FatalLibraryErrorsCarryTheClassicNumbers)
{
    const std::vector<std::uint8_t> jpeg = MakeJpeg(Color(64, 48));
    const TFailureCase cases[] = {
        {"empty", {}, "JPEG エラー #41"},
        {"no start of image", {'G', 'I', 'F', '8', '9', 'a'}, "JPEG エラー #52"},
        {"start of image only", {0xFF, 0xD8}, "JPEG エラー #50"},
        {"no image before the end", {0xFF, 0xD8, 0xFF, 0xD9}, "JPEG エラー #50"},
        {"width 0", WithClaimedSize(jpeg, 0, 48), "JPEG エラー #31"},
        {"12-bit samples", WithPrecision(jpeg, 12), "JPEG エラー #14"},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { DecodeSourcePicture(c.bytes, "a.jpg", false); }), c.message);
    }
}

// Codes are translated by the library's names, so two library codes can end on the same classic
// number. JERR_BAD_DCT_COEF has no classic counterpart and keeps its own value, expected here as
// 6, the same as JERR_BAD_DCTSIZE's classic number.
TEST(ClassicJpegMessageCode, MapsByNameAndKeepsNewNames)
{
    const struct {
        int libraryCode;
        int classic;
    } cases[] = {
        {JMSG_NOMESSAGE, 0},     {JERR_ARITH_NOTIMPL, 1}, {JERR_BAD_DCTSIZE, 6},
        {JERR_BAD_PROGRESSION, 15}, {JERR_INPUT_EMPTY, 41}, {JERR_NO_SOI, 52},
        {JERR_OUT_OF_MEMORY, 53}, {JERR_XMS_WRITE, 71},
        {JERR_BAD_DCT_COEF, 6},  // unknown to the classic library: its own number stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassicJpegMessageCode(c.libraryCode), c.classic) << "library code " << c.libraryCode;
}

// Each of the three models is tried in both palette modes. All of them must give the colour-format
// message, naming the path exactly as passed, including its non-ASCII folder.
TEST(DecodeSourcePicture, RefusesColourModelsOtherThanGrayAndThreeComponents)
{
    TFixture cmyk = Color(64, 48);
    cmyk.kind = TKind::cmyk;
    const std::vector<std::uint8_t> cmykSamples = FixtureSamples(cmyk);
    const std::vector<std::uint8_t> twoSamples(64 * 48 * 2, 100);
    const struct {
        const char* name;
        std::vector<std::uint8_t> jpeg;
    } cases[] = {
        {"CMYK", MakeJpeg(cmyk)},
        {"YCCK", Compress(cmykSamples, 64, 48, 4, JCS_CMYK,
                          [](jpeg_compress_struct& info) { jpeg_set_colorspace(&info, JCS_YCCK); })},
        {"two components", Compress(twoSamples, 64, 48, 2, JCS_UNKNOWN, [](jpeg_compress_struct&) {})},
    };
    for (const auto& c : cases)
        for (bool paletteMode : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (paletteMode ? " in palette mode" : ""));
            EXPECT_EQ(FailureOf([&] { DecodeSourcePicture(c.jpeg, "写真/b.jpg", paletteMode); }),
                      "ファイル 写真/b.jpg の色形式には対応していません");
        }
}

TEST(DecodeSourcePicture, RefusesPicturesTooLargeToDecodeInTimeBeforeDecoding)
{
    // A few hundred bytes may claim billions of pixels; decoding them all would take minutes.
    const std::vector<std::uint8_t> jpeg = MakeJpeg(Color(64, 48));
    const struct {
        int width;
        int height;
    } cases[] = {{65500, 65500}, {65500, 20000}, {40000, 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(FailureOf([&] { DecodeSourcePicture(WithClaimedSize(jpeg, c.width, c.height), "写真/a.jpg", false); }),
                  "ファイル 写真/a.jpg の復号には時間がかかりすぎるため扱えません");
    }
}

TEST(DecodeSourcePicture, LargeClaimWithLittleDataDecodesToItsSize)
{
    // 4000 by 3000 is 12 million pixels, under the limit, so the missing data does not stop the
    // picture from coming out at its claimed size.
    const std::vector<std::uint8_t> jpeg = WithClaimedSize(MakeJpeg(Color(64, 48)), 4000, 3000);
    const TBitmap picture = DecodeSourcePicture(jpeg, "a.jpg", false);
    EXPECT_EQ(picture.Width(), 4000);
    EXPECT_EQ(picture.Height(), 3000);
}

// The work of a file is its scans times their blocks: a small picture decodes whatever its
// number of scans, while scans over a large one are refused once they add up, naming the file.
TEST(DecodeSourcePicture, LimitsTheWorkOfScansNotTheirNumber)
{
    TFixture small = Color(257, 257);
    small.progressive = true;
    // 600 copies of the last scan over 257 by 257, which is 66 049 pixels, is many scans but
    // little work, so the file decodes.
    const std::vector<std::uint8_t> manyScans = WithRepeatedLastScan(MakeJpeg(small), 600);
    const TBitmap picture = DecodeSourcePicture(manyScans, "a.jpg", false);
    EXPECT_EQ(picture.Width(), 257);

    TFixture large = Color(64, 48);
    large.progressive = true;
    // Over 16 million claimed pixels, 100 repeated scans still decode, shown by an empty failure,
    // while 700 are refused. The work limit therefore lies between those two counts for this size.
    const std::vector<std::uint8_t> claimed = WithClaimedSize(MakeJpeg(large), 4000, 4000);
    EXPECT_EQ(FailureOf([&] { DecodeSourcePicture(WithRepeatedLastScan(claimed, 100), "a.jpg", false); }), "")
        << "a hundred scans over 16 million pixels still decode";
    EXPECT_EQ(FailureOf([&] { DecodeSourcePicture(WithRepeatedLastScan(claimed, 700), "写真/a.jpg", false); }),
              "ファイル 写真/a.jpg の復号には時間がかかりすぎるため扱えません");
}

// The scans after the first are counted from the file's bytes before decoding; a file that
// ends inside one of their headers is counted as far as it goes, and decodes as far as it goes.
TEST(DecodeSourcePicture, AFileCutInsideALaterScanHeaderDecodesAsFarAsItGoes)
{
    TFixture fixture = Color(64, 48);
    fixture.progressive = true;
    const std::vector<std::uint8_t> jpeg = MakeJpeg(fixture);
    // Offset of the last SOS marker. Cutting the file 3 to 9 bytes past it ends the file inside
    // that scan's header.
    std::size_t lastScan = 0;
    for (const TMarker& marker : ListMarkers(jpeg))
        if (marker.code == kSOS)
            lastScan = marker.offset;
    for (const std::size_t into : {3, 4, 5, 7, 9}) {
        SCOPED_TRACE(into);
        const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan + into));
        const std::string failure = FailureOf([&] { DecodeSourcePicture(cut, "a.jpg", false); });
        // Either a picture, or a failure carrying a library number. Any other message fails the
        // test.
        EXPECT_TRUE(failure.empty() || failure.rfind("JPEG エラー #", 0) == 0) << failure;
    }
}

TEST(DecodeSourcePicture, CorruptFilesGiveAPictureOrOurOwnMessage)
{
    // The four seeds are baseline, progressive, gray, and one with a restart interval on every
    // row, so that each of the decoder's paths meets corrupt data.
    TFixture baseline = Color(48, 32);
    baseline.ripple = 10;
    TFixture progressive = baseline;
    progressive.progressive = true;
    TFixture restarts = baseline;
    restarts.restartRows = 1;
    const std::vector<std::uint8_t> seeds[] = {MakeJpeg(baseline), MakeJpeg(progressive),
                                               MakeJpeg(GrayFixture(40, 24)), MakeJpeg(restarts)};
    // A fixed seed makes the rounds repeatable, so a round number reported by a failure can be run
    // again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = seeds[round % 4];
        // Each round changes one to six random bytes. About a third of them become 0xFF, the byte
        // that begins a marker, so that false markers appear often.
        for (int hits = 1 + static_cast<int>(random() % 6); hits > 0; --hits)
            bytes[random() % bytes.size()] = random() % 3 == 0 ? 0xFF : static_cast<std::uint8_t>(random());
        // Every seventh round (0, 7, 14, ...) runs in palette mode.
        const bool paletteMode = round % 7 == 0;
        // The crop and the encode run on every picture that does decode, so damaged pixels reach
        // those steps too. The crop starts at -3 to reach past the left edge.
        const std::string failure = FailureOf([&] {
            const TBitmap picture = DecodeSourcePicture(bytes, "a.jpg", paletteMode);
            EncodeCropPicture(CutCropPicture(picture, {"-3", "2", "30", "30"}));
        });
        // Only these outcomes count as the program's own: no failure, a numbered library error, or
        // one of the two messages naming the file.
        const bool ours = failure.empty() || failure.rfind("JPEG エラー #", 0) == 0 ||
                          failure == "ファイル a.jpg の色形式には対応していません" ||
                          failure == "ファイル a.jpg の復号には時間がかかりすぎるため扱えません";
        EXPECT_TRUE(ours) << "round " << round << ": " << failure;
    }
}

}  // namespace
