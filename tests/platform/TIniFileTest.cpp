/*
 * Tests TIniFile against real files. Reads fall back when the file is missing, unreadable or not a
 * regular file, parse numbers and flags by one integer rule, cut values at 2047 bytes and ignore
 * anything past 16 MiB. Writes set one key. A refused write throws EIniFileException with
 * Refused(path) and leaves both the file and its folder as they were. The TAsUnprivilegedUser
 * fixtures give a folder and ProbeOutput, which runs a helper command as another user and returns
 * what it prints.
 */
#include "TIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include "Errors.h"
#include "FailureOf.h"
#include "SystemFixtures.h"
#include "TestFiles.h"
#include "UnprivilegedTest.h"

namespace {

using TIniFileReadAsNobody = TAsUnprivilegedUser;
using TIniFileWriteAsNobody = TAsUnprivilegedUser;

// The message every refused write must carry: the path followed by a fixed suffix.
std::string Refused(const std::string& path) { return path + " に書き込めません"; }

TEST(TIniFileReadTest, AMissingFileGivesTheFallbacksAndStaysMissing)
{
    TTempDir dir;
    const std::string path = dir / "velmora.ini";
    {
        const TIniFile ini(path);
        EXPECT_EQ(ini.FileName(), path);
        EXPECT_EQ(ini.ReadString("main", "x", "0"), "0");
        EXPECT_EQ(ini.ReadInteger("main", "left", 205), 205);
        EXPECT_TRUE(ini.ReadBool("main", "komoji", true));
        EXPECT_FALSE(ini.ReadBool("main", "komoji", false));
    }
    // Constructing and reading a TIniFile for a missing path must not create the file.
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

// ReadBool is true for any nonzero integer and falls back whenever ReadInteger would. Examples:
// "0x20" gives 32 and "$10" gives 16. "2147483648" is one past INT32_MAX and falls back to 99. The
// word "true" is not a number and falls back too.
TEST(TIniFileReadTest, ReadsNumbersAndFlagsByTheIntegerRule)
{
    const struct {
        const char* name;
        const char* line;  // the line under [main], or nullptr for no key
        std::int32_t number;
        bool flagWhenUnset;
        bool flagWhenSet;
    } cases[] = {
        {"decimal", "v=-40", -40, true, true},
        {"hexadecimal with 0x", "v=0x20", 32, true, true},
        {"hexadecimal with $", "v=$10", 16, true, true},
        {"zero", "v=0", 0, false, false},
        {"spaces around", "v=  7  ", 7, true, true},
        {"letters fall back", "v=abc", 99, false, true},
        {"a word falls back", "v=true", 99, false, true},
        {"empty falls back", "v=", 99, false, true},
        {"out of range falls back", "v=2147483648", 99, false, true},
        {"missing key falls back", nullptr, 99, false, true},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        // When the case has no line, "w=1" keeps the [main] section present while key v is
        // missing.
        WriteText(dir / "a.ini", std::string("[main]\n") + (c.line ? c.line : "w=1") + "\n");
        const TIniFile ini(dir / "a.ini");
        EXPECT_EQ(ini.ReadInteger("main", "v", 99), c.number) << c.name;
        EXPECT_EQ(ini.ReadBool("main", "v", false), c.flagWhenUnset) << c.name;
        EXPECT_EQ(ini.ReadBool("main", "v", true), c.flagWhenSet) << c.name;
    }
}

// The second key, komoji, checks that a cut value does not leave the rest of its line to be read
// as further lines.
TEST(TIniFileReadTest, CutsALongValueToItsFirst2047Bytes)
{
    TTempDir dir;
    const std::string value2047(2047, 'a');
    const struct {
        const char* name;
        std::string value;
        std::string read;
    } cases[] = {
        {"2047 bytes whole", value2047, value2047},
        {"2048 bytes cut", value2047 + "b", value2047},
        {"3 MB cut", value2047 + std::string(3'000'000, 'c'), value2047},
        {"quotes come off before the cut", "\"" + value2047 + "zz\"", value2047},
    };
    // Quoted case: the outer quotes come off first, leaving 2047 'a' plus "zz", and the cut then
    // removes "zz".
    for (const auto& c : cases) {
        WriteText(dir / "a.ini", "[main]\nname_top=" + c.value + "\nkomoji=1\n");
        const TIniFile ini(dir / "a.ini");
        EXPECT_EQ(ini.ReadString("main", "name_top", ""), c.read) << c.name;
        EXPECT_TRUE(ini.ReadBool("main", "komoji", false)) << c.name << ": the next line";
    }
}

// 100,000 lines of about 40 bytes each exceed 4 MB. The target section comes last with CRLF ends,
// so any read limit below 16 MiB would lose it.
TEST(TIniFileReadTest, ReadsTheKeyAtTheEndOfASeveralMegabyteFile)
{
    TTempDir dir;
    std::string text = "[other]\n";
    for (int i = 0; i < 100'000; ++i)
        text += "key" + std::to_string(i) + "=some value of a few dozen bytes\n";
    text += "[main]\r\nleft=-40\r\n";
    ASSERT_GT(text.size(), 4'000'000u);
    WriteText(dir / "a.ini", text);
    EXPECT_EQ(TIniFile(dir / "a.ini").ReadInteger("main", "left", 205), -40);
}

// The 17 MiB comment line straddles the limit. [main] before it is still found, while [late] after
// it is not.
TEST(TIniFileReadTest, ReadsAHugeFileOnlySoFar)
{
    // Past 16 MiB the file is not read on; what lies before still counts.
    TTempDir dir;
    std::string text = "[main]\nx=5\n";
    text += std::string(17 * 1024 * 1024, ';') + "\n";
    text += "[late]\nx=6\n";
    WriteText(dir / "a.ini", text);
    const TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("main", "x", "0"), "5");
    EXPECT_EQ(ini.ReadString("late", "x", "none"), "none");
}

TEST(TIniFileReadTest, ReadsNothingFromWhatIsNoFile)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder.ini");
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    // SIGALRM's default action ends the process, so a blocked FIFO fails the run instead of
    // hanging it. alarm(0) cancels it afterwards.
    alarm(20);  // a FIFO that blocked the read would hang the test: end it instead
    for (const char* name : {"folder.ini", "fifo.ini", "missing/a.ini"})
        EXPECT_EQ(TIniFile(dir / name).ReadString("main", "x", "fallback"), "fallback") << name;
    alarm(0);
}

// The helper runs as the unprivileged user, so mode 0600 hides the file from it. "ok (none)" shows
// the read gave the fallback without an error, and the same file reads 5 once it is made
// world-readable.
TEST_F(TIniFileReadAsNobody, AnUnreadableFileReadsAsEmpty)
{
    const std::string path = dir / "a.ini";
    WriteTextWithMode(path, "[main]\nx=5\n", 0600);
    EXPECT_EQ(ProbeOutput({"ini-read", path, "main", "x"}), "ok (none)");
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ProbeOutput({"ini-read", path, "main", "x"}), "ok 5");
}

