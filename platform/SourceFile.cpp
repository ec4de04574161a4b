/*
 * Opens the file and records its size at opening; each read then counts that size down, so reads
 * stop where the file ended when it was opened.
 */
#include "SourceFile.h"

#include <algorithm>

#include "Errors.h"
#include "Files.h"
#include "Messages.h"

TSourceFile::TSourceFile(const std::string& path)
{
    if (file.OpenForReading(path) != TOpenOutcome::Opened)
        throw EFOpenError(Messages::CannotOpenFile(path));
    const std::optional<std::uint64_t> size = file.Size();
    if (!size)
        throw EFOpenError(Messages::CannotOpenFile(path));
    // The limit is checked before any byte is read, as ReadWholeFile does.
    if (*size > static_cast<std::uint64_t>(kMaxSourceFileBytes))
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    unread = *size;
}

std::optional<std::size_t> TSourceFile::ReadSome(std::uint8_t* data, std::size_t capacity)
{
    if (!file.IsOpen() || unread == 0)
        return 0;
    // The minimum is taken in 64 bits, so a size above size_t cannot wrap; e.g. capacity 65536
    // with 100 unread asks for 100.
    const std::optional<std::size_t> got =
        file.ReadSome(data, static_cast<std::size_t>(std::min<std::uint64_t>(capacity, unread)));
    // A file that ends before its size has shrunk since it was opened: a read error as well.
    if (!got || *got == 0)
        return std::nullopt;
    unread -= *got;
    return got;
}

void TSourceFile::Close() { file.Close(); }
