#include "Process.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <thread>

namespace {

std::vector<std::string>& StartArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

// Beyond this a mask that still does not fit is no real machine's.
constexpr int kMostProcessors = 1 << 16;

struct TCpuSetFree {
    void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

unsigned MachineProcessorCount()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : processors;
}

}  // namespace

void FailWritesPastTheFileSizeLimit()
{
    // Without this the system ends the program mid-write with SIGXFSZ.
    signal(SIGXFSZ, SIG_IGN);
}

void InitProcess(int argc, char** argv)
{
    std::vector<std::string>& arguments = StartArguments();
    arguments.clear();
    for (int i = 1; i < argc; ++i) {
        // An empty argument is what an empty quoted item is on a command line: no item.
        if (argv[i][0] != '\0')
            arguments.emplace_back(argv[i]);
    }
}

std::vector<std::string> ProgramArguments() { return StartArguments(); }

std::string ProgramFilePath()
{
    // The kernel's link names the running file, wherever and however it was started.
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

unsigned UsableProcessorCount()
{
    // The mask is sized for this many processors, and grown for a machine with more.
    for (int processors = CPU_SETSIZE; processors <= kMostProcessors; processors *= 2) {
        const std::unique_ptr<cpu_set_t, TCpuSetFree> set(CPU_ALLOC(processors));
        if (!set)
            break;
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        if (sched_getaffinity(0, size, set.get()) == 0) {
            const int count = CPU_COUNT_S(size, set.get());
            return count > 0 ? static_cast<unsigned>(count) : MachineProcessorCount();
        }
        if (errno != EINVAL)
            break;
    }
    return MachineProcessorCount();
}
