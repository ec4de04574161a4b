// Files cropped side by side: whatever finishes first, the outputs, their order, the failure
// that ends a batch and what every file is read as are those of one file after another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "BatchRunSupport.h"
#include "JpegEncode.h"
#include "JpegRegion.h"
#include "PictureCrop.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

class TFixedSettings : public TCurrentSettings {
public:
    TCropTexts crop{"16", "16", "100", "100"};
    TNamingSettings naming{"_x", "", false};
    TCropTexts CropTexts() const override { return crop; }
    TNamingSettings Naming() const override { return naming; }
};

TBytes SmallJpeg(int width, int height) { return TestJpeg::MakeJpeg(TestJpeg::Color(width, height)); }

// A progressive picture large enough that the files after it are done long before it.
TBytes SlowJpeg()
{
    TestJpeg::TFixture fixture = TestJpeg::Color(2400, 1800);
    fixture.progressive = true;
    fixture.ripple = 20;
    return TestJpeg::MakeJpeg(fixture);
}

// The slow picture with its last scan naming a component the frame lacks: it fails only once
// every scan before that one has been read.
TBytes SlowFailingJpeg()
{
    TBytes bytes = SlowJpeg();
    std::size_t lastScan = 0;
    for (const TestJpeg::TMarker& marker : TestJpeg::ListMarkers(bytes))
        if (marker.code == 0xDA)
            lastScan = marker.offset;
    bytes[lastScan + 5] = 0x77;  // the component selector of the scan's first component
    return bytes;
}

TBytes MarkedBytes(std::size_t size)
{
    TBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

// What the file alone gives: its output's bytes, or its failure's message.
struct TAlone {
    TBytes output;
    std::string failure;
};

TAlone CropAlone(const std::string& path, const TCropTexts& texts)
{
    TAlone alone;
    try {
        alone.output = EncodeCropPicture(LoadAndCutCrop(path, texts, false));
    } catch (const std::exception& failure) {  // the message is what the batch must end with
        alone.failure = failure.what();
    }
    return alone;
}

std::string Numbered(const std::string& stem, std::size_t i) { return stem + std::to_string(100 + i); }

TEST(BatchSideBySide, OutputsAreTheBytesOfEachFileAloneWrittenInTheOrderOfTheFiles)
{
    TTempDir dir;
    std::vector<TBytes> sources{SlowJpeg()};
    for (int i = 0; i < 11; ++i)
        sources.push_back(SmallJpeg(130 + 9 * i, 120 + 5 * i));
    std::vector<std::string> arguments;
    std::vector<TAlone> alone;
    TFixedSettings settings;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        arguments.push_back(dir / (Numbered("f", i) + ".jpg"));
        WriteBytes(arguments.back(), sources[i]);
        alone.push_back(CropAlone(arguments.back(), settings.crop));
    }

    ASSERT_EQ(RunOver(arguments, settings), "");
    fs::file_time_type previous = fs::file_time_type::min();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(arguments[i]);
        const std::string output = dir / (Numbered("f", i) + "_x.jpg");
        EXPECT_EQ(ReadBytes(output), alone[i].output);
        const fs::file_time_type written = fs::last_write_time(output);
        EXPECT_LE(previous, written) << "written before the output of the file before it";
        previous = written;
    }
}

TEST(BatchSideBySide, TheFirstFailureInTheOrderOfTheFilesEndsTheBatch)
{
    const TBytes good = SmallJpeg(160, 120);
    const TBytes empty;
    const struct {
        const char* name;
        std::vector<TBytes> sources;
        std::size_t failing;  // the index of the file whose failure ends the batch
    } cases[] = {
        {"a failing file in the middle", {good, good, good, good, empty, good, good, good, good, good}, 4},
        {"a slow file before one that fails at once", {SlowJpeg(), empty, good, good}, 1},
        {"a slow failing file before one that fails at once", {good, SlowFailingJpeg(), empty, good, good}, 1},
        {"the first file", {empty, good, good, good}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        TFixedSettings settings;
        std::vector<std::string> arguments;
        std::vector<TAlone> alone;
        const TBytes oldOutput = MarkedBytes(1500);
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            arguments.push_back(dir / (Numbered("f", i) + ".jpg"));
            WriteBytes(arguments.back(), c.sources[i]);
            WriteBytes(dir / (Numbered("f", i) + "_x.jpg"), oldOutput);
            alone.push_back(CropAlone(arguments.back(), settings.crop));
        }
        ASSERT_NE(alone[c.failing].failure, "");

        EXPECT_EQ(RunOver(arguments, settings), alone[c.failing].failure);
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            SCOPED_TRACE(arguments[i]);
            EXPECT_EQ(ReadBytes(dir / (Numbered("f", i) + "_x.jpg")), i < c.failing ? alone[i].output : oldOutput);
            EXPECT_EQ(ReadBytes(arguments[i]), c.sources[i]);
        }
        EXPECT_EQ(FolderEntries(dir.Path()).size(), 2 * c.sources.size());
    }
}

