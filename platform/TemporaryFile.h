// A temporary file that a safe replacement writes before moving it over the file it replaces.
// Private to the platform layer.
#pragma once

#include <string>
#include <utility>

// Removes the file at path; each system's replacement file gives its own call.
void RemoveFile(const std::string& path);

// Removes the temporary file on every path out, unless it has been moved into place.
class TTemporaryFile {
public:
    explicit TTemporaryFile(std::string path) : path(std::move(path)) {}
    ~TTemporaryFile()
    {
        if (!path.empty())
            RemoveFile(path);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const std::string& Path() const { return path; }
    // Called once the file has been moved into place: it is no longer ours to remove.
    void Keep() { path.clear(); }

private:
    std::string path;
};
