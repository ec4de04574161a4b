// The one owner of a file that the system has opened for the program. Every file the platform
// layer reads or writes goes through it; its destructor closes the file on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class TOpenOutcome { Opened, Missing, Refused };

class TFileHandle {
public:
    TFileHandle() = default;
    ~TFileHandle();
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Opens the regular file at path for reading while others may read it too. Missing: nothing
    // is there; Refused: the system refuses, or what is there is no regular file (a folder, a
    // FIFO, a device), which is never opened far enough to block.
    TOpenOutcome OpenForReading(const std::string& path);

    // Takes over what the platform's own code has opened: a temporary file, a socket.
    void Adopt(std::intptr_t nativeHandle);

    bool IsOpen() const { return handle != kClosed; }
    // The system's handle (a descriptor on POSIX systems, a HANDLE on Windows), for the platform's own calls.
    std::intptr_t Native() const { return handle; }

    // The file's size in bytes, or nothing when the system cannot tell.
    std::optional<std::uint64_t> Size() const;

    // Reads up to capacity bytes into data: the count read, 0 at the end of the file (and once
    // closed), nothing when the system reports a read error.
    std::optional<std::size_t> ReadSome(void* data, std::size_t capacity);

    // Reads exactly size bytes; false when fewer arrive.
    bool ReadFully(void* data, std::size_t size);

    // Writes all the bytes; false when they cannot all be written.
    bool WriteFully(const void* data, std::size_t size);

    // Brings what was written to the disk; false when the system cannot.
    bool Flush();

    // Closes now; false when the system reports that what was written did not all arrive.
    bool Close();

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle = kClosed;
};
