// Encoding a crop picture as a baseline JFIF file of quality 90, and saving it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TBitmap.h"

// The complete bytes of the baseline JFIF file, quality 90, that encodes the picture.
std::vector<std::uint8_t> EncodeCropPicture(const TBitmap& crop);

// Encodes the picture and replaces the file under outputName with it; a failure leaves a file
// that was there as it was.
void SaveCropPicture(const TBitmap& crop, const std::string& outputName);
