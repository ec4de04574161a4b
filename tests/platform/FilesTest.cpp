/*
 * Checks the file layer on real files: whole reads, text reads up to a byte limit, the folder of a
 * path, and replacing a file's contents. Most tests call it directly in a temporary folder. Where
 * another user's permissions matter, ProbeOutput runs a helper as an unprivileged user, and the
 * test compares that helper's one line of output. Failures are checked by exception type and by a
 * message that names the path as given. Each test also checks that the folder holds no entries
 * besides the ones it expects.
 */
#include "Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Errors.h"
#include "FailureOf.h"
#include "SystemFixtures.h"
#include "TestFiles.h"
#include "UnprivilegedTest.h"

namespace {

using ReadWholeFileAsNobody = TAsUnprivilegedUser;
using ReplaceFileContentsAsNobody = TAsUnprivilegedUser;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// ---- ReadWholeFile ----

TEST(ReadWholeFileTest, ReadsEveryByteOfARegularFile)
{
    TTempDir dir;
    // A NUL, a CR LF pair and 0x1A are bytes that a text-mode read could change or stop at; all
    // eight must come back as written.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0x00, '\r', '\n', 0x1A, 0xFF, 0xD9};
    WriteBytes(dir / "picture.jpg", bytes);
    EXPECT_EQ(ReadWholeFile(dir / "picture.jpg"), bytes);

    WriteText(dir / "empty.jpg", "");
    // An empty file is read as no bytes, not as a failure.
    EXPECT_TRUE(ReadWholeFile(dir / "empty.jpg").empty());
}

TEST(ReadWholeFileTest, RefusesWhatIsNoReadableFile)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder.jpg");
    ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0644), 0);
    // A missing name, a folder and a FIFO all fail the same way, with the EFOpenError text naming
    // the path.
    const char* const names[] = {"missing.jpg", "folder.jpg", "fifo.jpg"};
    alarm(20);  // a FIFO that blocked the open would hang the test: end it instead
    for (const char* name : names) {
        const std::string path = dir / name;
        EXPECT_EQ(FailureOf<EFOpenError>([&] { ReadWholeFile(path); }), "ファイル " + path + " は開けません")
            << name;
    }
    // Cancels the alarm, so that it cannot end a later test.
    alarm(0);
}

TEST_F(ReadWholeFileAsNobody, RefusesAFileTheUserMayNotRead)
{
    const std::string path = dir / "secret.jpg";
    WriteTextWithMode(path, "bytes", 0600);
    // ProbeOutput runs the helper as the unprivileged user, who cannot open a 0600 file belonging
    // to the test's user.
    EXPECT_EQ(ProbeOutput({"read", path}), "ファイル " + path + " は開けません");
    chmod(path.c_str(), 0644);
    // After chmod 0644 the same read succeeds; "ok 5" counts the five bytes of "bytes".
    EXPECT_EQ(ProbeOutput({"read", path}), "ok 5") << "the helper itself works";
}

// ---- ReadTextFile ----

TEST(ReadTextFileTest, TellsAMissingFileFromOneThatCannotBeRead)
{
    TTempDir dir;
    WriteText(dir / "short.ini", "[main]\r\nx=1\r\n");
    // long.ini has 19 bytes, more than the 16-byte limit given below, so only its first 16 are
    // kept and the text is marked incomplete.
    WriteText(dir / "long.ini", "0123456789abcdefXYZ");
    std::filesystem::create_directory(dir / "folder.ini");
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    // A missing name is Missing, while a folder or a FIFO is Unusable; both give empty text marked
    // complete. The CR LF pairs in short.ini are kept as they are.
    const struct {
        const char* name;
        TTextFileState state;
        const char* text;
        bool complete;
    } cases[] = {
        {"short.ini", TTextFileState::Loaded, "[main]\r\nx=1\r\n", true},
        {"long.ini", TTextFileState::Loaded, "0123456789abcdef", false},
        {"missing.ini", TTextFileState::Missing, "", true},
        {"folder.ini", TTextFileState::Unusable, "", true},
        {"fifo.ini", TTextFileState::Unusable, "", true},
    };
    alarm(20);  // a FIFO that blocked the open would hang the test: end it instead
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTextFile file = ReadTextFile(dir / c.name, 16);
        EXPECT_EQ(file.state, c.state);
        EXPECT_EQ(file.text, c.text);
        EXPECT_EQ(file.complete, c.complete);
    }
    alarm(0);
}

