// What a file handle does alike on every system, over the system's own reads.
#include "FileHandle.h"

void TFileHandle::Adopt(std::intptr_t nativeHandle)
{
    Close();
    handle = nativeHandle;
}

bool TFileHandle::ReadFully(void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    for (std::size_t done = 0; done < size;) {
        const std::optional<std::size_t> got = ReadSome(bytes + done, size - done);
        if (!got || *got == 0)
            return false;
        done += *got;
    }
    return true;
}
