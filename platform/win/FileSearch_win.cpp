#include "FileSearch.h"

#include <windows.h>

#include <memory>

namespace {

struct TFindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using TFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, TFindCloser>;

}  // namespace

std::optional<std::string> FindStoredName(const std::string& path)
{
    // The system does the work: wildcards, short 8.3 names and the stored letter case.
    WIN32_FIND_DATAA entry{};
    const HANDLE first = FindFirstFileA(path.c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE)
        return std::nullopt;
    TFindHandle search(first);
    return std::string(entry.cFileName);
}