// The object is built before the file exists and still sees each later content, so a read keeps no
// cached copy.
TEST(TIniFileReadTest, EveryReadLooksAtTheFileAfresh)
{
    TTempDir dir;
    const std::string path = dir / "a.ini";
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("main", "x", "none"), "none");
    WriteText(path, "[main]\nx=1\n");
    EXPECT_EQ(ini.ReadString("main", "x", "none"), "1");
    WriteText(path, "[main]\nx=2\n");
    EXPECT_EQ(ini.ReadString("main", "x", "none"), "2");
}

// New keys go to the end of their section and new sections to the end of the file. Re-setting left
// keeps its place. Flags are written as 1 and 0. The new file uses LF line ends.
TEST(TIniFileWriteTest, WritesNumbersFlagsAndTextsAsLines)
{
    TTempDir dir;
    const std::string path = dir / "a.ini";
    TIniFile ini(path);
    ini.WriteInteger("main", "left", -40);
    ini.WriteInteger("main", "top", 2147483647);
    ini.WriteBool("main", "komoji", true);
    ini.WriteBool("main", "off", false);
    ini.WriteString("main", "name_top", "");
    ini.WriteString("other", "name", "写真");
    ini.WriteInteger("main", "left", 0);
    EXPECT_EQ(ReadText(path), "[main]\nleft=0\ntop=2147483647\nkomoji=1\noff=0\nname_top=\n[other]\nname=写真\n");
    // No temporary file is left beside the written one.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.ini"});
}

