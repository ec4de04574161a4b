#include "Process.h"

#include <signal.h>
#include <unistd.h>

#include <climits>

namespace {

std::vector<std::string>& StartArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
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
