// A source file read a piece at a time, for decoders that need only part of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FileHandle.h"

class TSourceFile {
public:
    // Opens the regular file at path for reading. Throws EFOpenError ("ファイル %s は開けません")
    // when it cannot be opened or is no regular file, and EOutOfMemory (the memory stream's
    // message) when it is larger than kMaxSourceFileBytes, as ReadWholeFile does.
    explicit TSourceFile(const std::string& path);
    TSourceFile(const TSourceFile&) = delete;
    TSourceFile& operator=(const TSourceFile&) = delete;

    // Reads up to capacity bytes into data: the count read, 0 at the end of the file, nothing
    // when the system reports a read error or the file ends before the size it had when it was
    // opened. Bytes the file gained since then are not read, so the file reads as ReadWholeFile
    // would have read it.
    std::optional<std::size_t> ReadSome(std::uint8_t* data, std::size_t capacity);

    // How many bytes are left to read of the size the file had when it was opened.
    std::uint64_t Unread() const { return unread; }

    // Closes the file now; reads after this give the end of the file.
    void Close();

private:
    TFileHandle file;
    std::uint64_t unread = 0;  // of the size the file had when it was opened
};
