#include "MemoryTuning.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

// Above this much free memory at the top of the heap glibc trims it back to the system.
constexpr int kTrimThreshold = 512 * 1024 * 1024;

bool TuneAllocator()
{
    // Blocks served by mmap are unmapped on free and come back as fresh pages, whose first
    // touch is what costs; from the heap they are reused as they are.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    return true;
}

}  // namespace

void KeepFreedMemoryForReuse()
{
    [[maybe_unused]] static const bool tuned = TuneAllocator();
}

std::uint64_t AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit)
        if (key == "MemAvailable:")
            return kibibytes * 1024;
    return 0;
}
