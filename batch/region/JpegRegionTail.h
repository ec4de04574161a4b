// The part of a single-scan file that the region decoder leaves undecoded: the scan's data
// after the rectangle's last row and the markers that end the file. A decode of the whole file
// reads them all and can fail on a marker there; this judges them the same way without
// decoding the data again.
#pragma once

#include "JpegObjects.h"
#include "JpegRegionSource.h"

// Reads on from where decompressor stopped in the file's only scan: skips its data, answers
// its restart markers as the library's decoder would, and has a second decompression, of a
// one-pixel picture with the file's components, read the markers that follow, up to the end
// of the image. Throws what a decode of the whole file throws there, "JPEG エラー #%d" for a
// marker that does not belong. source must be the decompressor's, and is used up.
void JudgeRestOfScan(TJpegDecompressor& decompressor, TJpegFileSource& source);
