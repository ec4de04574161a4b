// Pictures and crops that would take more memory than a machine has, through the real program
// under a memory limit of 1 GiB (none under AddressSanitizer) and a time limit: each ends with
// a clear message or a correct crop, never with a crash, a hang or an out-of-memory kill. The
// peak memory of every run is printed and recorded, so that the bound can be read off the
// test's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "OneColourJpeg.h"
#include "ProgramChecks.h"
#include "ProgramRun.h"
#include "SystemFixtures.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

// The one-colour pictures below: Y 100, Cb 150, Cr 90, which the library gives as this RGB.
constexpr OneColourJpeg::TYCbCr kTeal{100, 150, 90};
constexpr TestJpeg::TRgb kTealRgb{47, 120, 139};

bool Near(const TestJpeg::TRgb& a, const TestJpeg::TRgb& b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

std::string IniWithCrop(const std::string& x, const std::string& y, const std::string& width,
                        const std::string& height)
{
    return "[main]\nx=" + x + "\ny=" + y + "\nxx=" + width + "\nyy=" + height + "\n";
}

enum class TOutcome { cropOrMessage, crop, message };

struct TLimitCase {
    std::string name;
    std::vector<std::uint8_t> source;
    std::string ini;
    TOutcome outcome;
    int cropWidth;
    int cropHeight;
    // Checks the decoded crop further; null when any pixels will do (a header that claims more
    // than the data holds decodes to whatever the library makes of it).
    std::function<void(const TestJpeg::TDecoded&)> checkCrop;
    TRunLimits limits = {};
};

void RunLimitCase(const TLimitCase& c)
{
    SCOPED_TRACE(c.name);
    TProgramCopy program;
    program.WriteSettings(c.ini);
    TTempDir dir;
    WriteBytes(dir / "big.jpg", c.source);

    const TRunResult run = program.Run({"big.jpg"}, dir.Path(), c.limits);
    std::string outcome = run.exited && run.exitStatus == 0 ? "cropped" : run.Describe();
    if (!outcome.empty() && outcome.back() == '\n')
        outcome.pop_back();
    std::printf("[ bound    ] %-55s peak %6ld MiB, %5.2f s, %s\n", c.name.c_str(), run.peakKiB / 1024, run.seconds,
                outcome.c_str());
    testing::Test::RecordProperty(c.name + " peak MiB", std::to_string(run.peakKiB / 1024));
    ASSERT_TRUE(EndedCleanly(run));
    if (c.outcome == TOutcome::crop) {
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    }
    if (c.outcome == TOutcome::message) {
        EXPECT_EQ(run.exitStatus, 1);
    }
    EXPECT_EQ(ReadBytes(dir / "big.jpg"), c.source);
    if (run.exitStatus == 1) {
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"big.jpg"});
        return;
    }
    ASSERT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"big.jpg", "big_x.jpg"}));
    const std::vector<std::uint8_t> output = ReadBytes(dir / "big_x.jpg");
    EXPECT_EQ(TestJpeg::ReadFrame(output).code, TestJpeg::kSOF0);
    const TestJpeg::TDecoded crop = TestJpeg::DecodeJpeg(output);
    EXPECT_EQ(crop.width, c.cropWidth);
    EXPECT_EQ(crop.height, c.cropHeight);
    if (c.checkCrop)
        c.checkCrop(crop);
}


std::vector<std::uint8_t> SmallFile(bool progressive, bool gray)
{
    TestJpeg::TFixture fixture = TestJpeg::Color(64, 48);
    fixture.progressive = progressive;
    if (gray)
        fixture.kind = TestJpeg::TKind::gray;
    return TestJpeg::MakeJpeg(fixture);
}

void ExpectEverywhere(const TestJpeg::TDecoded& crop, const TestJpeg::TRgb& colour)
{
    for (const auto& [column, row] : {std::pair{0, 0}, {50, 50}, {99, 99}})
        EXPECT_TRUE(Near(crop.At(column, row), colour, 3)) << column << ", " << row;
}

