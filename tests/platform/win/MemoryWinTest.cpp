/*
 * Checks that AvailableMemory is above zero and no larger than the physical memory
 * GlobalMemoryStatusEx reports.
 */
#include "MemoryTuning.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(MemoryWinTest, AvailableMemoryIsSomeOfTheMachinesMemory)
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    const std::uint64_t available = AvailableMemory();
    EXPECT_GT(available, 0u) << "0 would switch the check before a picture's memory off";
    EXPECT_LE(available, status.ullTotalPhys);
}
