// Small Win32 fixtures for tests of the Windows build: a fresh folder, whole-file helpers and a
// folder's listing, all through the ANSI functions, so names are the code page's bytes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// Every entry of a folder but "." and "..", sorted by name.
inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    // Names are collected in the order FindNextFileA gives them, and the sort at the end makes the
    // listing the same on every run, so tests can compare it as a whole.
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    // The pattern folder\* matches every entry, so the loop below has to drop "." and ".." itself.
    // A folder that is missing or cannot be listed gives an empty list instead of an error.
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// Deletes a file, or a folder with everything below it, depth first. A path that does not exist is
// left alone, and a delete that fails is not reported.
inline void RemoveTree(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // Attributes such as read-only are cleared before deleting, because DeleteFileA refuses a
    // read-only file. The attributes were read just before, so the folder test below still sees
    // the old value.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    // Each child goes before RemoveDirectoryA, which removes only an empty folder.
    for (const std::string& name : FolderEntries(path))
        RemoveTree(path + "\\" + name);
    RemoveDirectoryA(path.c_str());
}

// A folder of its own for one test, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir()
    {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        // attempt starts at the tick count and goes up by one each time the name already exists,
        // so two fixtures in one process get different folders. Any other failure throws, because
        // trying again would not help.
        for (unsigned attempt = GetTickCount();; ++attempt) {
            path = std::string(base) + "velmora-test-" + std::to_string(GetCurrentProcessId()) +
                   "-" + std::to_string(attempt);
            if (CreateDirectoryA(path.c_str(), nullptr))
                return;
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("cannot make a test folder");
        }
    }
    // Removes the whole tree, so a test may leave files behind, read-only ones included.
    ~TTempDir() { RemoveTree(path); }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "\\" + name; }

private:
    std::string path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    // CREATE_ALWAYS creates the file or truncates it, so afterwards it holds exactly text. Share
    // mode 0 keeps others out only while it is being written.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD put = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(file);
}

inline std::string ReadText(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open gives the marker "(unreadable)" instead of throwing, so the failure shows up
    // in the test's comparison message.
    if (file == INVALID_HANDLE_VALUE)
        return "(unreadable)";
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    // Reads until ReadFile fails or reports zero bytes, which is the end of the file.
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    CloseHandle(file);
    return text;
}

// Another program's handle on a file, held for as long as the object lives.
class THeldOpen {
public:
    // share decides what other opens of the same file may still do while this handle lives, so a
    // test can see how code meets a file that another program holds. OPEN_EXISTING means the file
    // must already exist.
    THeldOpen(const std::string& path, DWORD access, DWORD share)
        : handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (handle == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot hold " + path + " open");
    }
    // Closing the handle lifts the hold at the end of the object's scope.
    ~THeldOpen() { CloseHandle(handle); }
    THeldOpen(const THeldOpen&) = delete;
    THeldOpen& operator=(const THeldOpen&) = delete;

private:
    HANDLE handle;
};
