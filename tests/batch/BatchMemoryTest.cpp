// The batch's memory: which file may start beside the files being cropped and the crops that
// wait to be written.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

#include "BatchMemory.h"

namespace {

constexpr std::size_t kCap = 100;
constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();

TEST(BatchMemory, AFileStartsOnlyWhileItFitsBesideTheFilesBeingCropped)
{
    TBatchMemory memory(kCap);
    EXPECT_TRUE(memory.MayStart(60));
    memory.Started(60);
    EXPECT_TRUE(memory.MayStart(40));
    EXPECT_FALSE(memory.MayStart(41));
    memory.Started(40);
    EXPECT_FALSE(memory.MayStart(1));
    memory.Finished(40, 0);
    EXPECT_TRUE(memory.MayStart(40));
}

TEST(BatchMemory, TheCropsWaitingToBeWrittenCountUntilTheyAreWritten)
{
    TBatchMemory memory(kCap);
    memory.Started(60);
    memory.Started(30);
    memory.Finished(30, 25);  // 60 cropping, 25 waiting
    EXPECT_TRUE(memory.MayStart(15));
    EXPECT_FALSE(memory.MayStart(16));
    memory.Written(25);
    EXPECT_TRUE(memory.MayStart(40));
    EXPECT_FALSE(memory.MayStart(41));
}

// No file waits for crops that are written only after its own, nor for the cap: with no other
// file being cropped, any file starts.
TEST(BatchMemory, AnyFileStartsWhenNoOtherIsBeingCropped)
{
    TBatchMemory memory(kCap);
    EXPECT_TRUE(memory.MayStart(kLargest));
    memory.Started(50);
    memory.Finished(50, 90);
    EXPECT_TRUE(memory.MayStart(500));
    memory.Started(500);
    EXPECT_FALSE(memory.MayStart(1));
}

TEST(BatchMemory, SizesNearTheLargestDoNotWrapRoundToFit)
{
    TBatchMemory memory(kCap);
    memory.Started(kLargest);
    EXPECT_FALSE(memory.MayStart(1));
    memory.Finished(kLargest, kLargest - 10);
    memory.Started(5);
    EXPECT_FALSE(memory.MayStart(1));
    EXPECT_FALSE(memory.MayStart(kLargest));
}

}  // namespace
