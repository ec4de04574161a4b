/*
 * Checks that FileIdentityOf gives one value for each name that reaches the same file, including
 * another letter case. It should give a different value for another file and none for a missing
 * path. It also checks that EntryKindOf tells a regular file from other entries and from missing
 * ones.
 */
#include "FileIdentity.h"

#include <gtest/gtest.h>

#include "WinTestFiles.h"

TEST(FileIdentityWinTest, NamesOfOneFileShareItsIdentity)
{
    TTempDir dir;
    WriteText(dir / "IMG_0001.JPG", "x");
    WriteText(dir / "other.jpg", "x");
    const std::optional<TFileIdentity> stored = FileIdentityOf(dir / "IMG_0001.JPG");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(FileIdentityOf(dir / "img_0001.jpg"), stored) << "another letter case";
    EXPECT_FALSE(FileIdentityOf(dir / "other.jpg") == stored);
    EXPECT_FALSE(FileIdentityOf(dir / "missing.jpg").has_value());
}

TEST(FileIdentityWinTest, EntryKinds)
{
    TTempDir dir;
    WriteText(dir / "a.jpg", "x");
    CreateDirectoryA((dir / "folder.jpg").c_str(), nullptr);
    EXPECT_EQ(EntryKindOf(dir / "a.jpg"), TEntryKind::regularFile);
    // A folder counts as other even when its name ends in .jpg.
    EXPECT_EQ(EntryKindOf(dir / "folder.jpg"), TEntryKind::other);
    EXPECT_EQ(EntryKindOf(dir / "missing.jpg"), TEntryKind::missing);
}
