// Which file a name reaches: two names that reach the same file have the same identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const TFileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// The identity of the file the path reaches, through links; nothing when the path reaches no
// file (a dangling link included) or it cannot be examined.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);

// What the path's own entry is, without following a link.
enum class TEntryKind { missing, regularFile, other };
TEntryKind EntryKindOf(const std::string& path);
