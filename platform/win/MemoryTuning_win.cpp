#include "MemoryTuning.h"

// The process heap keeps freed blocks for the next allocation by itself; there is nothing to
// change.
void KeepFreedMemoryForReuse() {}
