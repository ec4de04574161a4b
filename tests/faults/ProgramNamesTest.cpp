// File names as users have them, through the real program started from a shell without a
// display: Japanese characters, spaces, quotes, leading dashes that look like options, and
// bytes that are no UTF-8.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ProgramChecks.h"
#include "ProgramRun.h"
#include "SystemFixtures.h"
#include "TestFiles.h"
#include "TestJpeg.h"

namespace {

// Each source name is paired with the output name the program must write beside it. "_x" goes
// before the extension and the extension comes out in lower case, so "-platform.JPG" gives
// "-platform_x.jpg". Newlines, tabs and bytes that are no UTF-8 stay in both names unchanged.
const struct {
    const char* source;
    const char* output;
} kNames[] = {
    {"写真 二〇二六年.jpg", "写真 二〇二六年_x.jpg"},
    {"a  b .jpg", "a  b _x.jpg"},
    {"it's.jpg", "it's_x.jpg"},
    {"say \"cheese\".jpg", "say \"cheese\"_x.jpg"},
    {"-x.jpg", "-x_x.jpg"},
    {"--help.jpg", "--help_x.jpg"},
    {"-platform.JPG", "-platform_x.jpg"},
    {"\x8e\xca\x90\x5e.jpg", "\x8e\xca\x90\x5e_x.jpg"},  // Shift-JIS bytes from an old card
    {"\xe5.jpg", "\xe5_x.jpg"},                  // a UTF-8 lead byte cut off before the dot
    {"line\nbreak.jpg", "line\nbreak_x.jpg"},
    {"tab\there.jpg", "tab\there_x.jpg"},
};

// A name of 255 bytes, the most a name may have here: its output name is 2 bytes too long.
const std::string kLongestName = std::string(251, 'a') + ".jpg";

// A 200 × 150 picture, big enough for the 100 × 100 crop that every output in these tests is
// expected to have.
std::vector<std::uint8_t> Photo() { return TestJpeg::MakeJpeg(TestJpeg::Color(200, 150)); }

}  // namespace

TEST(ProgramNames, EveryNameIsCroppedUnderItsOwnName)
{
    // The same names are passed once as given, with dir as the current folder, and once as full
    // paths built on dir.
    for (const bool relative : {true, false}) {
        SCOPED_TRACE(relative ? "names relative to the current folder" : "full paths");
        TProgramCopy program;
        TTempDir dir;
        // Toolkit options among the arguments: they name no file, and the toolkit must not
        // take them, or the names after them, for itself.
        std::vector<std::string> arguments{"-platform", "xcb", "--help"};
        std::vector<std::string> expectedEntries;
        for (const auto& name : kNames) {
            WriteBytes(dir / name.source, Photo());
            arguments.push_back(relative ? name.source : dir / name.source);
            // Each source and its output must be in the folder afterwards, and nothing else.
            expectedEntries.insert(expectedEntries.end(), {name.source, name.output});
        }
        // Sorted into name order, the order in which these tests compare FolderEntries.
        std::sort(expectedEntries.begin(), expectedEntries.end());

        const TRunResult run = program.Run(arguments, dir.Path());
        ASSERT_TRUE(EndedByItself(run));
        EXPECT_EQ(run.exitStatus, 0);
        // The three toolkit options before the names must add no error line and must not change
        // the status.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(FolderEntries(dir.Path()), expectedEntries);
        for (const auto& name : kNames) {
            SCOPED_TRACE(name.output);
            // No settings are written for this copy, yet each output is expected at 100 × 100.
            const TestJpeg::TDecoded crop = TestJpeg::DecodeJpeg(ReadBytes(dir / name.output));
            EXPECT_EQ(crop.width, 100);
            EXPECT_EQ(crop.height, 100);
        }
    }
}

TEST(ProgramNames, AFailingNamePrintsItsLineAndStopsTheRun)
{
    const std::vector<std::uint8_t> photo = Photo();
    const std::vector<std::uint8_t> readOnlyOutput(500, 'r');
    // Each case puts one failing name between "-first.jpg" and "-last.jpg". line is the single
    // stderr line expected, and leftBesideTheFirstAndLast is what the middle case must leave in
    // the folder. The folder case's line has no file name before the message, because its message
    // already names the file.
    const struct {
        const char* name;
        const char* argument;
        std::function<void(const TTempDir&)> make;
        std::string line;
        std::vector<std::string> leftBesideTheFirstAndLast;
    } cases[] = {
        {"an empty file with quotes and dashes in its name", "-x 'a' \"b\".jpg",
         [](const TTempDir& dir) { WriteText(dir / "-x 'a' \"b\".jpg", ""); }, "velmora: -x 'a' \"b\".jpg: JPEG エラー #41.\n",
         {"-x 'a' \"b\".jpg"}},
        {"a folder with a picture's name", "--help 写真.jpg",
         [](const TTempDir& dir) { mkdir((dir / "--help 写真.jpg").c_str(), 0755); },
         "velmora: ファイル --help 写真.jpg は開けません.\n", {"--help 写真.jpg"}},
        {"a read-only output", "it's 写真.jpg",
         [&](const TTempDir& dir) {
             // The old output is made read-only (0444), so writing the crop over it must fail and
             // leave its 500 bytes as they were.
             WriteBytes(dir / "it's 写真.jpg", photo);
             WriteBytes(dir / "it's 写真_x.jpg", readOnlyOutput);
             chmod((dir / "it's 写真_x.jpg").c_str(), 0444);
         },
         "velmora: it's 写真.jpg: ファイル it's 写真_x.jpg を作成できません.\n",
         {"it's 写真.jpg", "it's 写真_x.jpg"}},
        {"an output name longer than the file system allows", kLongestName.c_str(),
         [&](const TTempDir& dir) { WriteBytes(dir / kLongestName, photo); },
         "velmora: " + kLongestName + ": ファイル " + std::string(251, 'a') + "_x.jpg を作成できません.\n", {kLongestName}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramCopy program;
        TTempDir dir;
        WriteBytes(dir / "-first.jpg", photo);
        c.make(dir);
        WriteBytes(dir / "-last.jpg", photo);

        // The first name is cropped and the middle name fails.
        const TRunResult run = program.Run({"-first.jpg", c.argument, "-last.jpg"}, dir.Path());
        ASSERT_TRUE(EndedByItself(run));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, c.line);
        std::vector<std::string> expectedEntries = c.leftBesideTheFirstAndLast;
        // "-first_x.jpg" is expected, but "-last_x.jpg" is not: a failure ends the whole run, so
        // names after it are never cropped.
        expectedEntries.insert(expectedEntries.end(), {"-first.jpg", "-first_x.jpg", "-last.jpg"});
        std::sort(expectedEntries.begin(), expectedEntries.end());
        EXPECT_EQ(FolderEntries(dir.Path()), expectedEntries);
        EXPECT_EQ(ReadBytes(dir / "-last.jpg"), photo);
        // Only the read-only-output case makes this file, and it must still hold its 500 'r'
        // bytes.
        if (FileExists(dir / "it's 写真_x.jpg")) {
            EXPECT_EQ(ReadBytes(dir / "it's 写真_x.jpg"), readOnlyOutput);
        }
    }
}
