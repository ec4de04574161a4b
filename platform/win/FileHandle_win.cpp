/*
 * Owns one Win32 file handle, kept as an integer that is kClosed while none is held.
 * OpenForReading accepts only existing disk files and tells a missing file from a refused one.
 * ReadSome makes one request per call, while WriteFully repeats requests until every byte is
 * written. Each request is capped at kMaxRequest so its length fits a DWORD. Close may be called
 * any number of times.
 */
#include "FileHandle.h"

#include <windows.h>

#include <algorithm>

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One ReadFile or WriteFile request moves at most this much.
constexpr std::size_t kMaxRequest = std::size_t{1} << 30;

// Only these two errors count as missing; any other, such as denied access, gives Refused.
bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

TFileHandle::~TFileHandle() { Close(); }

TOpenOutcome TFileHandle::OpenForReading(const std::string& path)
{
    Close();
    // Shared with readers only: a file that another program holds open for writing is refused.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return IsMissing(GetLastError()) ? TOpenOutcome::Missing : TOpenOutcome::Refused;
    // Stored before the type check so that Close below releases it.
    handle = reinterpret_cast<std::intptr_t>(file);
    // A device such as CON or NUL opens like a file; only disk files are read.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        Close();
        return TOpenOutcome::Refused;
    }
    return TOpenOutcome::Opened;
}

std::optional<std::uint64_t> TFileHandle::Size() const
{
    LARGE_INTEGER size{};
    if (!IsOpen() || !GetFileSizeEx(Handle(handle), &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> TFileHandle::ReadSome(void* data, std::size_t capacity)
{
    if (!IsOpen())
        return 0;
    DWORD got = 0;
    // Success with 0 bytes means end of file.
    if (!ReadFile(Handle(handle), data, static_cast<DWORD>(std::min(capacity, kMaxRequest)), &got, nullptr))
        return std::nullopt;
    return got;
}

bool TFileHandle::WriteFully(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t done = 0; done < size;) {
        DWORD put = 0;
        // A write that reports 0 bytes fails instead of looping forever.
        if (!WriteFile(Handle(handle), bytes + done, static_cast<DWORD>(std::min(size - done, kMaxRequest)), &put,
                       nullptr) ||
            put == 0)
            return false;
        done += put;
    }
    return true;
}

bool TFileHandle::Flush() { return IsOpen() && FlushFileBuffers(Handle(handle)); }

bool TFileHandle::Close()
{
    if (!IsOpen())
        return true;
    const bool closed = CloseHandle(Handle(handle)) != 0;
    // Reset even when CloseHandle fails, so nothing is closed twice.
    handle = kClosed;
    return closed;
}
