// The scans of a file of several scans, counted from its bytes before any of them is decoded,
// so that a file of too many scans is refused at once instead of after minutes of decoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "JpegErrors.h"

struct TScanWork {
    int scans = 0;            // scan headers found
    std::int64_t blocks = 0;  // the blocks of their components, added up
};

// The scans that follow the first one, from data: the bytes after the first scan's header,
// which info has read. Walks the markers as the library's marker reader finds them; a scan
// naming a component the frame lacks adds no blocks, as the library refuses it.
TScanWork LaterScansWork(const jpeg_decompress_struct& info, const std::uint8_t* data, std::size_t size);
