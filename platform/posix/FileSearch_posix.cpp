#include "FileSearch.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "Files.h"
#include "PathRules.h"

namespace {

// A folder's names as read at one moment, by the file each one names.
struct TListedFolder {
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    std::unordered_map<ino_t, std::vector<std::string>> namesByInode;
};

// The folders that had to be read whole, by their path as searched. They are kept for the
// process's life, which is one batch run, so that a drop of a whole folder reads it once; every
// name taken from them is checked against the file system as it is now.
std::unordered_map<std::string, std::unique_ptr<TListedFolder>>& FolderListings()
{
    static std::unordered_map<std::string, std::unique_ptr<TListedFolder>> listings;
    return listings;
}

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The search knows only * and ?; every other character, "[" and the backslash included, stands
// for itself. fnmatch gets no escapes, and each "[" becomes a set that holds only "[" itself.
std::string FnmatchPattern(const std::string& name)
{
    std::string pattern;
    for (char c : name) {
        if (c == '[')
            pattern += "[[]";
        else
            pattern += c;
    }
    return pattern;
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::string EntryPath(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool NamesEntry(const std::string& path, const struct stat& target)
{
    struct stat entry {};
    return lstat(path.c_str(), &entry) == 0 && SameEntry(entry, target);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char OtherCase(char c) { return static_cast<char>(c ^ ('a' - 'A')); }

// The name with its letters in the other case: every letter, or only the first one.
std::string WithOtherLetterCase(std::string name, bool firstLetterOnly)
{
    for (char& c : name) {
        if (!IsAsciiLetter(c))
            continue;
        c = OtherCase(c);
        if (firstLetterOnly)
            break;
    }
    return name;
}

// Whether the folder may store the entry under another spelling than the one given: only where
// the name with every letter in the other case, and with only its first letter so, reach the
// same entry. In a folder that tells case apart (or for a name without letters) the entry
// exists under exactly the given name, which these lstat calls show without reading the folder,
// also where a second hard link's name differs from it only in case.
bool MayBeStoredOtherwise(const std::string& folder, const std::string& name, const struct stat& target)
{
    const std::string everyLetter = WithOtherLetterCase(name, false);
    if (everyLetter == name || !NamesEntry(EntryPath(folder, everyLetter), target))
        return false;
    const std::string firstLetter = WithOtherLetterCase(name, true);
    return firstLetter == everyLetter || NamesEntry(EntryPath(folder, firstLetter), target);
}

// The first entry in name order whose name matches the pattern.
std::optional<std::string> FindMatching(const std::string& folder, const std::string& pattern)
{
    TDirHandle dir(opendir(folder.c_str()));
    if (!dir)
        return std::nullopt;
    const std::string fnmatchPattern = FnmatchPattern(pattern);
    std::optional<std::string> first;
    while (const dirent* entry = readdir(dir.get())) {
        if (IsDotEntry(entry->d_name) ||
            fnmatch(fnmatchPattern.c_str(), entry->d_name, FNM_NOESCAPE | FNM_CASEFOLD) != 0)
            continue;
        if (!first || entry->d_name < *first)
            first = entry->d_name;
    }
    return first;
}

// Reads the folder's names; nothing when it cannot be listed.
std::unique_ptr<TListedFolder> ListFolder(const std::string& folder)
{
    TDirHandle dir(opendir(folder.c_str()));
    struct stat identity {};
    if (!dir || fstat(dirfd(dir.get()), &identity) != 0)
        return nullptr;
    auto listed = std::make_unique<TListedFolder>();
    listed->folder = folder;
    listed->device = identity.st_dev;
    listed->inode = identity.st_ino;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsDotEntry(entry->d_name))
            listed->namesByInode[entry->d_ino].push_back(entry->d_name);
    }
    return listed;
}

// Whether the listing is still of the folder that the path names now.
bool IsListingOf(const TListedFolder* listed, const std::string& folder)
{
    struct stat identity {};
    return listed != nullptr && stat(folder.c_str(), &identity) == 0 &&
           identity.st_dev == listed->device && identity.st_ino == listed->inode;
}

// The listed name that still names the target; the given spelling wins over another hard link
// to the same file. Every name is checked against the file system as it is now, so a listing
// read before the batch run wrote into the folder never gives a name that is gone.
std::optional<std::string> ListedNameOf(const TListedFolder& listed, const std::string& name,
                                        const struct stat& target)
{
    const auto found = listed.namesByInode.find(target.st_ino);
    if (found == listed.namesByInode.end())
        return std::nullopt;
    std::optional<std::string> first;
    for (const std::string& candidate : found->second) {
        if (!NamesEntry(EntryPath(listed.folder, candidate), target))
            continue;
        if (candidate == name)
            return name;
        if (!first)
            first = candidate;
    }
    return first;
}

}  // namespace

std::optional<std::string> FindStoredName(const std::string& path)
{
    const std::string name = NamePart(path);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const std::string folder = ContainingFolder(path);
    // "*" and "?" may be part of a real name here: an entry of that very name wins over the
    // pattern, so a dropped file is never exchanged for another one.
    struct stat target {};
    if (lstat(path.c_str(), &target) != 0)
        return HasWildcards(name) ? FindMatching(folder, name) : std::nullopt;
    if (!MayBeStoredOtherwise(folder, name, target))
        return name;

    // A folder that does not tell case apart is read once, and again only when it lacks the
    // entry, which is then newer than the listing (an earlier output of this run). A rename by
    // another program that changes nothing but the letter case of a listed name while the run
    // goes on is not seen.
    std::unique_ptr<TListedFolder>& listed = FolderListings()[folder];
    if (IsListingOf(listed.get(), folder)) {
        if (std::optional<std::string> stored = ListedNameOf(*listed, name, target))
            return stored;
    }
    listed = ListFolder(folder);
    if (!listed)
        return name;  // the path names an entry, but its folder cannot be listed: keep the name
    const std::optional<std::string> stored = ListedNameOf(*listed, name, target);
    return stored ? stored : name;
}
