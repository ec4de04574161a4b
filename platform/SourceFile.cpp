#include "SourceFile.h"

#include "Errors.h"
#include "Messages.h"

TSourceFile::TSourceFile(const std::string& path)
{
    if (file.OpenForReading(path) != TOpenOutcome::Opened)
        throw EFOpenError(Messages::CannotOpenFile(path));
}

std::optional<std::size_t> TSourceFile::ReadSome(std::uint8_t* data, std::size_t capacity)
{
    return file.ReadSome(data, capacity);
}

void TSourceFile::Close() { file.Close(); }
