/*
 * Identifies files by device and inode through stat, which follows symbolic links, and classifies
 * entries through lstat, which does not, so a link counts as other.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

std::optional<TFileIdentity> FileIdentityOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

TEntryKind EntryKindOf(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return TEntryKind::missing;
    return S_ISREG(info.st_mode) ? TEntryKind::regularFile : TEntryKind::other;
}
