#include "ByteLimit.h"

int RoomFor(int limitBytes, int textBytes, int replacedBytes)
{
    if (limitBytes <= 0)
        return -1;
    const int room = limitBytes - textBytes + replacedBytes;
    return room > 0 ? room : 0;
}

std::size_t FittingCharacters(const std::vector<TLimitedChar>& insertion, int room)
{
    int used = 0;
    std::size_t count = 0;
    for (const TLimitedChar& c : insertion) {
        if (c.lineBreak)
            break;
        used += c.bytes;
        if (room >= 0 && used > room)
            break;
        ++count;
    }
    return count;
}
