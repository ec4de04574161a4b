// Small fixtures for tests on every system: a fresh temporary folder, whole-file helpers,
// a read-only file and a folder's listing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// The system's path separator, which the program's path rules read there.
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A path written with "/" in the system's own form.
inline std::string NativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', kSeparator);
    return path;
}

// A folder of its own for one test, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir()
    {
        namespace fs = std::filesystem;
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / ("velmora-test-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error))
                path = candidate.string();
        }
        if (path.empty())
            throw std::runtime_error("no temporary folder could be made");
        // Only the owner may enter, as a folder from mkdtemp.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    }
    ~TTempDir()
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // Give back write permission first, so that read-only fixtures can be removed.
        for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (!it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::replace, ignored);
        }
        fs::remove_all(path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + kSeparator + name; }

private:
    std::string path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Takes every write permission from the file, which makes it read-only for everyone.
inline void MakeReadOnly(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// True when anything is there, a symbolic link that leads nowhere included.
inline bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// The names in a folder, sorted: shows what was left behind. Without the fillers that a
// TTmpfsMount made, unless asked for them.
inline std::vector<std::string> FolderEntries(const std::string& folder, bool withFillers = true)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (withFillers || (name != "filler" && name.rfind("inode-", 0) != 0))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
