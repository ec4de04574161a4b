/*
 * Holds a source file opened by OpenSharedForReading, throwing EFOpenError when that fails, and
 * reads it a piece at a time; -1 marks the closed state, which the destructor reaches through
 * Close.
 */
#include "SourceFile.h"

#include <windows.h>

#include "Errors.h"
#include "Messages.h"
#include "WinFiles.h"

TSourceFile::TSourceFile(const std::string& path)
{
    const HANDLE file = OpenSharedForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        throw EFOpenError(Messages::CannotOpenFile(path));
    handle = reinterpret_cast<std::intptr_t>(file);
}

TSourceFile::~TSourceFile() { Close(); }

std::optional<std::size_t> TSourceFile::ReadSome(std::uint8_t* data, std::size_t capacity)
{
    // Once closed, every read returns 0, as at end of file.
    if (handle == -1)
        return 0;
    // One request reads at most what a DWORD counts.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), data, wanted, &got, nullptr))
        return std::nullopt;
    return got;
}

void TSourceFile::Close()
{
    if (handle == -1)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = -1;
}
