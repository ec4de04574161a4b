#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "FileHandle.h"
#include "Files.h"
#include "TemporaryFile.h"

namespace {

// The file a write to path lands in: a symbolic link is written through, as opening it would.
// A link that leads nowhere gives nothing: it is refused rather than replaced by a file of its own.
std::optional<std::string> WriteTarget(const std::string& path)
{
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    return std::string(resolved);
}

// An existing file that may not be replaced: a folder or other non-file, one the user may not
// write, or one without any write permission bit (read-only, which holds for root as well).
bool IsProtected(const std::string& target, const struct stat& existing)
{
    if (!S_ISREG(existing.st_mode))
        return true;
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return access(target.c_str(), W_OK) != 0;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

TReplaceOutcome ReplaceSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::optional<std::string> writeTarget = WriteTarget(path);
    if (!writeTarget)
        return TReplaceOutcome::Refused;
    const std::string& target = *writeTarget;
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && IsProtected(target, existing))
        return TReplaceOutcome::Refused;

    std::string pattern = ContainingFolder(target) + "/.velmora-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return TReplaceOutcome::Refused;
    TFileHandle file;
    file.Adopt(fd);
    TTemporaryFile temporary(pattern);

    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
        // Keep the old owner where we are allowed to (root replacing a user's file); where we
        // are not, the file is ours now, as any replaced file would be.
        [[maybe_unused]] const int ignored = fchown(fd, existing.st_uid, existing.st_gid);
    }
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
    if (fchmod(fd, mode) != 0)
        return TReplaceOutcome::Refused;
    if (!file.WriteFully(bytes.data(), bytes.size()) || !file.Flush() || !file.Close())
        return TReplaceOutcome::WriteFailed;
    if (rename(temporary.Path().c_str(), target.c_str()) != 0)
        return TReplaceOutcome::Refused;
    temporary.Keep();
    return TReplaceOutcome::Replaced;
}
