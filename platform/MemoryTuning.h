// How the process's allocator treats the large blocks that decoding one file after another
// takes and gives back.
#pragma once

#include <cstdint>

// Keeps large freed blocks in the process for the next file instead of handing them back to
// the system, so the next file's buffers need no fresh pages. Peak memory stays that of the
// largest file. Safe to call any number of times; only the first call acts.
void KeepFreedMemoryForReuse();

// The memory the system can still give the process without taking it from others (its
// estimate of available memory), in bytes; 0 when the system does not tell. A block larger
// than this would be promised by the system and then cost the process its life when used.
std::uint64_t AvailableMemory();
