// Which part of a picture a decoder must produce so that the pixels a crop rectangle covers
// come out as a decode of the whole picture gives them.
#pragma once

#include <cstdint>

#include "CropRect.h"

// The span grown by margin on both sides, within the picture.
TSpan WidenedSpan(TSpan span, std::int64_t margin, std::int64_t pictureSize);
