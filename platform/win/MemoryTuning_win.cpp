#include "MemoryTuning.h"

#include <windows.h>

#include <algorithm>

// The process heap keeps freed blocks for the next allocation by itself; there is nothing to
// change.
void KeepFreedMemoryForReuse() {}

std::uint64_t AvailableMemory()
{
    // Free physical memory, and for a 32-bit process the room left in its own address space,
    // which runs out long before the machine's memory does.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return std::min<std::uint64_t>(status.ullAvailPhys, status.ullAvailVirtual);
}