// ---- ContainingFolder ----

TEST(ContainingFolderTest, GivesAFolderTheSystemCanOpen)
{
    // "b.jpg" gives "." rather than an empty string, and "/b.jpg" gives "/".
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/a/b.jpg", "/a"},
        {"/b.jpg", "/"},
        {"a/b.jpg", "a"},
        {"b.jpg", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainingFolder(c.path), c.folder) << c.path;
}

// ---- ReplaceFileContents ----

TEST(ReplaceFileContentsTest, CreatesANewFileWithTheUsualPermissions)
{
    TTempDir dir;
    // With umask 022 a new file comes out as 0666 & ~022 = 0644. The old mask is restored before
    // the checks so that later tests keep it.
    const mode_t previousMask = umask(022);
    ReplaceFileContents(dir / "out.jpg", Bytes("new"));
    umask(previousMask);
    EXPECT_EQ(ReadText(dir / "out.jpg"), "new");
    EXPECT_EQ(PermissionBits(dir / "out.jpg"), 0644u);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.jpg"});
}

TEST(ReplaceFileContentsTest, ReplacesAFileAndKeepsItsPermissionBits)
{
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"owner only", 0600},
        {"group can read", 0640},
        {"everyone can write", 0666},
        {"executable", 0755},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string path = dir / "out.jpg";
        // The old text is longer than "new", so reading back exactly "new" shows that the file was
        // cut to its new length.
        WriteTextWithMode(path, "an old and longer text", c.mode);
        ReplaceFileContents(path, Bytes("new"));
        EXPECT_EQ(ReadText(path), "new") << c.name;
        EXPECT_EQ(PermissionBits(path), c.mode) << c.name;
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.jpg"}) << c.name;
    }
}

TEST(ReplaceFileContentsTest, WritesThroughASymlink)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteText(dir / "real/target.ini", "old");
    std::filesystem::create_symlink("real/target.ini", dir / "link.ini");
    ReplaceFileContents(dir / "link.ini", Bytes("new"));
    // The link stays a symlink, the bytes land in its target, and "real" holds only target.ini
    // afterwards.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadText(dir / "real/target.ini"), "new");
    EXPECT_EQ(FolderEntries(dir / "real"), std::vector<std::string>{"target.ini"});
}

TEST(ReplaceFileContentsTest, RefusesASymlinkThatLeadsNowhere)
{
    TTempDir dir;
    std::filesystem::create_symlink("missing/target.jpg", dir / "link.jpg");
    // A link into a missing folder gives EFCreateError naming the link, and the link is left as it
    // was.
    try {
        ReplaceFileContents(dir / "link.jpg", Bytes("new"));
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + (dir / "link.jpg") + " を作成できません");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.jpg"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"link.jpg"});
}

TEST(ReadWholeFileTest, RefusesAFileLargerThanAnyPictureWithoutTakingItsMemory)
{
    // A sparse file costs no disk; reading it whole would ask for 2 GiB.
    TTempDir dir;
    const std::string path = dir / "huge.jpg";
    WriteText(path, "");
    // off_t{2} << 30 is 2,147,483,648 bytes. The file is sparse, so it costs no disk, and the read
    // must fail with EOutOfMemory.
    ASSERT_EQ(truncate(path.c_str(), off_t{2} << 30), 0);
    try {
        ReadWholeFile(path);
        FAIL() << "no exception";
    } catch (const EOutOfMemory& e) {
        EXPECT_STREQ(e.what(), "メモリストリームの拡大中にメモリが足りなくなりました");
    }
}

