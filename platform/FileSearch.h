// The directory search: the name under which a path's entry is stored in its folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct TFolderListings;

// One search for each batch run, so that a folder that has to be read is read once for all the
// arguments in it. Every answer names what the file system holds at the moment it is asked,
// files that the batch run wrote itself included.
class TFileSearch {
public:
    TFileSearch();
    ~TFileSearch();
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    // The stored name of the first directory entry that the path names, without any folder: in
    // a folder that does not tell letter case apart, its stored letter case. A name part with the
    // wildcards * and ? gives the first matching entry in name order. A folder gives its own
    // name. A path that ends in a separator, the root folder and a path that names nothing give
    // no name. A name that is stored as given costs the same in any folder, however large.
    std::optional<std::string> StoredName(const std::string& path);

private:
    std::unique_ptr<TFolderListings> listings;  // the folders read whole so far
};

// One search on its own.
std::optional<std::string> FindStoredName(const std::string& path);
