// The batch run: every argument that names a ".jpg" file is cropped and written beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "OutputName.h"
#include "CropRect.h"

// Where the batch run reads the current settings, afresh for every file; the settings window
// is the one that holds them.
class TCurrentSettings {
public:
    virtual ~TCurrentSettings() = default;
    virtual TCropTexts CropTexts() const = 0;
    virtual TNamingSettings Naming() const = 0;
};

// The stored name of the entry an argument names, or nothing when there is none.
std::optional<std::string> GetStoredFileName(const std::string& path);

// Walks argument 0 (the program's own path) and the arguments after it, in order. The first
// failure ends the walk and leaves; outputs written before it stay. The selected files are
// decoded and cut on as many threads as the machine has cores, as long as the files running
// side by side need no more than 1 GiB of memory together (a file that needs more runs alone);
// everything else happens in the order of the arguments, as in a walk of one file after
// another: the lookups, the settings read for each file, the outputs written, and the failure
// that ends the walk, after which no output is written. A file is read only once every earlier
// output that may replace it, create it or change what its name finds has been written.
void RunBatch(const std::vector<std::string>& arguments, const TCurrentSettings& settings,
              bool paletteMode);
