// Cutting the crop rectangle out of a decoded source picture.
#pragma once

#include "CropRect.h"
#include "TBitmap.h"

// Converts the texts (CropRectOf, with its failures) and copies the w by h pixels from column
// x, row y into a new 24-bit picture; pixels whose source position lies outside the source
// stay white.
TBitmap CutCropPicture(const TBitmap& source, const TCropTexts& texts);
