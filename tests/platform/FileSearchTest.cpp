/*
 * Checks FindStoredName, which takes a path whose last part may hold * or ?. It returns the name
 * of the first matching entry as that name is stored in its folder, or nothing when no entry
 * matches. The fixture builds a folder of plain files, odd names, links and a subfolder before
 * each test, and each case compares one search with the stored name expected. The last test
 * changes its folder between searches, so its steps rely on running in order.
 */
#include "FileSearch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "SystemFixtures.h"
#include "TestFiles.h"

namespace {

// A folder with files whose names test the search's choices. The files are made in reverse
// name order, so that name order and creation order differ.
class FileSearchTest : public ::testing::Test {
protected:
    // The names are chosen so that a match can be traced by name order: "c*.txt" finds c1.txt,
    // though c3.txt was made first.
    void SetUp() override
    {
        // "q?.txt" and "q1.txt" both exist. By name order "q1.txt" would come first, since '1'
        // sorts before '?', yet a path that names a real file gives that file.
        for (const char* name : {"写真.JPG", "c3.txt", "c2.txt", "c1.txt", "b[1].txt", "b1.txt",
                                 "b.txt", "a.txt", ".hidden", "back\\slash.txt", "q?.txt", "q1.txt"})
            WriteText(dir / name, "x");
        std::filesystem::create_directory(dir / "sub");
        WriteText(dir / "sub/inner.jpg", "x");
        // The symlink targets are relative, so they resolve inside dir, and "nowhere.txt" is never
        // created.
        std::filesystem::create_symlink("a.txt", dir / "link");
        std::filesystem::create_symlink("nowhere.txt", dir / "dangling");
        std::filesystem::create_directory_symlink("sub", dir / "linked-sub");
        std::filesystem::create_hard_link(dir / "a.txt", dir / "hard.txt");
    }

    TTempDir dir;
};

TEST_F(FileSearchTest, GivesTheStoredNameOfTheFirstMatch)
{
    // Each case is a path with the stored name expected, or std::nullopt when nothing may match.
    // "?.txt" matches only one-character stems, a.txt and b.txt, and a.txt comes first. "*" gives
    // ".hidden" because '.' sorts before every letter used here.
    const struct {
        const char* name;
        std::string path;
        std::optional<std::string> stored;
    } cases[] = {
        {"exact name", dir / "b.txt", "b.txt"},
        {"star: first in name order", dir / "c*.txt", "c1.txt"},
        {"question mark: first in name order", dir / "c?.txt", "c1.txt"},
        {"question mark is one character", dir / "?.txt", "a.txt"},
        {"star matches hidden names too", dir / "*", ".hidden"},
        {"hidden file by name", dir / ".hidden", ".hidden"},
        {"Japanese name", dir / "写真.JPG", "写真.JPG"},
        {"wildcard after a Japanese character", dir / "写*", "写真.JPG"},
        {"brackets are plain characters", dir / "b[1]*", "b[1].txt"},
        {"backslash is a plain character", dir / "back\\*", "back\\slash.txt"},
        {"a real name with a wildcard in it is that file", dir / "q?.txt", "q?.txt"},
        {"patterns ignore letter case", dir / "C*.TXT", "c1.txt"},
        {"a folder gives its own name", dir / "sub", "sub"},
        {"file inside a subfolder", dir / "sub/inner.jpg", "inner.jpg"},
        {"wildcard inside a subfolder", dir / "sub/*.jpg", "inner.jpg"},
        {"through a linked folder", dir / "linked-sub/inner.jpg", "inner.jpg"},
        {"a symlink gives its own name", dir / "link", "link"},
        {"a dangling symlink is still an entry", dir / "dangling", "dangling"},
        {"a hard link is found as spelled", dir / "hard.txt", "hard.txt"},
        {"missing file", dir / "missing.txt", std::nullopt},
        {"wildcard without a match", dir / "*.png", std::nullopt},
        {"wildcard in a missing folder", dir / "nofolder/*.txt", std::nullopt},
        {"other letter case on a case-sensitive disk", dir / "B.TXT", std::nullopt},
        {"trailing separator", dir / "sub/", std::nullopt},
        {"root folder", "/", std::nullopt},
        {"empty path", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStoredName(c.path), c.stored) << c.name << ": " << c.path;
}

TEST_F(FileSearchTest, SearchesTheCurrentFolderForARelativeName)
{
    // Relative names are resolved from dir, which inside makes the current folder.
    TCurrentFolder inside(dir.Path());
    EXPECT_EQ(FindStoredName("b.txt"), "b.txt");
    EXPECT_EQ(FindStoredName("c*.txt"), "c1.txt");
    EXPECT_EQ(FindStoredName("sub/inner.jpg"), "inner.jpg");
    EXPECT_EQ(FindStoredName("missing.txt"), std::nullopt);
}

}  // namespace

namespace {

// Each step first applies its change and then searches, and the changes build on each other: "its
// old name is gone" relies on the rename in the step before it.
TEST(FileSearch, EverySearchAnswersWithWhatTheFolderHoldsAtThatMoment)
{
    // A batch run searches folders while it writes into them. Hard links whose names differ only
    // in case are separate entries here, each found as spelled.
    TTempDir dir;
    WriteText(dir / "IMG_0001.JPG", "x");
    // Two hard links whose names differ only in letter case; a case-sensitive disk keeps them as
    // separate entries.
    std::filesystem::create_hard_link(dir / "IMG_0001.JPG", dir / "img_0001.jpg");

    const struct {
        const char* name;
        std::function<void()> change;
        std::string path;
        std::optional<std::string> stored;
    } steps[] = {
        {"a name spelled as stored", [] {}, dir / "IMG_0001.JPG", "IMG_0001.JPG"},
        {"its second name in the other case", [] {}, dir / "img_0001.jpg", "img_0001.jpg"},
        {"a file written after the folder was read",
         [&] {
             WriteText(dir / "IMG_0002.JPG", "y");
             std::filesystem::create_hard_link(dir / "IMG_0002.JPG", dir / "img_0002.jpg");
         },
         dir / "img_0002.jpg", "img_0002.jpg"},
        {"a file renamed to another case", [&] { std::filesystem::rename(dir / "IMG_0002.JPG", dir / "Img_0002.Jpg"); },
         dir / "Img_0002.Jpg", "Img_0002.Jpg"},
        {"its old name is gone", [] {}, dir / "IMG_0002.JPG", std::nullopt},
        {"a file replaced under its name",
         [&] {
             // The name is removed and written again, so it now refers to a new file.
             // "img_0001.jpg" still links to the old file until the next step removes it.
             std::filesystem::remove(dir / "IMG_0001.JPG");
             WriteText(dir / "IMG_0001.JPG", "new");
         },
         dir / "IMG_0001.JPG", "IMG_0001.JPG"},
        {"a removed file", [&] { std::filesystem::remove(dir / "img_0001.jpg"); }, dir / "img_0001.jpg", std::nullopt},
        {"a wildcard finds a file written since", [&] { WriteText(dir / "A.JPG", "z"); }, dir / "?.jpg", "A.JPG"},
    };
    // In the last step "?.jpg" matches only "A.JPG", because every other name there has more than
    // one character before the dot.
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(FindStoredName(step.path), step.stored) << step.name;
    }
}

}  // namespace
