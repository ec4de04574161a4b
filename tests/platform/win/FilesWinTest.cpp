/*
 * Checks on real files how ReadWholeFile and TSourceFile open a file for reading and how
 * ReplaceFileContents writes one. Reading must succeed while another handle reads with read
 * sharing. It must fail with the open error, whose message names the path, on a file held for
 * writing, on a folder or on a missing file. Writing must create or replace a file, keep its
 * attributes and leave no extra entry in the folder. On refusal it must raise the create error and
 * leave every file as it was.
 */
#include "Files.h"

#include <gtest/gtest.h>

#include "Errors.h"
#include "FailureOf.h"
#include "SourceFile.h"
#include "WinTestFiles.h"

namespace {

// Turns text into the byte vector that ReadWholeFile returns and ReplaceFileContents takes.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The expected failure messages; each one embeds the path exactly as it was given.
std::string CannotOpen(const std::string& path) { return "ファイル " + path + " は開けません"; }
std::string CannotCreate(const std::string& path) { return "ファイル " + path + " を作成できません"; }

}  // namespace

TEST(ReadWholeFileWinTest, ReadsAFileOthersMayAlsoRead)
{
    TTempDir dir;
    const std::string path = dir / "写真.jpg";
    WriteText(path, "jpeg bytes");
    // The other handle shares only reading, so the read must ask for no write access in order to
    // open.
    THeldOpen reader(path, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(ReadWholeFile(path), Bytes("jpeg bytes"));
    TSourceFile source(path);
    std::uint8_t chunk[4] = {};
    EXPECT_EQ(source.ReadSome(chunk, sizeof chunk), 4u);
}

TEST(ReadWholeFileWinTest, RefusesWhatCannotBeOpenedForSharedReading)
{
    TTempDir dir;
    WriteText(dir / "held.jpg", "x");
    CreateDirectoryA((dir / "folder.jpg").c_str(), nullptr);
    // This writer shares only reading, so any open that does not share writing fails; that failure
    // is the refusal checked here.
    THeldOpen writer(dir / "held.jpg", GENERIC_WRITE, FILE_SHARE_READ);
    for (const std::string& path : {dir / "held.jpg", dir / "folder.jpg", dir / "missing.jpg"}) {
        EXPECT_EQ(FailureOf<EFOpenError>([&] { ReadWholeFile(path); }), CannotOpen(path));
        EXPECT_EQ(FailureOf<EFOpenError>([&] { TSourceFile source(path); }), CannotOpen(path));
    }
}

TEST(ReplaceFileContentsWinTest, CreatesOrReplacesAndLeavesNoTemporaryFile)
{
    TTempDir dir;
    ReplaceFileContents(dir / "new.jpg", Bytes("new"));
    WriteText(dir / "old.jpg", "old contents");
    ReplaceFileContents(dir / "old.jpg", Bytes("replaced"));
    // An empty vector must still create a file, of zero length.
    ReplaceFileContents(dir / "empty.jpg", {});
    EXPECT_EQ(ReadText(dir / "new.jpg"), "new");
    EXPECT_EQ(ReadText(dir / "old.jpg"), "replaced");
    EXPECT_EQ(ReadText(dir / "empty.jpg"), "");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"empty.jpg", "new.jpg", "old.jpg"}));
}

TEST(ReplaceFileContentsWinTest, AReplacedFileKeepsItsAttributes)
{
    TTempDir dir;
    const std::string path = dir / "velmora.ini";
    WriteText(path, "old");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ReplaceFileContents(path, Bytes("new"));
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(ReplaceFileContentsWinTest, RefusesAndChangesNothing)
{
    TTempDir dir;
    WriteText(dir / "readonly.jpg", "keep me");
    SetFileAttributesA((dir / "readonly.jpg").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteText(dir / "held.jpg", "keep me");
    // The held file is open for reading with only read sharing, so no writer can open it.
    THeldOpen other(dir / "held.jpg", GENERIC_READ, FILE_SHARE_READ);
    CreateDirectoryA((dir / "folder.jpg").c_str(), nullptr);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"a read-only file", dir / "readonly.jpg"},
        {"a file another program holds open", dir / "held.jpg"},
        {"a folder", dir / "folder.jpg"},
        {"a missing folder", dir / "missing\\out.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf<EFCreateError>([&] { ReplaceFileContents(c.path, Bytes("new")); }),
                  CannotCreate(c.path))
            << c.name;
    }
    EXPECT_EQ(ReadText(dir / "readonly.jpg"), "keep me");
    EXPECT_EQ(ReadText(dir / "held.jpg"), "keep me");
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"folder.jpg", "held.jpg", "readonly.jpg"}));
}
