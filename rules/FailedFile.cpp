#include "FailedFile.h"

#include <exception>
#include <utility>

namespace {

// The program runs on one thread, and one failure is reported at a time.
std::string& FailedFile()
{
    static std::string path;
    return path;
}

}  // namespace

TFileAtWork::TFileAtWork(std::string path)
    : path(std::move(path)), failuresBefore(std::uncaught_exceptions())
{
    FailedFile().clear();
}

TFileAtWork::~TFileAtWork()
{
    if (std::uncaught_exceptions() > failuresBefore)
        FailedFile() = std::move(path);
}

std::string TakeFailedFile() { return std::exchange(FailedFile(), std::string()); }
