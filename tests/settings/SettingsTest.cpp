#include "Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "Errors.h"
#include "FailureOf.h"
#include "SettingsTestSupport.h"
#include "SystemFixtures.h"
#include "TestFiles.h"
#include "UnprivilegedTest.h"

namespace {

using WriteSettingsAsNobody = TAsUnprivilegedUser;

TEST(WriteSettingsTest, ARefusedSaveNamesTheFileAndChangesNothing)
{
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"read-only file", 0444},
        {"file without any permission bits", 0000},
    };
    const std::string original = "[main]\nleft=1\n";
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string path = dir / "velmora.ini";
        WriteTextWithMode(path, original, c.mode);
        EXPECT_EQ(FailureOf<EIniFileException>([&] { WriteSettingsTo(path, DefaultsWith()); }),
                  path + " に書き込めません")
            << c.name;
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadText(path), original) << c.name;
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"velmora.ini"}) << c.name;
    }
}

TEST_F(WriteSettingsAsNobody, AnUnprivilegedUserIsRefused)
{
    MakeFolder(dir / "locked", 0555);
    MakeFolder(dir / "open", 0777);
    WriteTextWithMode(dir / "open/velmora.ini", "[main]\nleft=1\n", 0444);

    const std::string inLocked = dir / "locked/velmora.ini";
    const std::string readOnly = dir / "open/velmora.ini";
    EXPECT_EQ(ProbeOutput({inLocked}), inLocked + " に書き込めません");
    EXPECT_EQ(ProbeOutput({readOnly}), readOnly + " に書き込めません");
    EXPECT_TRUE(FolderEntries(dir / "locked").empty());
    EXPECT_EQ(ReadText(readOnly), "[main]\nleft=1\n");
    EXPECT_EQ(FolderEntries(dir / "open"), std::vector<std::string>{"velmora.ini"});

    const std::string own = dir / "open/own.ini";
    EXPECT_EQ(ProbeOutput({own}), "ok") << "the helper itself works";
    EXPECT_EQ(ReadText(own), kDefaultsFile);
}

TEST(WriteSettingsTest, AFullDiskStopsTheSaveAndKeepsTheKeysBeforeIt)
{
    TSmallDisk disk("64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "no permission to mount a small tmpfs";
    // Two free pages: room for a one-page file and its one-page successor, but not for the
    // two-page file that the long suffix makes.
    disk.FillLeaving(2 * 4096);
    const std::string path = disk / "velmora.ini";
    const TStoredSettings saved = DefaultsWith([](auto& s) {
        s.left = 1, s.top = 2, s.x = "3", s.y = "4", s.xx = "5", s.yy = "6";
        s.nameBottom = std::string(5000, 's');
    });
    EXPECT_EQ(FailureOf<EIniFileException>([&] { WriteSettingsTo(path, saved); }), path + " に書き込めません");
    EXPECT_EQ(ReadText(path), "[main]\nleft=1\ntop=2\nx=3\ny=4\nxx=5\nyy=6\n");
    EXPECT_EQ(FolderEntries(disk.Path()), (std::vector<std::string>{"filler", "velmora.ini"}));
}

TEST(SettingsFileTest, LivesBesideTheProgramWhateverTheCurrentFolder)
{
    const std::string beside = std::filesystem::canonical(TEST_PROGRAM_FOLDER).string() + "/velmora.ini";
    EXPECT_EQ(SettingsFilePath(), beside);
    TTempDir elsewhere;
    TCurrentFolder inside(elsewhere.Path());
    EXPECT_EQ(SettingsFilePath(), beside);
}

// The only test that touches the file beside the test program.
TEST(SettingsFileTest, ReadAndWriteUseTheFileBesideTheProgram)
{
    const std::string beside = std::filesystem::canonical(TEST_PROGRAM_FOLDER).string() + "/velmora.ini";
    struct TRemoveAfterwards {
        std::string path;
        ~TRemoveAfterwards() { std::filesystem::remove(path); }
    } removeAfterwards{beside};
    std::filesystem::remove(beside);

    TTempDir elsewhere;
    TCurrentFolder inside(elsewhere.Path());
    EXPECT_EQ(Describe(ReadSettings(205, 126)), Describe(DefaultsWith()));
    EXPECT_FALSE(FileExists(beside));
    const TStoredSettings saved = DefaultsWith([](auto& s) { s.left = 7, s.nameTop = "p_"; });
    WriteSettings(saved);
    EXPECT_EQ(Describe(ReadSettingsFrom(beside, 0, 0)), Describe(saved));
    EXPECT_EQ(Describe(ReadSettings(205, 126)), Describe(saved));
    EXPECT_TRUE(FolderEntries(elsewhere.Path()).empty());
}

}  // namespace
