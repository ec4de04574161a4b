/*
 * Tells files apart by volume serial number and file index, so two paths that reach one file give
 * equal identities. It also sorts a path into missing, regular file or something else by its
 * attributes.
 */
#include "FileIdentity.h"

#include <windows.h>

#include <memory>

namespace {

struct THandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

}  // namespace

// Opening with no access right still reaches the file through links and gives its volume and
// index, without sharing conflicts with a writer.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path)
{
    HANDLE raw = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (raw == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Owned from here on, so every later return closes it.
    const THandle handle(raw);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.get(), &info))
        return std::nullopt;
    // The index halves join into one number: high 1 and low 2 give 0x100000002.
    return TFileIdentity{info.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

TEntryKind EntryKindOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TEntryKind::missing;
    // Reparse points count as other, whatever they lead to.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return TEntryKind::other;
    return TEntryKind::regularFile;
}
