// Started by the tests with a command line of their own: writes the program's own path, then
// each argument as the platform layer splits them, one per line.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "Process.h"

int main(int argc, char** argv)
{
    InitProcess(argc, argv);
    // Line ends as written, so the tests compare bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    std::printf("%s\n", ProgramFilePath().c_str());
    for (const std::string& argument : ProgramArguments())
        std::printf("[%s]\n", argument.c_str());
    return 0;
}
