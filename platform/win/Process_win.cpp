#include "Process.h"

#include <windows.h>

#include <bitset>
#include <thread>

#include "CommandLine.h"

// A write beyond a quota fails with an error here; there is no signal to turn off.
void FailWritesPastTheFileSizeLimit() {}

// The system keeps the command line as one text; it is split by the program's own rule.
void InitProcess(int, char**) {}

std::vector<std::string> ProgramArguments() { return CommandLineArguments(GetCommandLineA()); }

std::string ProgramFilePath()
{
    // The module's own file, wherever and however it was started; MAX_PATH and its zero.
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    return std::string(buffer, length < sizeof buffer ? length : 0);
}

unsigned UsableProcessorCount()
{
    // Both masks come back 0 when the process has threads in several processor groups; the
    // machine's count is the better guess then.
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) && processMask != 0)
        return static_cast<unsigned>(std::bitset<sizeof processMask * 8>(processMask).count());
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : processors;
}