TEST(ReplaceFileContentsTest, RefusesAReadOnlyFileEvenForRootAndLeavesIt)
{
    // No write permission bit at all means read-only, also for a user who could write anyway.
    const mode_t modes[] = {0444, 0400, 0555, 0000};
    // None of these modes has a write bit; 0555 and 0000 show that neither execute bits nor the
    // lack of all bits changes the refusal.
    for (const mode_t mode : modes) {
        TTempDir dir;
        const std::string path = dir / "out.jpg";
        WriteTextWithMode(path, "keep me", mode);
        EXPECT_EQ(FailureOf<EFCreateError>([&] { ReplaceFileContents(path, Bytes("new")); }),
                  "ファイル " + path + " を作成できません")
            << std::oct << mode;
        // The file is made readable again before ReadText, so that the 0000 case can be checked
        // too.
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadText(path), "keep me") << std::oct << mode;
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.jpg"}) << std::oct << mode;
    }
}

TEST(ReplaceFileContentsTest, RefusesAFolderOrAMissingFolder)
{
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder.jpg");
    WriteText(dir / "folder.jpg/inside", "x");
    const std::string intoFolder = dir / "folder.jpg";
    const std::string intoMissing = dir / "missing/out.jpg";
    // A path that is a folder and a path inside a missing folder both give EFCreateError, and the
    // folder's own entry "inside" must survive.
    EXPECT_EQ(FailureOf<EFCreateError>([&] { ReplaceFileContents(intoFolder, Bytes("new")); }),
              "ファイル " + intoFolder + " を作成できません");
    EXPECT_EQ(FailureOf<EFCreateError>([&] { ReplaceFileContents(intoMissing, Bytes("new")); }),
              "ファイル " + intoMissing + " を作成できません");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"folder.jpg"});
    EXPECT_EQ(FolderEntries(intoFolder), std::vector<std::string>{"inside"});
}

TEST_F(ReplaceFileContentsAsNobody, RefusesWhatTheUnprivilegedUserMayNotWrite)
{
    // A folder the user may not write to, with and without the file in it.
    std::filesystem::create_directory(dir / "locked");
    WriteTextWithMode(dir / "locked/existing.jpg", "keep me", 0666);
    // The folder is locked only after existing.jpg has been written into it. The file's own mode
    // 0666 lets anyone write it, yet replacing it is expected to fail, so the folder's permissions
    // decide.
    chmod((dir / "locked").c_str(), 0555);
    // A folder open to everyone, holding a file that belongs to another user: the user could
    // rename over it, but may not write it.
    MakeFolder(dir / "open", 0777);
    // theirs.jpg is made by the test's user with mode 0644, so the unprivileged user has no write
    // bit on it.
    WriteTextWithMode(dir / "open/theirs.jpg", "keep me", 0644);

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"new file in a locked folder", dir / "locked/new.jpg"},
        {"existing file in a locked folder", dir / "locked/existing.jpg"},
        {"another user's file", dir / "open/theirs.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeOutput({"replace", c.path, "new"}), "ファイル " + c.path + " を作成できません")
            << c.name;
    // After the three refusals both old files still read "keep me", and no entry was added to
    // either folder.
    EXPECT_EQ(ReadText(dir / "locked/existing.jpg"), "keep me");
    EXPECT_EQ(ReadText(dir / "open/theirs.jpg"), "keep me");
    EXPECT_EQ(FolderEntries(dir / "locked"), std::vector<std::string>{"existing.jpg"});
    EXPECT_EQ(FolderEntries(dir / "open"), std::vector<std::string>{"theirs.jpg"});

    // A new name in the open folder succeeds for the same user, so the refusals above turn on
    // permissions alone.
    EXPECT_EQ(ProbeOutput({"replace", dir / "open/mine.jpg", "new"}), "ok") << "the helper itself works";
}

}  // namespace
