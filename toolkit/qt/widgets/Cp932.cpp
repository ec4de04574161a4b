/*
 * Measures text in code-page bytes and cuts it to a byte room. Each character, with a surrogate
 * pair counted once, gets its byte size and a line-break mark, and FittingCharacters decides how
 * many whole characters fit.
 */
#include "Cp932.h"

#include <vector>

#include "ByteLimit.h"

namespace {

bool IsSingleByte(char32_t code)
{
    return code <= 0x7F || (code >= 0xFF61 && code <= 0xFF9F);
}

// Length in QChars of the character at index: two for a surrogate pair, else one.
qsizetype CharacterLength(const QString& text, qsizetype index)
{
    // A lone surrogate counts as one QChar, and so as two bytes.
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return 2;
    return 1;
}

int CharacterBytes(const QString& text, qsizetype index, qsizetype length)
{
    return length == 1 && IsSingleByte(text.at(index).unicode()) ? 1 : 2;
}

} // namespace

int Cp932ByteLength(const QString& text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        bytes += CharacterBytes(text, i, length);
        i += length;
    }
    return bytes;
}

QString Cp932FittingPart(const QString& text, int room)
{
    std::vector<TLimitedChar> characters;
    std::vector<qsizetype> ends;  // where each character ends in the text
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        const bool lineBreak = text.at(i) == u'\r' || text.at(i) == u'\n';
        characters.push_back({CharacterBytes(text, i, length), lineBreak});
        i += length;
        ends.push_back(i);
    }
    const std::size_t count = FittingCharacters(characters, room);
    // ends maps a character count back to a QChar index. For "a" followed by a surrogate pair,
    // ends is 1, 3, so a count of 2 keeps all three QChars.
    return text.left(count == 0 ? 0 : ends[count - 1]);
}
