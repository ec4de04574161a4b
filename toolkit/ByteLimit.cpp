#include "ByteLimit.h"

#include "ByteLength.h"

int RoomFor(int limitBytes, int textBytes, int replacedBytes)
{
    if (limitBytes <= 0)
        return -1;
    const int room = limitBytes - textBytes + replacedBytes;
    return room > 0 ? room : 0;
}

std::string FittingInsertion(std::string_view insertion, int room, const TTextEncoding& encoding)
{
    // A line break is a single byte in every encoding, never part of another character.
    const std::string_view line = insertion.substr(0, insertion.find_first_of("\r\n"));
    if (room < 0)
        return std::string(line);
    return AnsiPrefix(line, static_cast<std::size_t>(room), encoding);
}
