// Win32 file handles as the platform layer's files use them.
#pragma once

#include <windows.h>

#include <string>

// Opens an existing disk file for reading, shared with other readers only, so a file that
// another program holds open for writing is refused. Folders and devices (CON, NUL, ...) are
// refused too. INVALID_HANDLE_VALUE when the file cannot be opened so.
HANDLE OpenSharedForReading(const std::string& path);

// A HANDLE with one owner; closing it is the owner's last act.
class TWinHandle {
public:
    explicit TWinHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle(handle) {}
    ~TWinHandle()
    {
        if (valid())
            CloseHandle(handle);
    }
    TWinHandle(const TWinHandle&) = delete;
    TWinHandle& operator=(const TWinHandle&) = delete;
    HANDLE get() const { return handle; }
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    // Closes now and tells whether the system took everything written.
    bool CloseChecked()
    {
        const bool closed = CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle;
};
