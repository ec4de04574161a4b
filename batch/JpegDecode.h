// Decoding a source file whole, at its full size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TBitmap.h"

// Reads the JPEG file at path whole and decodes it at full size: 24 bits per pixel (blue,
// green, red), or 8 bits with a palette for a gray source and whenever palette mode is on.
TBitmap LoadSourcePicture(const std::string& path, bool paletteMode);

// Decodes JPEG data already in memory; path only names the file in messages.
TBitmap DecodeSourcePicture(const std::vector<std::uint8_t>& data, const std::string& path,
                            bool paletteMode);