// The value is stored cut at its CR, so "left=999" never becomes a key and reading left still
// gives 205.
TEST(TIniFileWriteTest, AValueWithALineBreakIsWrittenCutAndAddsNoKey)
{
    TTempDir dir;
    const std::string path = dir / "a.ini";
    TIniFile ini(path);
    ini.WriteString("main", "name_top", "pre\r\n[main]\r\nleft=999");
    EXPECT_EQ(ReadText(path), "[main]\nname_top=pre\n");
    EXPECT_EQ(ini.ReadString("main", "name_top", ""), "pre");
    EXPECT_EQ(ini.ReadInteger("main", "left", 205), 205);
}

TEST(TIniFileWriteTest, ARefusedWriteLeavesTheFileAsItWas)
{
    const std::string original = "[main]\r\nleft=1\r\n";
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"read-only", 0444},
        {"no permission bits at all", 0000},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string path = dir / "a.ini";
        WriteTextWithMode(path, original, c.mode);
        TIniFile ini(path);
        // The file's mode alone must block the write. It is set back to 0644 only afterwards, so
        // its content can be checked.
        EXPECT_EQ(FailureOf<EIniFileException>([&] { ini.WriteInteger("main", "left", 2); }), Refused(path))
            << c.name;
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadText(path), original) << c.name;
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.ini"}) << c.name;
    }
}

TEST(TIniFileWriteTest, RefusesWhatIsNoFile)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder.ini");
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    alarm(20);  // a FIFO that blocked the write would hang the test: end it instead
    // A folder, a FIFO and a path under a missing folder are each refused with the same message.
    for (const char* name : {"folder.ini", "fifo.ini", "missing/a.ini"}) {
        const std::string path = dir / name;
        TIniFile ini(path);
        EXPECT_EQ(FailureOf<EIniFileException>([&] { ini.WriteString("main", "x", "1"); }), Refused(path))
            << name;
    }
    alarm(0);
    // Nothing new appears beside them, and folder.ini stays empty, so no temporary file is created
    // even on refusal.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"fifo.ini", "folder.ini"}));
    EXPECT_TRUE(FolderEntries(dir / "folder.ini").empty());
}

// Over 16 MiB the file cannot be read whole, so setting a key would drop its tail. The write is
// refused and the file is unchanged.
TEST(TIniFileWriteTest, RefusesAFileTooBigToReadWhole)
{
    TTempDir dir;
    const std::string path = dir / "a.ini";
    const std::string text = "[main]\nx=5\n" + std::string(17 * 1024 * 1024, ';') + "\n";
    WriteText(path, text);
    TIniFile ini(path);
    EXPECT_EQ(FailureOf<EIniFileException>([&] { ini.WriteString("main", "x", "6"); }), Refused(path));
    EXPECT_EQ(ReadText(path), text);
}

// "locked" (0555) forbids creating a file. blind.ini (0622) may be written but not read by the
// helper's user, and is refused rather than overwritten with one key.
TEST_F(TIniFileWriteAsNobody, RefusesWhatTheUnprivilegedUserMayNotWrite)
{
    MakeFolder(dir / "locked", 0555);
    MakeFolder(dir / "open", 0777);
    // The user may write this one but not read it, so its other lines could not be kept.
    WriteTextWithMode(dir / "open/blind.ini", "[other]\na=b\n", 0622);

    for (const std::string& path : {dir / "locked/a.ini", dir / "open/blind.ini"})
        EXPECT_EQ(ProbeOutput({"ini-write", path, "main", "x", "1"}), Refused(path)) << path;
    EXPECT_TRUE(FolderEntries(dir / "locked").empty());
    EXPECT_EQ(ReadText(dir / "open/blind.ini"), "[other]\na=b\n");

    // A control case: the same helper succeeds in a folder where it may create files.
    EXPECT_EQ(ProbeOutput({"ini-write", dir / "open/mine.ini", "main", "x", "1"}), "ok")
        << "the helper itself works";
    EXPECT_EQ(ReadText(dir / "open/mine.ini"), "[main]\nx=1\n");
}

}  // namespace
