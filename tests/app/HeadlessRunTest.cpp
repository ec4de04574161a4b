// velmora as a program started without any display: from a shell, over ssh, in a script.
#include <gtest/gtest.h>

#include "Messages.h"
#include "ProgramRun.h"
#include "TestJpeg.h"

namespace {

void WritePicture(const std::string& path, int width, int height)
{
    WriteBytes(path, TestJpeg::MakeJpeg(TestJpeg::Color(width, height)));
}

}  // namespace

TEST(HeadlessRun, WithoutFilesItSaysTheWindowNeedsADisplayAndEndsWithStatus2)
{
    TTempDir dir;
    const std::string program = CopyOfProgram(dir);
    const TRunResult run = RunToEnd(dir, {program}, Headless());
    EXPECT_EQ(run.Status(), 2);
    EXPECT_EQ(run.err, "velmora: " + Messages::NeedsDisplay() + "\n");
    EXPECT_FALSE(FileExists(dir / "velmora.ini"));
}

TEST(HeadlessRun, ABatchRunCropsWithTheStoredSettingsAndEndsQuietlyWithStatus0)
{
    TTempDir dir;
    const std::string program = CopyOfProgram(dir);
    WriteText(dir / "velmora.ini", "[main]\nx=8\ny=4\nxx=24\nyy=16\nname_bottom=_c\nkomoji=1\n");
    WritePicture(dir / "Photo.JPG", 64, 48);
    WriteText(dir / "readme.txt", "not a picture");
    const TRunResult run = RunToEnd(dir, {program, dir / "Photo.JPG", dir / "readme.txt"}, Headless());
    EXPECT_EQ(run.Status(), 0);
    EXPECT_EQ(run.err, "");
    const TestJpeg::TDecoded crop = TestJpeg::DecodeJpeg(ReadBytes(dir / "photo_c.jpg"));
    EXPECT_EQ(crop.width, 24);
    EXPECT_EQ(crop.height, 16);
    EXPECT_FALSE(FileExists(dir / "readme_c.jpg"));
}

TEST(HeadlessRun, AFailureIsOneLineOnStderrAndStatus1AfterTheFilesBeforeIt)
{
    TTempDir dir;
    const std::string program = CopyOfProgram(dir);
    WritePicture(dir / "a.jpg", 32, 32);
    WriteText(dir / "b.jpg", "");
    WritePicture(dir / "c.jpg", 32, 32);
    const TRunResult run =
        RunToEnd(dir, {program, dir / "a.jpg", dir / "b.jpg", dir / "c.jpg"}, Headless());
    EXPECT_EQ(run.Status(), 1);
    // An empty file: the library's message code 41, after the name of the file it stopped at.
    EXPECT_EQ(run.err, "velmora: " + (dir / "b.jpg") + ": JPEG エラー #41.\n");
    EXPECT_TRUE(FileExists(dir / "a_x.jpg"));
    EXPECT_FALSE(FileExists(dir / "c_x.jpg"));
}

