#include "BatchMemory.h"

#include <algorithm>

// Worked out without adding, so that sizes near the largest cannot wrap round to fit.
bool TBatchMemory::MayStart(std::size_t need) const
{
    if (filesCropping == 0)
        return true;
    if (cropping > cap)
        return false;
    const std::size_t roomBesideCropping = cap - cropping;
    return need <= roomBesideCropping - std::min(waiting, roomBesideCropping);
}

void TBatchMemory::Started(std::size_t need)
{
    ++filesCropping;
    cropping += need;
}

void TBatchMemory::Finished(std::size_t need, std::size_t encodedBytes)
{
    --filesCropping;
    cropping -= need;
    waiting += encodedBytes;
}

void TBatchMemory::Written(std::size_t encodedBytes) { waiting -= encodedBytes; }