TRunLimits AddressSpace(rlim_t bytes)
{
    TRunLimits limits;
    limits.addressSpace = bytes;
    return limits;
}

}  // namespace

TEST(OneColourJpeg, IsAValidProgressiveFileOfItsSizeAndColour)
{
    const struct {
        const char* name;
        int width;
        int height;
        bool gray;
        int extraScans;
        TestJpeg::TRgb colour;
    } cases[] = {
        {"whole units", 16, 16, false, 0, kTealRgb},
        {"several units", 40, 24, false, 0, kTealRgb},
        {"partial units", 33, 17, false, 0, kTealRgb},
        {"gray", 33, 17, true, 0, {100, 100, 100}},
        {"repeated scans", 40, 24, false, 3, kTealRgb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = OneColourJpeg::Make(c.width, c.height, kTeal, c.gray, c.extraScans);
        const TestJpeg::TDecoded decoded = TestJpeg::DecodeJpeg(file);
        EXPECT_TRUE(decoded.progressive);
        EXPECT_EQ(decoded.fileComponents, c.gray ? 1 : 3);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        const std::vector<int> codes = TestJpeg::MarkerCodes(file);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), TestJpeg::kSOS), (c.gray ? 2 : 4) + c.extraScans);
        for (const auto& [column, row] : {std::pair{0, 0}, {c.width - 1, c.height - 1}, {c.width / 2, c.height / 3}})
            EXPECT_TRUE(Near(decoded.At(column, row), c.colour, 1)) << column << ", " << row;
    }
}

TEST(ResourceLimits, AHeaderClaiming65500By65500GivesAMessageOrACrop)
{
    for (const bool progressive : {false, true})
        for (const bool gray : {false, true})
            for (const bool bottomRight : {false, true}) {
                const std::string start = bottomRight ? "65400" : "0";
                RunLimitCase({std::string("claims 65500 x 65500, ") + (progressive ? "progressive" : "baseline") +
                                  (gray ? ", gray" : ", colour") + (bottomRight ? ", bottom-right" : ", top-left"),
                              TestJpeg::WithClaimedSize(SmallFile(progressive, gray), 65500, 65500),
                              IniWithCrop(start, start, "100", "100"), TOutcome::cropOrMessage, 100, 100, nullptr});
            }
}

TEST(ResourceLimits, ADecompressionBombGivesAMessageOrACorrectCrop)
{
    // Without its memory limit a sanitized program would take gigabytes and minutes here.
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "a memory limit cannot hold a program under AddressSanitizer";
    const struct {
        const char* name;
        int side;
        bool gray;
        rlim_t addressSpace;
    } bombs[] = {
        {"20000 x 20000 progressive colour (400 megapixels)", 20000, false, kOneGiB},
        {"14000 x 14000 progressive colour (196 megapixels)", 14000, false, kOneGiB},
        {"14000 x 14000 progressive gray", 14000, true, kOneGiB},
        {"14000 x 14000 progressive colour under 384 MiB", 14000, false, rlim_t{384} << 20},
    };
    for (const auto& bomb : bombs) {
        const std::vector<std::uint8_t> file = OneColourJpeg::Make(bomb.side, bomb.side, kTeal, bomb.gray);
        const TestJpeg::TRgb colour = bomb.gray ? TestJpeg::TRgb{100, 100, 100} : kTealRgb;
        const std::string end = std::to_string(bomb.side - 100);
        for (const bool bottomRight : {false, true}) {
            const std::string start = bottomRight ? end : "0";
            RunLimitCase({std::string(bomb.name) + (bottomRight ? ", bottom-right" : ", top-left"), file,
                          IniWithCrop(start, start, "100", "100"), TOutcome::cropOrMessage, 100, 100,
                          [&](const TestJpeg::TDecoded& crop) { ExpectEverywhere(crop, colour); },
                          AddressSpace(bomb.addressSpace)});
        }
    }
}

