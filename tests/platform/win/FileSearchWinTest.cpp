/*
 * Checks that FindStoredName turns a path into the name the file system stored for the entry it
 * names. That can be the stored letter case, a wildcard's first match, a folder's own name, or the
 * long name behind a short one. It gives nothing when no entry matches.
 */
#include "FileSearch.h"

#include <gtest/gtest.h>

#include "WinTestFiles.h"

TEST(FileSearchWinTest, GivesTheStoredNameOfWhatThePathNames)
{
    TTempDir dir;
    WriteText(dir / "IMG_0001.JPG", "x");
    WriteText(dir / "表.JPG", "x");  // the second byte of 表 is "\"
    CreateDirectoryA((dir / "Folder.jpg").c_str(), nullptr);
    // A path ending in a separator gives nothing, even though the folder before the separator
    // exists.
    const struct {
        const char* name;
        std::string path;
        std::optional<std::string> stored;
    } cases[] = {
        {"the stored letter case", dir / "img_0001.jpg", "IMG_0001.JPG"},
        {"a double-byte name", dir / "表.jpg", "表.JPG"},
        {"the first match of a wildcard", dir / "IMG_*.?PG", "IMG_0001.JPG"},
        {"a folder's own name", dir / "folder.JPG", "Folder.jpg"},
        {"nothing of that name", dir / "missing.jpg", std::nullopt},
        {"a path ending in a separator", dir / "Folder.jpg\\", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStoredName(c.path), c.stored) << c.name;
}

TEST(FileSearchWinTest, GivesTheLongNameForAShortOne)
{
    TTempDir dir;
    WriteText(dir / "A Long Picture Name.jpeg.JPG", "x");
    char shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA((dir / "A Long Picture Name.jpeg.JPG").c_str(), shortPath,
                                           MAX_PATH);
    ASSERT_GT(length, 0u);
    // On a volume that keeps no short names the short path equals the long one and would test
    // nothing, so the test stops here.
    ASSERT_NE(std::string(shortPath), dir / "A Long Picture Name.jpeg.JPG")
        << "the system made no short name";
    EXPECT_EQ(FindStoredName(shortPath), "A Long Picture Name.jpeg.JPG");
}
