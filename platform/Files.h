// Whole-file reading and safe replacement, the only file access the batch run and the INI file
// need, with the size limits and messages every platform shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 1 GiB: well above the largest JPEG of a picture velmora can decode. A larger source is refused
// with the memory stream's message before any of it is read, whichever way it is read.
constexpr std::int64_t kMaxSourceFileBytes = std::int64_t{1} << 30;

// Reads the regular file at path whole. Throws EFOpenError ("ファイル %s は開けません") when it
// cannot be opened for reading or is no regular file, EReadError when fewer bytes arrive than
// its size, and EOutOfMemory (the memory stream's message) when its bytes do not fit in memory.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

enum class TTextFileState { Missing, Loaded, Unusable };

struct TTextFile {
    TTextFileState state = TTextFileState::Missing;
    std::string text;      // empty unless Loaded
    bool complete = true;  // false when the file holds more than was read
};

// At most maxBytes of the text of the regular file at path. Never fails: a file that is not
// there is Missing, and one that cannot be opened or read, or anything else in its place, is
// Unusable.
TTextFile ReadTextFile(const std::string& path, std::size_t maxBytes);

// Replaces the file at path with bytes, or creates it, so that a failure at any point leaves a
// file that was there exactly as it was and no partial file behind. A replaced file keeps its
// permission bits. Throws EFCreateError ("ファイル %s を作成できません") when the file may not
// be written (it is read-only, its folder is missing or refuses, the name is refused) and
// EWriteError ("ファイル %s に書き込めません") when the bytes cannot all be written.
void ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The folder in which the path's entry lies, as the system opens it: the path's folder part,
// or "." (the current folder) for a bare name.
std::string ContainingFolder(const std::string& path);