TEST(ResourceLimits, AFileOfManyScansEndsInTime)
{
    const struct {
        const char* name;
        int extraScans;
    } files[] = {
        {"8000 x 8000 progressive, 495 scans", 491},
        {"8000 x 8000 progressive, 5000 scans", 4996},
    };
    for (const auto& file : files)
        RunLimitCase({file.name, OneColourJpeg::Make(8000, 8000, kTeal, false, file.extraScans),
                      IniWithCrop("7900", "7900", "100", "100"), TOutcome::cropOrMessage, 100, 100,
                      [](const TestJpeg::TDecoded& crop) { ExpectEverywhere(crop, kTealRgb); }});
}

// A header, one scan with data-less copies after it and the end: scans that cost the decoder
// a visit of every block of their components, in a file of a few hundred bytes. Arithmetic
// coding makes each visit cost the most.
std::vector<std::uint8_t> ScanBomb(int side, int copies, bool arithmetic)
{
    std::vector<std::uint8_t> file = {0xFF, 0xD8};
    std::vector<std::uint8_t> table(65, 1);
    table[0] = 0;
    OneColourJpeg::PutMarker(file, 0xDB, table);
    const std::uint8_t high = OneColourJpeg::High(side), low = OneColourJpeg::Low(side);
    OneColourJpeg::PutMarker(file, arithmetic ? 0xCA : 0xC2,
                             {8, high, low, high, low, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    if (!arithmetic)  // one code of one bit in each table is enough to make them valid
        OneColourJpeg::PutMarker(file, 0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i <= copies; ++i)
        OneColourJpeg::PutMarker(file, 0xDA, {3, 1, 0, 2, 0, 3, 0, 0, 0, 0});
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// What decoding a file costs is its scans times their blocks, not their number: scans over a
// large picture are refused at once, naming the file, and a small picture decodes whatever
// its number of scans.
TEST(ResourceLimits, ScansAreLimitedByTheWorkTheyCost)
{
    TestJpeg::TFixture small = TestJpeg::Color(257, 257);
    small.progressive = true;
    const struct {
        const char* name;
        std::vector<std::uint8_t> source;
        bool refused;
    } cases[] = {
        {"14142 x 14142, 50 data-less arithmetic scans", ScanBomb(14142, 49, true), true},
        {"8000 x 8000, 500 data-less arithmetic scans", ScanBomb(8000, 499, true), true},
        {"14142 x 14142, 500 data-less Huffman scans", ScanBomb(14142, 499, false), true},
        {"257 x 257, 568 scans", TestJpeg::WithRepeatedLastScan(TestJpeg::MakeJpeg(small), 558), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramCopy program;
        program.WriteSettings(IniWithCrop("0", "0", "100", "100"));
        TTempDir dir;
        WriteBytes(dir / "bomb.jpg", c.source);
        const TRunResult run = program.Run({"bomb.jpg"}, dir.Path());
        std::printf("[ bound    ] %-55s peak %6ld MiB, %5.2f s\n", c.name, run.peakKiB / 1024, run.seconds);
        ASSERT_TRUE(EndedByItself(run));
        if (c.refused) {
            EXPECT_EQ(run.err, "velmora: ファイル bomb.jpg の復号には時間がかかりすぎるため扱えません.\n");
            EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"bomb.jpg"});
        } else {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"bomb.jpg", "bomb_x.jpg"}));
        }
    }
}

// The crop needs no more than the rows it covers, or the coefficients of a progressive file.
TEST(ResourceLimits, PicturesOfMoreThan200MillionPixelsAreCroppedWhereMemoryAllows)
{
    RunLimitCase({"20000 x 10001 progressive colour", OneColourJpeg::Make(20000, 10001, kTeal),
                  IniWithCrop("19900", "9901", "100", "100"), TOutcome::crop, 100, 100,
                  [](const TestJpeg::TDecoded& crop) { ExpectEverywhere(crop, kTealRgb); }});
    RunLimitCase({"a header claiming 65500 x 65500 over a small baseline file",
                  TestJpeg::WithClaimedSize(SmallFile(false, false), 65500, 65500), IniWithCrop("0", "0", "100", "100"),
                  TOutcome::crop, 100, 100, nullptr});
}

