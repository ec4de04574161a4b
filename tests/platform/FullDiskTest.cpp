// Every write of the file layer on a disk that runs full: the failure names the file, and the
// file that was there stays as it was, with nothing left beside it.
#include <gtest/gtest.h>

#include <functional>

#include "Errors.h"
#include "FailureOf.h"
#include "Files.h"
#include "SystemFixtures.h"
#include "TIniFile.h"
#include "TestFiles.h"

namespace {

TEST(FullDisk, AFailedWriteLeavesTheOldFile)
{
    const std::string bigText(3 * 4096, 'n');
    const struct {
        const char* name;
        const char* fileName;
        const char* message;  // %s is the file's path
        std::function<void(const std::string& path)> write;
    } cases[] = {
        {"replacing a file", "out.jpg", "ファイル %s に書き込めません",
         [&](const std::string& path) { ReplaceFileContents(path, {bigText.begin(), bigText.end()}); }},
        {"writing a key of an INI file", "a.ini", "%s に書き込めません",
         [&](const std::string& path) { TIniFile(path).WriteString("main", "x", bigText); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSmallDisk disk("64k");
        if (!disk.Mounted())
            GTEST_SKIP() << "no permission to mount a small tmpfs";
        const std::string path = disk / c.fileName;
        WriteText(path, "[main]\nx=1\n");
        disk.FillLeaving(0);
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(FailureOf<EVelmoraError>([&] { c.write(path); }), expected);
        EXPECT_EQ(ReadText(path), "[main]\nx=1\n");
        EXPECT_EQ(FolderEntries(disk.Path(), false), std::vector<std::string>{c.fileName});
    }
}

}  // namespace
