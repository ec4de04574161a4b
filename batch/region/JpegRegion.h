// The crop of one file, decoded from no more of the file than the crop needs.
#pragma once

#include <string>

#include "CropRect.h"
#include "TBitmap.h"

// The crop picture that CutCropPicture(LoadSourcePicture(path, paletteMode), texts) gives,
// pixel for pixel, with the same failures in the same order, except that a picture too large
// for the full path's memory or work limit is cropped when the crop's own decoding fits. A
// colour source is decoded only in the rows and columns of the crop rectangle (with the margin
// that keeps the decoded pixels exact) and the decoder stops after the rectangle's last row; a
// gray source is decoded from its top down to that row. In a colour file with restart markers,
// the entropy-coded data of the restart intervals the rectangle does not need is not decoded at
// all, nor that of an interval it needs after the rectangle's last column. The rest of the file is still read: its markers are judged as the full decode judges
// them, without decoding its data. Palette mode, texts that give no crop and rare sampling
// layouts take the full path. The source file is closed again when this returns.
TBitmap LoadAndCutCrop(const std::string& path, const TCropTexts& texts, bool paletteMode);
