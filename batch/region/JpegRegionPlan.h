// Which part of a picture a decoder must produce so that the pixels a crop rectangle covers
// come out as a decode of the whole picture gives them.
#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "CropRect.h"

// The span grown by margin on both sides, within the picture.
TSpan WidenedSpan(TSpan span, std::int64_t margin, std::int64_t pictureSize);

// The sampling layouts whose region decode has been shown to give the full decode's pixels:
// gray, and colour whose Cb and Cr have one sample per MCU under a luma of 4:4:4, 4:2:2,
// 4:4:0, 4:2:0 or 4:1:1. Other layouts are legal but rare, and take the full path.
bool IsProvenLayout(const jpeg_decompress_struct& info);
