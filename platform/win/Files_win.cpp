#include "Files.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "Errors.h"
#include "Messages.h"
#include "PathRules.h"
#include "WinFiles.h"

namespace {

// 1 GiB: well above the largest JPEG of a picture velmora can decode.
constexpr LONGLONG kMaxWholeFileBytes = LONGLONG{1} << 30;
// One ReadFile or WriteFile request moves at most this much.
constexpr std::size_t kMaxRequest = std::size_t{1} << 30;

// Deletes a temporary file unless it has been moved into place.
class TTemporaryFile {
public:
    explicit TTemporaryFile(std::string path) : path(std::move(path)) {}
    ~TTemporaryFile()
    {
        if (!path.empty())
            DeleteFileA(path.c_str());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const std::string& Path() const { return path; }
    void Keep() { path.clear(); }

private:
    std::string path;
};

bool ReadFully(HANDLE file, std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(size - done, kMaxRequest));
        if (!ReadFile(file, data + done, wanted, &got, nullptr) || got == 0)
            return false;
        done += got;
    }
    return true;
}

bool WriteFully(HANDLE file, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        DWORD put = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(size - done, kMaxRequest));
        if (!WriteFile(file, data + done, wanted, &put, nullptr) || put == 0)
            return false;
        done += put;
    }
    return true;
}

// An existing file that may not be replaced: a folder, a read-only file, or one that another
// program holds open (a write-only open with no sharing fails for it).
bool IsProtected(const std::string& path, DWORD attributes)
{
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return true;
    TWinHandle probe(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe.valid() || GetFileType(probe.get()) != FILE_TYPE_DISK;
}

// A fresh, empty file in the folder the path lies in; empty when the folder refuses one.
std::string NewTemporaryBeside(const std::string& path)
{
    std::string folder = FolderPart(path);
    if (folder.empty())
        folder = ".";
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), "vlm", 0, name) == 0)
        return {};
    return name;
}

// The attributes a replaced file passes on to its successor.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

HANDLE OpenSharedForReading(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    TWinHandle file(OpenSharedForReading(path));
    LARGE_INTEGER size{};
    if (!file.valid() || !GetFileSizeEx(file.get(), &size))
        throw EFOpenError(Messages::CannotOpenFile(path));
    if (size.QuadPart > kMaxWholeFileBytes)
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {  // the file's bytes do not fit: say so in our words
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    }
    if (!ReadFully(file.get(), bytes.data(), bytes.size()))
        throw EReadError(Messages::StreamReadError());
    return bytes;
}

TTextFile ReadTextFile(const std::string& path, std::size_t maxBytes)
{
    TTextFile result;
    TWinHandle file(OpenSharedForReading(path));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        result.state = missing ? TTextFileState::Missing : TTextFileState::Unusable;
        return result;
    }
    // One byte more than asked for tells whether the file holds more.
    char chunk[64 * 1024];
    while (result.text.size() <= maxBytes) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            result.state = TTextFileState::Unusable;
            result.text.clear();
            return result;
        }
        if (got == 0)
            break;
        result.text.append(chunk, got);
    }
    result.state = TTextFileState::Loaded;
    if (result.text.size() > maxBytes) {
        result.text.resize(maxBytes);
        result.complete = false;
    }
    return result;
}

void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const DWORD existing = GetFileAttributesA(path.c_str());
    const bool exists = existing != INVALID_FILE_ATTRIBUTES;
    if (exists && IsProtected(path, existing))
        throw EFCreateError(Messages::CannotCreateFile(path));

    const std::string temporaryPath = NewTemporaryBeside(path);
    if (temporaryPath.empty())
        throw EFCreateError(Messages::CannotCreateFile(path));
    TTemporaryFile temporary(temporaryPath);
    {
        TWinHandle file(CreateFileA(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr,
                                    TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid())
            throw EFCreateError(Messages::CannotCreateFile(path));
        if (!WriteFully(file.get(), bytes.data(), bytes.size()) || !FlushFileBuffers(file.get()) ||
            !file.CloseChecked())
            throw EWriteError(Messages::CannotWriteFile(path));
    }
    if (exists)
        SetFileAttributesA(temporaryPath.c_str(), (existing & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExA(temporaryPath.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EFCreateError(Messages::CannotCreateFile(path));
    temporary.Keep();
}
