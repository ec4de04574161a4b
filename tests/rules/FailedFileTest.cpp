// The file a failure stopped at travels from the batch run to the toolkit's report.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FailedFile.h"

namespace {

void FailWhileAtWork(const std::string& path)
{
    const TFileAtWork atWork(path);
    throw std::runtime_error("JPEG エラー #52");
}

}  // namespace

TEST(FailedFile, AFailureLeavesTheFileAtWorkBehindUntilItIsTaken)
{
    EXPECT_THROW(FailWhileAtWork("/p/IMG_0300.JPG"), std::runtime_error);
    EXPECT_EQ(TakeFailedFile(), "/p/IMG_0300.JPG");
    EXPECT_EQ(TakeFailedFile(), "");
}

TEST(FailedFile, AFileDoneWithoutAFailureLeavesNothing)
{
    { const TFileAtWork atWork("/p/IMG_0001.JPG"); }
    EXPECT_EQ(TakeFailedFile(), "");
}

TEST(FailedFile, AFileDoneWhileAnOuterFailureUnwindsLeavesNothing)
{
    // Work on a file that ends normally inside the clean-up of another failure is no failure
    // of that file.
    struct TCleanUp {
        ~TCleanUp() { const TFileAtWork atWork("/p/during-clean-up.jpg"); }
    };
    try {
        TCleanUp cleanUp;
        throw std::runtime_error("outside any file");
    } catch (const std::runtime_error&) {  // the failure itself is not what this test checks
    }
    EXPECT_EQ(TakeFailedFile(), "");
}

TEST(FailedFile, TheNextFileForgetsANameThatNobodyTook)
{
    EXPECT_THROW(FailWhileAtWork("/p/a.jpg"), std::runtime_error);
    { const TFileAtWork atWork("/p/b.jpg"); }
    EXPECT_EQ(TakeFailedFile(), "");
}