TEST(HeadlessRun, OnlyFilesThatAreNoPicturesEndWithStatus0AndWriteNothing)
{
    TTempDir dir;
    const std::string program = CopyOfProgram(dir);
    WriteText(dir / "notes.txt", "text");
    const TRunResult run = RunToEnd(dir, {program, dir / "notes.txt", dir / "missing.jpg"}, Headless());
    EXPECT_EQ(run.Status(), 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(FileExists(dir / "notes_x.jpg"));
    EXPECT_FALSE(FileExists(dir / "velmora.ini"));
}

TEST(HeadlessRun, AnUnreachableXServerCountsAsNoDisplay)
{
    TTempDir dir;
    const std::string program = CopyOfProgram(dir);
    TEnvironment environment = Headless();
    environment.set.emplace_back("DISPLAY", ":987");
    const TRunResult run = RunToEnd(dir, {program}, environment);
    EXPECT_EQ(run.Status(), 2);
    EXPECT_EQ(run.err, "velmora: " + Messages::NeedsDisplay() + "\n");
}

TEST(HeadlessRun, APlatformNamedByTheEnvironmentWithoutItsDisplayStillRunsHeadless)
{
    const struct { const char* name; const char* platform; const char* display; } cases[] = {
        {"X named, no display at all",        "xcb",         nullptr},
        {"X named, its server unreachable",   "xcb",         ":987"},
        {"Wayland named, no compositor",      "wayland",     nullptr},
        {"a list of platforms",               "xcb;wayland", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        const std::string program = CopyOfProgram(dir);
        WritePicture(dir / "a.jpg", 32, 32);
        TEnvironment environment = Headless();
        environment.set.emplace_back("QT_QPA_PLATFORM", c.platform);
        if (c.display != nullptr)
            environment.set.emplace_back("DISPLAY", c.display);

        const TRunResult batch = RunToEnd(dir, {program, dir / "a.jpg"}, environment);
        EXPECT_EQ(batch.Status(), 0) << batch.Describe();
        EXPECT_EQ(batch.err, "");
        EXPECT_TRUE(FileExists(dir / "a_x.jpg"));

        const TRunResult bare = RunToEnd(dir, {program}, environment);
        EXPECT_EQ(bare.Status(), 2) << bare.Describe();
        EXPECT_EQ(bare.err, "velmora: " + Messages::NeedsDisplay() + "\n");
    }
}

namespace {

// Runs a copy of the program in the folder over copies of the picture named p1.jpg, p2.jpg…,
// cropping a rectangle inside a 3000 x 2000 picture; prefix goes before the program (a tool
// that starts it).
TRunResult RunOverCopies(const TTempDir& dir, const std::vector<std::uint8_t>& picture, int copies,
                         std::vector<std::string> prefix = {})
{
    WriteText(dir / "velmora.ini", "[main]\nx=1000\ny=700\nxx=500\nyy=400\n");
    std::vector<std::string> argv = std::move(prefix);
    argv.push_back(CopyOfProgram(dir));
    for (int i = 1; i <= copies; ++i) {
        const std::string path = dir / ("p" + std::to_string(i) + ".jpg");
        WriteBytes(path, picture);
        argv.push_back(path);
    }
    return RunToEnd(dir, argv, Headless(), 120000);
}

}  // namespace

// Files that each need tens of megabytes while they are cropped: a progressive picture keeps
// every block, and the rest of the file after its first scan, until its last scan is read.
// Pinned to one processor, the batch crops them one at a time, so its peak stays near that of
// a single file instead of growing by a file for every thread the machine's count would start.
TEST(HeadlessRun, PinnedToOneProcessorABatchHoldsOneFileAtATimeAndWritesTheSameBytes)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine, so peaks add up";
    TestJpeg::TFixture fixture = TestJpeg::Color(3000, 2000);
    fixture.progressive = true;
    fixture.ripple = 20;
    std::vector<std::uint8_t> picture = TestJpeg::MakeJpeg(fixture);
    picture.resize(picture.size() + (16u << 20), 0x5A);

    TTempDir tinyDir, oneDir, everyCoreDir, pinnedDir;
    const TRunResult tiny = RunOverCopies(tinyDir, TestJpeg::MakeJpeg(TestJpeg::Color(64, 48)), 1);
    const TRunResult one = RunOverCopies(oneDir, picture, 1);
    const TRunResult everyCore = RunOverCopies(everyCoreDir, picture, 4);
    const TRunResult pinned = RunOverCopies(pinnedDir, picture, 4, {"taskset", "-c", "0"});
    for (const TRunResult* run : {&tiny, &one, &everyCore, &pinned})
        ASSERT_EQ(run->Status(), 0) << run->Describe();

    const long oneFileKiB = one.peakKiB - tiny.peakKiB;
    ASSERT_GT(oneFileKiB, 30 * 1024) << "the picture was meant to need tens of megabytes";
    EXPECT_LT(pinned.peakKiB, one.peakKiB + oneFileKiB / 2)
        << "one file alone: " << one.peakKiB << " KiB, four pinned: " << pinned.peakKiB << " KiB";
    for (const char* output : {"p1_x.jpg", "p2_x.jpg", "p3_x.jpg", "p4_x.jpg"})
        EXPECT_EQ(ReadBytes(pinnedDir / output), ReadBytes(everyCoreDir / output)) << output;
}
