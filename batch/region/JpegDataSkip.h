// Passing over entropy-coded data without decoding it, as the library's marker reader does.
#pragma once

#include "JpegErrors.h"

// The first 0xFF in [at, end) that is not followed by 0x00 within the range, or the last byte
// when that is an 0xFF; nullptr when there is none. Such an 0xFF may start a marker; the others
// are stuffed data bytes.
const JOCTET* FindPossibleMarker(const JOCTET* at, const JOCTET* end);

// Makes the decompressor's source hold at least one byte. The library's data sources never
// suspend here: at the end they hand over a fake end of image.
void EnsureSourceBytes(j_decompress_ptr info);

// Passes over data bytes and stuffed FF 00 pairs, a buffer at a time, up to the next 0xFF that
// may start a marker; the source's next byte is then that 0xFF.
void SkipEntropyData(j_decompress_ptr info);
