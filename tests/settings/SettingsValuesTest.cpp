// Reading and writing the nine settings through the settings file's text, and where that file
// lives, on every system.
#include "Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Errors.h"
#include "FailureOf.h"
#include "PathRules.h"
#include "SettingsTestSupport.h"
#include "TestFiles.h"

namespace {

TEST(ReadSettingsTest, ReadsEachValueOrItsDefault)
{
    const struct {
        const char* name;
        std::string text;
        TStoredSettings expected;
    } cases[] = {
        {"empty file", "", DefaultsWith()},
        {"only an empty suffix", "[main]\nname_bottom=\n", DefaultsWith([](auto& s) { s.nameBottom = ""; })},
        {"negative left", "[main]\nleft=-40\n", DefaultsWith([](auto& s) { s.left = -40; })},
        {"hexadecimal left", "[main]\nleft=0x20\n", DefaultsWith([](auto& s) { s.left = 32; })},
        {"left of letters", "[main]\nleft=abc\n", DefaultsWith()},
        {"empty left", "[main]\nleft=\n", DefaultsWith()},
        {"top with a dollar", "[main]\ntop=$10\n", DefaultsWith([](auto& s) { s.top = 16; })},
        {"komoji 1", "[main]\nkomoji=1\n", DefaultsWith([](auto& s) { s.komoji = true; })},
        {"komoji 2", "[main]\nkomoji=2\n", DefaultsWith([](auto& s) { s.komoji = true; })},
        {"komoji -1", "[main]\nkomoji=-1\n", DefaultsWith([](auto& s) { s.komoji = true; })},
        {"komoji $10", "[main]\nkomoji=$10\n", DefaultsWith([](auto& s) { s.komoji = true; })},
        {"komoji 0", "[main]\nkomoji=0\n", DefaultsWith()},
        {"komoji true", "[main]\nkomoji=true\n", DefaultsWith()},
        {"komoji yes", "[main]\nkomoji=yes\n", DefaultsWith()},
        {"komoji empty", "[main]\nkomoji=\n", DefaultsWith()},
        {"crop width longer than the field takes", "[main]\nxx=12345\n",
         DefaultsWith([](auto& s) { s.xx = "12345"; })},
        {"horizontal start of letters", "[main]\nx=abc\n", DefaultsWith([](auto& s) { s.x = "abc"; })},
        {"keys in another section", "[other]\nleft=1\nx=9\nkomoji=1\n", DefaultsWith()},
        {"every key, CRLF",
         "[main]\r\nleft=-3\r\ntop=7\r\nx=1\r\ny=2\r\nxx=30\r\nyy=40\r\nname_bottom=_s\r\nname_top=p_\r\n"
         "komoji=1\r\n",
         DefaultsWith([](auto& s) {
             s.left = -3, s.top = 7, s.x = "1", s.y = "2", s.xx = "30", s.yy = "40";
             s.nameBottom = "_s", s.nameTop = "p_", s.komoji = true;
         })},
        {"Japanese texts", "[main]\nname_bottom=_縮小\nname_top=写真_\n",
         DefaultsWith([](auto& s) { s.nameBottom = "_縮小", s.nameTop = "写真_"; })},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        WriteText(dir / "velmora.ini", c.text);
        EXPECT_EQ(Describe(ReadSettingsFrom(dir / "velmora.ini", 205, 126)), Describe(c.expected)) << c.name;
    }
}

TEST(ReadSettingsTest, WithoutAFileGivesTheDefaultsAndLeavesNoFile)
{
    TTempDir dir;
    EXPECT_EQ(Describe(ReadSettingsFrom(dir / "velmora.ini", 205, 126)), Describe(DefaultsWith()));
    EXPECT_EQ(Describe(ReadSettingsFrom(dir / "velmora.ini", 10, -20)),
              Describe(DefaultsWith([](auto& s) { s.left = 10, s.top = -20; })));
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

TEST(ReadSettingsTest, AFolderInTheFilesPlaceGivesTheDefaults)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "velmora.ini");
    EXPECT_EQ(Describe(ReadSettingsFrom(dir / "velmora.ini", 205, 126)), Describe(DefaultsWith()));
}

TEST(ReadSettingsTest, ReadsABigFileWithVeryLongLines)
{
    TTempDir dir;
    std::string text = "; " + std::string(2'000'000, '#') + "\n[other]\n";
    for (int i = 0; i < 50'000; ++i)
        text += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\n";
    text += "[main]\nname_top=" + std::string(1'000'000, 'p') + "\nkomoji=1\nleft=-5\n";
    WriteText(dir / "velmora.ini", text);
    const TStoredSettings read = ReadSettingsFrom(dir / "velmora.ini", 205, 126);
    EXPECT_EQ(read.nameTop, std::string(2047, 'p'));
    EXPECT_TRUE(read.komoji);
    EXPECT_EQ(read.left, -5);
    EXPECT_EQ(read.nameBottom, "_x");
}

TEST(WriteSettingsTest, SavesTheDefaultsAsTenLines)
{
    TTempDir dir;
    WriteSettingsTo(dir / "velmora.ini", DefaultsWith());
    EXPECT_EQ(ReadText(dir / "velmora.ini"), AsNewFile(kDefaultsFile));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"velmora.ini"});
}

