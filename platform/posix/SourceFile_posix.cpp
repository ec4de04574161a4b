/*
 * Opens a source file for reading, refusing anything but a regular file and throwing when it is
 * larger than kMaxSourceFileBytes. The size found at opening becomes unread, which caps every
 * later read, so no more bytes than that are ever returned.
 */
#include "SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Errors.h"
#include "Files.h"
#include "Messages.h"

TSourceFile::TSourceFile(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw EFOpenError(Messages::CannotOpenFile(path));
    handle = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Close comes before each throw, since the destructor does not run for an object whose
        // constructor throws.
        Close();
        throw EFOpenError(Messages::CannotOpenFile(path));
    }
    if (info.st_size > kMaxSourceFileBytes) {
        Close();
        throw EOutOfMemory(Messages::StreamOutOfMemory());
    }
    unread = static_cast<std::uint64_t>(info.st_size);
}

TSourceFile::~TSourceFile() { Close(); }

std::optional<std::size_t> TSourceFile::ReadSome(std::uint8_t* data, std::size_t capacity)
{
    // Zero bytes means the end: either the whole opened size has been read or the handle is
    // closed.
    if (handle < 0 || unread == 0)
        return 0;
    if (capacity > unread)
        capacity = static_cast<std::size_t>(unread);
    for (;;) {
        const ssize_t got = read(static_cast<int>(handle), data, capacity);
        if (got > 0) {
            unread -= static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (got == 0 || errno != EINTR)
            return std::nullopt;  // an error, or the file has shrunk since it was opened
    }
}

void TSourceFile::Close()
{
    if (handle < 0)
        return;
    close(static_cast<int>(handle));
    handle = -1;
}
