/*
 * Measures text a whole character at a time, each by its ANSI length.
 */
#include "ByteLength.h"

std::size_t AnsiByteLength(std::string_view text, const TTextEncoding& encoding)
{
    std::size_t bytes = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = encoding.CharLength(text, pos);
        bytes += encoding.AnsiLength(text.substr(pos, length));
        pos += length;
    }
    return bytes;
}

std::string AnsiPrefix(std::string_view text, std::size_t maxBytes, const TTextEncoding& encoding)
{
    std::size_t bytes = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = encoding.CharLength(text, end);
        bytes += encoding.AnsiLength(text.substr(end, length));
        // A character that would pass the limit is dropped whole: a limit of 3 with two
        // double-byte characters keeps only the first.
        if (bytes > maxBytes)
            break;
        end += length;
    }
    return std::string(text.substr(0, end));
}
