// What one file's crop is judged to need before it starts: the parts that depend on how the
// file is coded and which path decodes it.
#include "CropMemoryNeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Each block needs 64 × 2 = 128 bytes, so the 168 blocks of the 4:2:0 progressive cases come to
// 168 × 128 = 21504 bytes.
constexpr std::uint64_t kBlock = 128;  // one block's 64 coefficients of two bytes

// lumaH and lumaV are passed to TestJpeg::Color as the luma sampling factors: 2, 2 gives the 4:2:0
// layout that the table works out, and 3, 1 gives the rare layout.
TBytes Coded(int width, int height, int lumaH, int lumaV, bool progressive)
{
    TestJpeg::TFixture fixture = TestJpeg::Color(width, height, lumaH, lumaV);
    fixture.progressive = progressive;
    return TestJpeg::MakeJpeg(fixture);
}

// A single component, so palette mode needs one byte of index per pixel: 5000 for 100 x 50.
TBytes Gray(int width, int height)
{
    TestJpeg::TFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.kind = TestJpeg::TKind::gray;
    return TestJpeg::MakeJpeg(fixture);
}

// Sequential, but Y, Cb and Cr each in a scan of its own, as some encoders write them.
TBytes ScanPerComponent(int width, int height)
{
    // Each entry covers one component over coefficients 0 to 63, with no successive approximation,
    // so each scan finishes its component in one pass. The array is static so it outlives the
    // lambda that points scan_info at it.
    static const jpeg_scan_info scans[] = {
        {1, {0}, 0, 63, 0, 0},
        {1, {1}, 0, 63, 0, 0},
        {1, {2}, 0, 63, 0, 0},
    };
    const TestJpeg::TFixture fixture = TestJpeg::Color(width, height, 1, 1);
    return TestJpeg::Compress(TestJpeg::FixtureSamples(fixture), width, height, 3, JCS_RGB,
                              [](jpeg_compress_struct& info) {
                                  // With luma at 1 x 1, all three components have full size: 13 x
                                  // 7 blocks each, 273 in all.
                                  info.comp_info[0].h_samp_factor = 1;
                                  info.comp_info[0].v_samp_factor = 1;
                                  info.scan_info = scans;
                                  info.num_scans = 3;
                              });
}

// Appends zero bytes after the picture. The sum in fileBytes is the whole file, tail included, so
// it grows by 1 << 20 only where the file is held.
TBytes WithTail(TBytes bytes, std::size_t tail)
{
    bytes.resize(bytes.size() + tail, 0);
    return bytes;
}

TEST(CropMemoryNeedTest, CountsWhatEachWayOfCodingAndDecodingHolds)
{
    const TCropTexts crop{"0", "0", "10", "20"};  // 600 bytes of crop
    // A width of 0 gives no crop, so the crop counts 0 and the whole RGB picture counts 3 × 5000 =
    // 15000 bytes.
    const TCropTexts noCrop{"0", "0", "0", "20"};
    // A 100 x 50 picture has 5000 pixels. In 4:2:0, Y has 13 x 7 blocks, held as 14 x 8 (whole
    // MCUs), and Cb and Cr 7 x 4 each: 168 blocks. In 4:4:4 each component has 13 x 7: 273.
    const struct {
        const char* name;
        TBytes file;
        TCropTexts texts;
        bool paletteMode;
        std::uint64_t crop;
        std::uint64_t coefficients;
        bool holdsFile;
        // Bytes for the decoded picture, e.g. palette mode over colour: 1 index + 3 quantiser
        // bytes = 4 × 5000.
        std::uint64_t picture;
    } cases[] = {
        {"baseline: read a piece at a time, only the crop", Coded(100, 50, 2, 2, false), crop, false, 600, 0, false, 0},
        {"baseline with a long tail: the tail is only read past",
         WithTail(Coded(100, 50, 2, 2, false), 1 << 20), crop, false, 600, 0, false, 0},
        {"progressive: every block, and the file held for its later scans",
         Coded(100, 50, 2, 2, true), crop, false, 600, 168 * kBlock, true, 0},
        {"progressive with a long tail: the held rest includes it",
         WithTail(Coded(100, 50, 2, 2, true), 1 << 20), crop, false, 600, 168 * kBlock, true, 0},
        {"a scan per component holds every block as a progressive file does", ScanPerComponent(100, 50), crop,
         false, 600, 273 * kBlock, true, 0},
        {"palette mode: the whole file, the indices and the quantiser's copy of every pixel",
         Coded(100, 50, 2, 2, false), crop, true, 600, 0, true, 4 * 5000},
        {"palette mode over a progressive file: all of it at once", Coded(100, 50, 2, 2, true), crop, true, 600,
         168 * kBlock, true, 4 * 5000},
        {"gray in palette mode: one index a pixel, no second pass", Gray(100, 50), crop, true, 600, 0, true, 5000},
        {"texts that give no crop: the whole picture and no crop", Coded(100, 50, 2, 2, false), noCrop, false, 0, 0,
         true, 3 * 5000},
        {"a rare sampling layout takes the full path", Coded(96, 48, 3, 1, false), crop, false, 600, 0, true,
         3 * 96 * 48},
    };
    TTempDir dir;
    // Every case writes the same path again, so each measurement sees only its own file.
    for (const auto& c : cases) {
        const std::string path = dir / "source.jpg";
        WriteBytes(path, c.file);
        const TCropMemoryNeed need = CropMemoryNeedOf(path, c.texts, c.paletteMode);
        EXPECT_EQ(need.crop, c.crop) << c.name;
        EXPECT_EQ(need.coefficients, c.coefficients) << c.name;
        // A held file is counted at its full size on disk, not at the size of its coded picture.
        EXPECT_EQ(need.fileBytes, c.holdsFile ? c.file.size() : 0u) << c.name;
        EXPECT_EQ(need.picture, c.picture) << c.name;
    }
}

TEST(CropMemoryNeedTest, AnUnreadableHeaderCountsWhatIsReadBeforeTheFailure)
{
    TTempDir dir;
    const std::string path = dir / "text.jpg";
    // A long run of 'x' with no JPEG markers: the header can't be read, and the two paths differ
    // in how much they read before they fail.
    WriteText(path, std::string(100000, 'x'));
    const TCropTexts crop{"0", "0", "10", "20"};

    const TCropMemoryNeed regionPath = CropMemoryNeedOf(path, crop, false);
    EXPECT_EQ(regionPath.fileBytes, 0u) << "the region path stops at the first piece";
    EXPECT_EQ(regionPath.coefficients + regionPath.picture, 0u);

    const TCropMemoryNeed fullPath = CropMemoryNeedOf(path, crop, true);
    EXPECT_EQ(fullPath.fileBytes, 100000u) << "the full path reads the whole file first";

    // A file that does not exist counts no bytes, and the call still returns a value.
    EXPECT_EQ(CropMemoryNeedOf(dir / "missing.jpg", crop, true).fileBytes, 0u);
}

}  // namespace
