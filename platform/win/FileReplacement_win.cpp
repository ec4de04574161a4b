#include "FileReplacement.h"

#include <windows.h>

#include "FileHandle.h"
#include "Files.h"
#include "TemporaryFile.h"

namespace {

// The attributes a replaced file passes on to its successor.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// An existing file that may not be replaced: a folder, a read-only file, or one that another
// program holds open, which a write-only open shared with nobody finds out.
bool IsProtected(const std::string& path, DWORD attributes)
{
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return true;
    const HANDLE probe =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return true;
    TFileHandle owner;
    owner.Adopt(reinterpret_cast<std::intptr_t>(probe));
    return GetFileType(probe) != FILE_TYPE_DISK;
}

// A new, empty file in the folder the path lies in; empty when the folder refuses one.
std::string NewTemporaryBeside(const std::string& path)
{
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(ContainingFolder(path).c_str(), "vlm", 0, name) == 0)
        return {};
    return name;
}

}  // namespace

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

TReplaceOutcome ReplaceSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const DWORD existing = GetFileAttributesA(path.c_str());
    const bool exists = existing != INVALID_FILE_ATTRIBUTES;
    if (exists && IsProtected(path, existing))
        return TReplaceOutcome::Refused;

    const std::string temporaryPath = NewTemporaryBeside(path);
    if (temporaryPath.empty())
        return TReplaceOutcome::Refused;
    TTemporaryFile temporary(temporaryPath);
    const HANDLE opened = CreateFileA(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return TReplaceOutcome::Refused;
    TFileHandle file;
    file.Adopt(reinterpret_cast<std::intptr_t>(opened));
    if (!file.WriteFully(bytes.data(), bytes.size()) || !file.Flush() || !file.Close())
        return TReplaceOutcome::WriteFailed;
    if (exists)
        SetFileAttributesA(temporaryPath.c_str(), (existing & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExA(temporaryPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TReplaceOutcome::Refused;
    temporary.Keep();
    return TReplaceOutcome::Replaced;
}
