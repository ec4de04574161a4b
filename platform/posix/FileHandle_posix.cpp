/*
 * Holds a POSIX descriptor as an integer handle. Opening accepts only regular files, reads and
 * writes retry after a signal interrupts them, and Flush forces written data to storage. Close
 * releases the descriptor once and resets the handle to kClosed, and the destructor closes as
 * well.
 */
#include "FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

TFileHandle::~TFileHandle() { Close(); }

TOpenOutcome TFileHandle::OpenForReading(const std::string& path)
{
    Close();
    // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? TOpenOutcome::Missing : TOpenOutcome::Refused;
    // The handle is set before fstat, so that Close below releases the descriptor when the entry
    // is not a regular file.
    handle = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return TOpenOutcome::Refused;
    }
    return TOpenOutcome::Opened;
}

std::optional<std::uint64_t> TFileHandle::Size() const
{
    struct stat info {};
    if (!IsOpen() || fstat(Fd(handle), &info) != 0 || info.st_size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> TFileHandle::ReadSome(void* data, std::size_t capacity)
{
    if (!IsOpen())
        return 0;
    for (;;) {
        const ssize_t got = read(Fd(handle), data, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

bool TFileHandle::WriteFully(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = write(Fd(handle), bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes with bytes still left counts as failure, since the loop would
        // otherwise spin without progress.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool TFileHandle::Flush() { return IsOpen() && fsync(Fd(handle)) == 0; }

bool TFileHandle::Close()
{
    if (!IsOpen())
        return true;
    const int result = close(Fd(handle));
    // The handle is reset even when close reports an error, so a later Close or the destructor
    // never closes the same number again.
    handle = kClosed;
    return result == 0;
}
