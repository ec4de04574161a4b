// The system's part of replacing a file safely; Files.cpp gives its outcomes their messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TReplaceOutcome {
    Replaced,
    Refused,      // the file may not be written, its folder is missing or refuses, the name is refused
    WriteFailed,  // the bytes could not all be written
};

// Writes the bytes to a new file beside the one at path and moves it over that one only once
// every byte has reached the disk, so that any failure leaves a file that was there exactly as
// it was and no partial file behind. A replaced file keeps its permission bits.
TReplaceOutcome ReplaceSafely(const std::string& path, const std::vector<std::uint8_t>& bytes);