// With the crop 16,16 100 x 100 of the pattern, a crop of the crop has white right and bottom
// edges, and each starts at another pattern block.
enum class TCropCount { once, twice };

std::string CropCountOf(const std::string& path)
{
    if (!FileExists(path))
        return "missing";
    const TestJpeg::TDecoded crop = TestJpeg::DecodeJpeg(ReadBytes(path));
    auto near = [](const TestJpeg::TRgb& a, const TestJpeg::TRgb& b) {
        return std::abs(a.red - b.red) < 30 && std::abs(a.green - b.green) < 30 && std::abs(a.blue - b.blue) < 30;
    };
    const TestJpeg::TRgb white{255, 255, 255};
    if (near(crop.At(8, 8), TestJpeg::PatternColor(24, 24)) && near(crop.At(88, 88), TestJpeg::PatternColor(104, 104)))
        return "once";
    if (near(crop.At(8, 8), TestJpeg::PatternColor(40, 40)) && near(crop.At(88, 88), white))
        return "twice";
    return "neither";
}

void Symlink(const std::string& target, const std::string& link)
{
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    ASSERT_FALSE(error) << error.message();
}

TEST(BatchSideBySide, AFileIsReadAfterEveryEarlierOutputThatMayNameIt)
{
    // Slow to decode, so that the file after it is handed over while it is still being cut.
    const TBytes source = SlowJpeg();
    const struct {
        const char* name;
        std::function<void(const TTempDir& dir)> prepare;  // a.jpg is there already
        std::vector<std::string> arguments;                // below the test's folder
        std::string suffix;
        std::string output;      // the output to look at
        const char* cropCount;   // what it is a crop of: the source "once", or its crop "twice"
        bool symbolicLinks = false;  // the case makes symbolic links
    } cases[] = {
        {"the same file twice with an empty suffix", nullptr, {"a.jpg", "a.jpg"}, "", "a.jpg", "twice"},
        // The output name A.jpg differs only in letter case: the crop replaces A.JPG itself.
        {"a camera's name twice with an empty suffix", [&](const TTempDir& dir) { WriteBytes(dir / "A.JPG", source); },
         {"A.JPG", "A.JPG"}, "", "A.JPG", "twice"},
        {"the crop's name given after the file, an old crop there",
         [&](const TTempDir& dir) { WriteBytes(dir / "a_x.jpg", source); }, {"a.jpg", "a_x.jpg"}, "_x", "a_x_x.jpg",
         "twice"},
        {"the crop's name given after the file, made by the batch", nullptr, {"a.jpg", "a_x.jpg"}, "_x", "a_x_x.jpg",
         "twice"},
        {"a pattern that the crop's name matches", nullptr, {"a.jpg", "a_*.jpg"}, "_x", "a_x_x.jpg", "twice"},
        {"a link to the crop's name, dangling until the batch writes it",
         [](const TTempDir& dir) { Symlink("a_x.jpg", dir / "link.jpg"); }, {"a.jpg", "link.jpg"}, "_x",
         "link_x.jpg", "twice", true},
        {"a link to an old crop",
         [&](const TTempDir& dir) {
             WriteBytes(dir / "a_x.jpg", source);
             Symlink("a_x.jpg", dir / "link.jpg");
         },
         {"a.jpg", "link.jpg"}, "_x", "link_x.jpg", "twice", true},
        {"the crop's name through a linked folder",
         [](const TTempDir& dir) { Symlink(".", dir / "same"); }, {"a.jpg", "same/a_x.jpg"}, "_x", "a_x_x.jpg",
         "twice", true},
        // A crop replaces its file's name with a new file: another hard link keeps the old one.
        {"a hard link to an old crop",
         [&](const TTempDir& dir) {
             WriteBytes(dir / "a_x.jpg", source);
             std::filesystem::create_hard_link(dir / "a_x.jpg", dir / "b.jpg");
         },
         {"a.jpg", "b.jpg"}, "_x", "b_x.jpg", "once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        if (c.symbolicLinks)
            continue;  // the Windows C++ runtime makes none
#endif
        TTempDir dir;
        WriteBytes(dir / "a.jpg", source);
        if (c.prepare)
            c.prepare(dir);
        TFixedSettings settings;
        settings.naming.suffix = c.suffix;
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(dir / argument);

        EXPECT_EQ(RunOver(arguments, settings), "");
        EXPECT_EQ(CropCountOf(dir / c.output), c.cropCount);
    }
}

}  // namespace
