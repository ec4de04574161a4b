#include "Files.h"

#include <new>
#include <stdexcept>

#include "Errors.h"
#include "FileHandle.h"
#include "FileReplacement.h"
#include "Messages.h"
#include "PathRules.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::vector<std::uint8_t> BufferFor(std::uint64_t size)
{
    // A file larger than any picture velmora can crop is not taken into memory at all, where
    // the system would promise the memory first and take the process down later.
    if (size > static_cast<std::uint64_t>(kMaxSourceFileBytes))
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    try {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {  // the file's bytes do not fit: say so in our words
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    } catch (const std::length_error&) {
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    }
}

// Appends up to limit bytes of the file's data to text; false on a read error.
bool ReadUpTo(TFileHandle& file, std::string& text, std::size_t limit)
{
    std::string chunk(kReadChunk, '\0');
    while (text.size() < limit) {
        const std::optional<std::size_t> got = file.ReadSome(chunk.data(), chunk.size());
        if (!got)
            return false;
        if (*got == 0)
            break;
        text.append(chunk.data(), *got);
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    TFileHandle file;
    if (file.OpenForReading(path) != TOpenOutcome::Opened)
        throw EFOpenError(Messages::CannotOpenFile(path));
    const std::optional<std::uint64_t> size = file.Size();
    if (!size)
        throw EFOpenError(Messages::CannotOpenFile(path));
    std::vector<std::uint8_t> bytes = BufferFor(*size);
    if (!file.ReadFully(bytes.data(), bytes.size()))
        throw EReadError(Messages::StreamReadError());
    return bytes;
}

TTextFile ReadTextFile(const std::string& path, std::size_t maxBytes)
{
    TTextFile result;
    TFileHandle file;
    switch (file.OpenForReading(path)) {
    case TOpenOutcome::Missing:
        result.state = TTextFileState::Missing;
        return result;
    case TOpenOutcome::Refused:
        result.state = TTextFileState::Unusable;
        return result;
    case TOpenOutcome::Opened:
        break;
    }
    // One byte more than asked for tells whether the file holds more.
    if (!ReadUpTo(file, result.text, maxBytes + 1)) {
        result.state = TTextFileState::Unusable;
        result.text.clear();
        return result;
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
    switch (ReplaceSafely(path, bytes)) {
    case TReplaceOutcome::Replaced:
        return;
    case TReplaceOutcome::Refused:
        throw EFCreateError(Messages::CannotCreateFile(path));
    case TReplaceOutcome::WriteFailed:
        throw EWriteError(Messages::CannotWriteFile(path));
    }
}

std::string ContainingFolder(const std::string& path)
{
    const std::string folder = FolderPart(path);
    return folder.empty() ? "." : folder;
}
