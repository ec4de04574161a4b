/*
 * Runs a helper program, platform_win_probe.exe, from the test program's own folder with a chosen
 * command line, then reads back what it printed. This checks that the program's argument split and
 * its path follow the expected rules. Per these tests, the probe's first output line is its own
 * path, and each argument follows on its own bracketed line. Other tests check ProgramFolderOf on
 * the running program and check UsableProcessorCount against the process affinity mask.
 */
#include "Process.h"

#include <gtest/gtest.h>

#include "PathRules.h"
#include "WinTestFiles.h"

namespace {

std::string ProbePath() { return ProgramFolderOf(ProgramFilePath()) + "platform_win_probe.exe"; }

// Starts the probe with the command line as given and returns what it wrote.
std::string RunProbe(const std::string& commandLine, const std::string& outputPath)
{
    // The output file handle is inheritable and the child starts with handle inheritance on, so it
    // writes its standard output and error into this file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return "(no output file)";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into its command line buffer, so it gets a writable copy.
    std::string line = commandLine;
    const std::string probe = ProbePath();
    const bool started = CreateProcessA(probe.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The parent closes its own copy at once; the child keeps the one it inherited, and the file
    // is read only after the child has ended.
    CloseHandle(output);
    if (!started)
        return "(not started)";
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ReadText(outputPath);
}

}  // namespace

TEST(ProcessWinTest, SplitsTheSystemsCommandLineByTheProgramsOwnRule)
{
    const struct {
        const char* name;
        const char* commandLine;
        const char* arguments;  // one "[...]" per argument, each followed by a line end
    } cases[] = {
        {"quoted paths with spaces and a bare one",
         "\"C:\\Program Files\\velmora.exe\" \"C:\\My Pictures\\a.jpg\" C:\\b.jpg",
         "[C:\\My Pictures\\a.jpg]\n[C:\\b.jpg]\n"},
        {"a quoted stretch inside a path joins its neighbours",
         "velmora C:\\My\" \"Pictures\\a.jpg", "[C:\\My Pictures\\a.jpg]\n"},
        {"no escape: a backslash before a quote is a plain character",
         "velmora a\\\"b c\" d", "[a\\b c]\n[d]\n"},
        {"an empty pair of quotes gives no argument", "velmora \"\" a", "[a]\n"},
        {"a lone quote at the end gives no argument", "velmora a \"", "[a]\n"},
        {"tabs separate", "velmora\ta\tb", "[a]\n[b]\n"},
        {"a Japanese name whose second byte is a backslash", "velmora \"表 1.jpg\" 表.jpg",
         "[表 1.jpg]\n[表.jpg]\n"},
        {"no arguments", "velmora", ""},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        const std::string output = RunProbe(c.commandLine, dir / "out.txt");
        // The first line is the probe's own path, so only what follows it is compared.
        const std::size_t firstLineEnd = output.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(output.substr(firstLineEnd + 1), c.arguments) << c.name;
    }
}

TEST(ProcessWinTest, ProgramPathIsTheModulesFileNotTheCommandLine)
{
    TTempDir dir;
    // The command line names some other program; the path comes from the module itself.
    const std::string output = RunProbe("C:\\elsewhere\\other.exe", dir / "out.txt");
    EXPECT_EQ(output, ProbePath() + "\n");
}

TEST(ProcessWinTest, ProgramFolderKeepsItsFinalSeparator)
{
    const std::string folder = ProgramFolderOf(ProgramFilePath());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(ProgramFilePath().substr(0, folder.size()), folder);
    EXPECT_EQ(ProgramFilePath().find('\\', folder.size()), std::string::npos);
}

TEST(ProcessWinTest, CountsTheProcessorsOfTheProcessesAffinity)
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
    SYSTEM_INFO system{};
    GetSystemInfo(&system);

    // systemMask & (~systemMask + 1) keeps only the lowest set bit; for example, 0b1100 gives
    // 0b0100.
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), systemMask & (~systemMask + 1)))
        << "the lowest processor of the system alone";
    EXPECT_EQ(UsableProcessorCount(), 1u);

    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), systemMask));
    // With every processor of the system allowed, the count must match the number the system
    // reports.
    EXPECT_EQ(UsableProcessorCount(), system.dwNumberOfProcessors);

    // Restores the mask the process started with, so later tests are not confined to one
    // processor.
    SetProcessAffinityMask(GetCurrentProcess(), processMask);
}
