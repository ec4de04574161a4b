// How much memory one file's crop takes at most, so that a batch can run files side by side
// without passing a memory cap.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "CropRect.h"

// The parts of what decoding one file and cutting its crop may take at most, in bytes.
struct TCropMemoryNeed {
    std::uint64_t fixed = 0;         // buffers, rows and tables that every file takes
    std::uint64_t crop = 0;          // the crop picture
    std::uint64_t coefficients = 0;  // every block of every component, for a file of several scans
    std::uint64_t fileBytes = 0;     // the file's bytes, where a decode holds them all in memory
    std::uint64_t picture = 0;       // the whole decoded picture, where the full path makes it
    // The sum, or the largest size where a 32-bit system cannot count it.
    std::size_t Total() const
    {
        const std::uint64_t sum = fixed + crop + coefficients + fileBytes + picture;
        return static_cast<std::size_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::size_t>::max()));
    }
};

// Judged from the file's header and size: a file of several scans keeps the coefficients of
// every block and the rest of the file until its last scan is read, and the full path (palette
// mode, texts that give no crop, rare sampling layouts) holds the whole file and the decoded
// picture. A file whose header cannot be read gets what its decode takes before that fails.
TCropMemoryNeed CropMemoryNeedOf(const std::string& path, const TCropTexts& texts, bool paletteMode);

inline std::size_t CropMemoryNeed(const std::string& path, const TCropTexts& texts, bool paletteMode)
{
    return CropMemoryNeedOf(path, texts, paletteMode).Total();
}
