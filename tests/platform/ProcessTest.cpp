/*
 * Tests the process layer: the program's own path, the argument list InitProcess records, and the
 * processor count limited by CPU affinity. Affinity is changed only inside a forked child, so the
 * test process itself keeps running on every processor.
 */
#include "Process.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "SystemFixtures.h"
#include "TestFiles.h"

namespace {

// TEST_PROGRAM_PATH is resolved through std::filesystem::canonical, so the comparison holds
// whatever relative path or symlink the build gave.
std::string ThisProgram() { return std::filesystem::canonical(TEST_PROGRAM_PATH).string(); }

// What a child process confined to these processors counts, or -1 when the system would not
// confine it to exactly them (a container's CPU set may leave some out).
int UsableProcessorsWithAffinity(const std::vector<int>& processors)
{
    // The child sets its own affinity and reports the count through its exit status, which carries
    // only 0 to 255. So 255 is the refusal sentinel.
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t wanted;
        CPU_ZERO(&wanted);
        for (const int processor : processors)
            CPU_SET(processor, &wanted);
        cpu_set_t got;
        if (sched_setaffinity(0, sizeof wanted, &wanted) != 0 || sched_getaffinity(0, sizeof got, &got) != 0 ||
            !CPU_EQUAL(&wanted, &got))
            _exit(255);
        _exit(static_cast<int>(UsableProcessorCount()));
    }
    int status = 0;
    // -2 covers a failed fork, a failed wait or a child killed by a signal. The caller treats it
    // as a wrong count, so the test fails.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

TEST(ProcessTest, KnowsItsOwnFileWhateverTheCurrentFolder)
{
    const std::string program = ThisProgram();
    EXPECT_EQ(ProgramFilePath(), program);

    TTempDir elsewhere;
    // TCurrentFolder changes the working folder for its scope, which proves the path does not
    // depend on it.
    TCurrentFolder inside(elsewhere.Path());
    EXPECT_EQ(ProgramFilePath(), program);
}

TEST(ProcessTest, ArgumentsLeaveOutTheProgramAndEmptyItems)
{
    std::string items[] = {"/usr/bin/velmora", "a.jpg", "", "b c.jpg", "写真.JPG"};
    char* argv[] = {items[0].data(), items[1].data(), items[2].data(), items[3].data(), items[4].data(),
                    nullptr};
    // argv[0] is the program and is dropped, as is the empty third item. Spaces and non-ASCII
    // bytes pass through unchanged.
    InitProcess(5, argv);
    EXPECT_EQ(ProgramArguments(), (std::vector<std::string>{"a.jpg", "b c.jpg", "写真.JPG"}));

    // A second InitProcess replaces the earlier arguments rather than adding to them.
    InitProcess(1, argv);
    EXPECT_TRUE(ProgramArguments().empty());
}

TEST(ProcessTest, CountsTheProcessorsTheProcessMayRunOnNotTheMachines)
{
    // Processors are assumed numbered 0 to online-1. Where a container hides some, the child
    // cannot be confined exactly, and that case is skipped.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    ASSERT_GT(online, 0);
    std::vector<int> all;
    for (int processor = 0; processor < online; ++processor)
        all.push_back(processor);
    const struct {
        const char* name;
        std::vector<int> processors;
        int count;
    } cases[] = {
        {"the first processor alone, as taskset -c 0 leaves it", {0}, 1},
        {"the last processor alone", {static_cast<int>(online) - 1}, 1},
        {"every processor of the machine", all, static_cast<int>(online)},
    };
    // Unconfinable cases are collected so the remaining ones still run. A single skip is reported
    // at the end.
    std::string notConfined;
    for (const auto& c : cases) {
        const int count = UsableProcessorsWithAffinity(c.processors);
        if (count == -1) {
            notConfined += std::string(" ") + c.name + ";";
            continue;
        }
        EXPECT_EQ(count, c.count) << c.name;
    }
    if (!notConfined.empty())
        GTEST_SKIP() << "the system would not confine a child to exactly these processors:" << notConfined;
}

}  // namespace
