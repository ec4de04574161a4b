// How much memory one file's crop takes at most, so that a batch can run files side by side
// without passing a memory cap.
#pragma once

#include <cstddef>
#include <string>

#include "CropRect.h"

// The memory that decoding the file and cutting its crop with these texts may take at most,
// judged from the file's header: the coefficients a progressive or multi-scan file keeps, the
// whole picture where the full path decodes it, and the crop. A file whose header cannot be
// read gets the need of a small file; its decode reports the failure.
std::size_t CropMemoryNeed(const std::string& path, const TCropTexts& texts, bool paletteMode);
