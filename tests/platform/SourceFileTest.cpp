#include "SourceFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Errors.h"
#include "FailureOf.h"
#include "SystemFixtures.h"
#include "TestFiles.h"

namespace {

// Everything ReadSome gives until the end, or nothing after a failed read.
std::optional<std::string> ReadAll(TSourceFile& file)
{
    std::string text;
    std::uint8_t piece[4];
    for (;;) {
        const std::optional<std::size_t> got = file.ReadSome(piece, sizeof piece);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return text;
        text.append(reinterpret_cast<const char*>(piece), *got);
    }
}

// The file reads as ReadWholeFile reads it: the size it had when it was opened, and a read
// failure when it ends before that.
TEST(SourceFileTest, ReadsTheSizeTheFileHadWhenOpened)
{
    TTempDir dir;
    const std::string path = dir / "a.jpg";
    WriteText(path, "0123456789");
    const struct {
        const char* name;
        off_t newSize;  // set between opening and reading
        std::optional<std::string> read;
    } cases[] = {
        {"unchanged", 10, "0123456789"},
        {"grown", 14, "0123456789"},
        {"shrunk", 6, std::nullopt},
        {"emptied", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, "0123456789");
        TSourceFile file(path);
        ASSERT_EQ(truncate(path.c_str(), c.newSize), 0);
        EXPECT_EQ(ReadAll(file), c.read);
    }
}

TEST(SourceFileTest, RefusesAFileLargerThanAnyPictureBeforeReadingIt)
{
    // A sparse file costs no disk; reading it through would take half a minute.
    TTempDir dir;
    const std::string path = dir / "huge.jpg";
    WriteText(path, "");
    ASSERT_EQ(truncate(path.c_str(), off_t{10} << 30), 0);
    EXPECT_EQ(FailureOf<EOutOfMemory>([&] { TSourceFile file(path); }),
              "メモリストリームの拡大中にメモリが足りなくなりました");
}

TEST(SourceFileTest, RefusesWhatIsNoReadableFile)
{
    TTempDir dir;
    for (const std::string& path : {dir / "missing.jpg", dir.Path()}) {
        EXPECT_EQ(FailureOf<EFOpenError>([&] { TSourceFile file(path); }), "ファイル " + path + " は開けません");
    }
}

}  // namespace