// A file far larger than any picture is refused before it is read, as a whole-file read is.
TEST(ResourceLimits, ASparseFileOf10GiBIsRefusedBeforeItIsRead)
{
    TProgramCopy program;
    TTempDir dir;
    TestJpeg::TFixture fixture = TestJpeg::Color(64, 48);
    fixture.progressive = true;
    WriteBytes(dir / "x.jpg", TestJpeg::TruncateAfterHeader(TestJpeg::MakeJpeg(fixture)));
    ASSERT_EQ(truncate((dir / "x.jpg").c_str(), off_t{10} << 30), 0);
    const TRunResult run = program.Run({"x.jpg"}, dir.Path());
    ASSERT_TRUE(EndedByItself(run));
    EXPECT_EQ(run.err, ErrorLine("x.jpg", "メモリストリームの拡大中にメモリが足りなくなりました"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"x.jpg"});
}

TEST(ResourceLimits, LargeCropsFromTheSettingsFile)
{
    const std::vector<std::uint8_t> photo = TestJpeg::MakeJpeg(TestJpeg::Color(640, 480));
    RunLimitCase({"a crop of 2048 x 2048 from 640 x 480", photo, IniWithCrop("0", "0", "2048", "2048"),
                  TOutcome::crop, 2048, 2048, [](const TestJpeg::TDecoded& crop) {
                      EXPECT_TRUE(Near(crop.At(104, 56), TestJpeg::PatternColor(104, 56), 8));
                      EXPECT_TRUE(Near(crop.At(632, 472), TestJpeg::PatternColor(632, 472), 8));
                      EXPECT_TRUE(Near(crop.At(700, 100), {255, 255, 255}, 3));
                      EXPECT_TRUE(Near(crop.At(2047, 2047), {255, 255, 255}, 3));
                  }});
    RunLimitCase({"a crop of 100000 x 100000 from 640 x 480", photo, IniWithCrop("0", "0", "100000", "100000"),
                  TOutcome::message, 0, 0, nullptr});

    // Small enough to make, too wide for a JPEG: the encoder's own refusal, nothing written.
    TProgramCopy program;
    program.WriteSettings(IniWithCrop("0", "0", "65501", "1"));
    TTempDir dir;
    WriteBytes(dir / "photo.jpg", photo);
    const TRunResult run = program.Run({"photo.jpg"}, dir.Path());
    ASSERT_TRUE(EndedByItself(run));
    EXPECT_EQ(run.err, ErrorLine("photo.jpg", "JPEG エラー #40"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"photo.jpg"});
}

TEST(ResourceLimits, AFileSizeLimitFailsTheWriteAndLeavesNoPartialFile)
{
    TProgramCopy program;
    program.WriteSettings(IniWithCrop("0", "0", "640", "480"));
    TTempDir dir;
    TestJpeg::TFixture fixture = TestJpeg::Color(640, 480);
    fixture.ripple = 40;
    const std::vector<std::uint8_t> photo = TestJpeg::MakeJpeg(fixture);
    const std::vector<std::uint8_t> oldOutput(3000, 'o');
    WriteBytes(dir / "photo.jpg", photo);
    WriteBytes(dir / "photo_x.jpg", oldOutput);
    TRunLimits limits;
    limits.fileSize = 16 * 1024;  // the sources were written before, the crop needs more

    const TRunResult run = program.Run({"photo.jpg"}, dir.Path(), limits);
    ASSERT_TRUE(EndedByItself(run));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, ErrorLine("photo.jpg", "ファイル photo_x.jpg に書き込めません"));
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"photo.jpg", "photo_x.jpg"}));
    EXPECT_EQ(ReadBytes(dir / "photo.jpg"), photo);
    EXPECT_EQ(ReadBytes(dir / "photo_x.jpg"), oldOutput);
}