TEST(WriteSettingsTest, ASaveAndARestartGiveBackEveryValue)
{
    const TStoredSettings cases[] = {
        DefaultsWith(),
        DefaultsWith([](auto& s) {
            s.left = -40, s.top = -2147483647 - 1, s.x = "abc", s.y = "$1F", s.xx = "12345", s.yy = "0";
            s.nameBottom = "", s.nameTop = "", s.komoji = true;
        }),
        DefaultsWith([](auto& s) {
            s.left = 2147483647, s.top = 0, s.nameBottom = "_縮小版", s.nameTop = "写真_", s.komoji = true;
        }),
        DefaultsWith([](auto& s) { s.nameBottom = "a=b;c", s.nameTop = "[main]"; }),
    };
    for (const TStoredSettings& saved : cases) {
        TTempDir dir;
        WriteSettingsTo(dir / "velmora.ini", saved);
        EXPECT_EQ(Describe(ReadSettingsFrom(dir / "velmora.ini", 1, 1)), Describe(saved));
    }
}

TEST(WriteSettingsTest, AnEmptyPrefixLeavesItsKey)
{
    TTempDir dir;
    WriteText(dir / "velmora.ini", "[main]\nname_top=pre_\n");
    WriteSettingsTo(dir / "velmora.ini", DefaultsWith());
    EXPECT_NE(ReadText(dir / "velmora.ini").find("\nname_top=\n"), std::string::npos);
    EXPECT_EQ(ReadSettingsFrom(dir / "velmora.ini", 205, 126).nameTop, "");
}

TEST(WriteSettingsTest, KeepsEverythingElseInTheFileAndWritesAllNineKeys)
{
    // The keys that are there are spelled so that they read as the saved values; a save that
    // skipped an unchanged key would leave its spelling.
    TTempDir dir;
    WriteText(dir / "velmora.ini",
              "; my notes\n"
              "\n"
              "[window]\n"
              "left=1\n"
              "\n"
              "[main]\n"
              "LEFT = 0xCD\n"
              "; the crop\n"
              "x = 0\n"
              "extra=keep me\n"
              "komoji=2\n"
              "\n"
              "[last]\n"
              "a=b\n");
    WriteSettingsTo(dir / "velmora.ini", DefaultsWith([](auto& s) { s.komoji = true; }));
    EXPECT_EQ(ReadText(dir / "velmora.ini"),
              "; my notes\n"
              "\n"
              "[window]\n"
              "left=1\n"
              "\n"
              "[main]\n"
              "LEFT=205\n"
              "; the crop\n"
              "x=0\n"
              "extra=keep me\n"
              "komoji=1\n"
              "top=126\n"
              "y=0\n"
              "xx=100\n"
              "yy=100\n"
              "name_bottom=_x\n"
              "name_top=\n"
              "\n"
              "[last]\n"
              "a=b\n");
}

TEST(WriteSettingsTest, ACrlfFileStaysCrlf)
{
    TTempDir dir;
    WriteText(dir / "velmora.ini", "[other]\r\na=b\r\n[main]\r\nleft=1\r\n");
    WriteSettingsTo(dir / "velmora.ini", DefaultsWith());
    EXPECT_EQ(ReadText(dir / "velmora.ini"),
              "[other]\r\na=b\r\n[main]\r\nleft=205\r\ntop=126\r\nx=0\r\ny=0\r\nxx=100\r\nyy=100\r\n"
              "name_bottom=_x\r\nname_top=\r\nkomoji=0\r\n");
}

TEST(WriteSettingsTest, ATextWithALineBreakIsSavedUpToIt)
{
    TTempDir dir;
    WriteSettingsTo(dir / "velmora.ini", DefaultsWith([](auto& s) { s.nameTop = "pre_\n[main]\nleft=999"; }));
    EXPECT_EQ(ReadText(dir / "velmora.ini"),
              AsNewFile("[main]\nleft=205\ntop=126\nx=0\ny=0\nxx=100\nyy=100\nname_bottom=_x\nname_top=pre_\nkomoji=0\n"));
}

TEST(WriteSettingsTest, AFolderInTheFilesPlaceIsRefused)
{
    TTempDir dir;
    const std::string path = dir / "velmora.ini";
    std::filesystem::create_directory(path);
    EXPECT_EQ(FailureOf<EIniFileException>([&] { WriteSettingsTo(path, DefaultsWith()); }),
              path + " に書き込めません");
    EXPECT_TRUE(FolderEntries(path).empty());
}

TEST(SettingsFileTest, FollowsDirectlyOnTheProgramFolder)
{
    const std::string hyo = "\x95\x5C";  // 表 in CP932: its second byte is "\"
    const struct {
        const char* name;
        const TPathStyle& style;
        std::string program;
        std::string settings;
    } cases[] = {
        {"windows folder", WindowsPathStyle(), R"(C:\Program Files\velmora\velmora.exe)",
         R"(C:\Program Files\velmora\velmora.ini)"},
        {"windows drive root", WindowsPathStyle(), R"(C:\velmora.exe)", R"(C:\velmora.ini)"},
        {"windows drive prefix", WindowsPathStyle(), "C:velmora.exe", "C:velmora.ini"},
        {"windows japanese folder", WindowsPathStyle(), "C:\\" + hyo + "\\velmora.exe",
         "C:\\" + hyo + "\\velmora.ini"},
        {"windows second byte is no separator", WindowsPathStyle(), "C:\\" + hyo + ".exe", R"(C:\velmora.ini)"},
        {"posix folder", PosixPathStyle(), "/opt/velmora/velmora", "/opt/velmora/velmora.ini"},
        {"posix root", PosixPathStyle(), "/velmora", "/velmora.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsFilePathFor(c.program, c.style), c.settings);
    }
}

}  // namespace
