#include "LetterCase.h"

namespace {

// Moves every character from first..last by the given distance. Only the first byte of each
// character is looked at, and no multi-byte character begins with an ASCII letter.
std::string ShiftLetters(std::string_view text, const TTextEncoding& encoding, char first, char last,
                         int distance)
{
    std::string result(text);
    for (std::size_t pos = 0; pos < result.size(); pos += encoding.CharLength(result, pos)) {
        char& c = result[pos];
        if (c >= first && c <= last)
            c = static_cast<char>(c + distance);
    }
    return result;
}

}  // namespace

std::string UpperCaseAscii(std::string_view text, const TTextEncoding& encoding)
{
    return ShiftLetters(text, encoding, 'a', 'z', 'A' - 'a');
}

std::string LowerCaseAscii(std::string_view text, const TTextEncoding& encoding)
{
    return ShiftLetters(text, encoding, 'A', 'Z', 'a' - 'A');
}
