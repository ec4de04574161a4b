// The memory one file's crop is judged to need is no less than what cropping it really takes:
// the batch relies on it to keep the files it runs side by side within its cap.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "CropMemoryNeed.h"
#include "JpegRegion.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

std::int64_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stoll(line.substr(key.size() + 1)) * 1024;
    return -1;
}

// How far the resident memory of a child process grows above what it started with while it
// crops the file; -1 when the system cannot reset or tell the peak.
std::int64_t PeakGrowthOfCrop(const std::string& path, const TCropTexts& texts)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::int64_t growth = -1;
        // Memory the test freed before would be reused unseen: give it back first.
        malloc_trim(0);
        // "5" resets the peak to what the process holds now.
        if (std::ofstream("/proc/self/clear_refs") << "5") {
            const std::int64_t before = StatusBytes("VmRSS");
            try {
                LoadAndCutCrop(path, texts, false);
            } catch (const std::exception&) {  // texts that give no crop fail after the decode
            }
            growth = StatusBytes("VmHWM") - before;
        }
        [[maybe_unused]] const ssize_t written = write(channel[1], &growth, sizeof growth);
        _exit(0);
    }
    close(channel[1]);
    std::int64_t growth = -1;
    if (read(channel[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -1;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

TBytes Picture(bool progressive, std::size_t tail)
{
    TestJpeg::TFixture fixture = TestJpeg::Color(3000, 2000);
    fixture.progressive = progressive;
    fixture.ripple = 20;
    TBytes bytes = TestJpeg::MakeJpeg(fixture);
    bytes.resize(bytes.size() + tail, 0x5A);
    return bytes;
}

TEST(CropMemoryPeakTest, TheNeedIsNoLessThanTheRealPeak)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory and quarantine are no part of the program's";
#endif
    // 6 million pixels: a progressive file's blocks take 18 MB.
    const TCropTexts crop{"1000", "700", "500", "400"};
    const TCropTexts noCrop{"1000", "700", "0", "400"};
    const struct {
        const char* name;
        TBytes file;
        TCropTexts texts;
        std::int64_t least;  // what the crop surely takes, so that a broken measurement shows
    } cases[] = {
        {"progressive: the blocks and the file held for its later scans", Picture(true, 0), crop, 18'000'000},
        {"progressive with 24 MB after its end, held with the rest", Picture(true, 24u << 20), crop, 40'000'000},
        {"the full path: the whole file and the picture", Picture(false, 8u << 20), noCrop, 24'000'000},
        {"the full path over a progressive file", Picture(true, 8u << 20), noCrop, 40'000'000},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "source.jpg";
        WriteBytes(path, c.file);
        const std::int64_t growth = PeakGrowthOfCrop(path, c.texts);
        if (growth < 0)
            GTEST_SKIP() << "this system cannot reset a process's peak memory";
        EXPECT_GE(growth, c.least) << c.name;
        EXPECT_LE(growth, static_cast<std::int64_t>(CropMemoryNeed(path, c.texts, false))) << c.name;
    }
}

}  // namespace
