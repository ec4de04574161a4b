/*
 * Implements the two TTextEncoding variants, UTF-8 and CP932, each held as a single function-local
 * instance, and picks the native one when compiling. Path and field rules ask an encoding for the
 * byte length of the character at a position, and for the CP932 width of a character that
 * CharLength has already cut out.
 */
#include "TextEncoding.h"

namespace {

unsigned char ByteAt(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

class TUtf8Encoding final : public TTextEncoding {
public:
    std::size_t CharLength(std::string_view text, std::size_t pos) const override
    {
        // Read the length from the lead byte, then fall back to one byte if the sequence would run
        // past the end or a later byte is not a continuation byte (top bits 10). Example:
        // "\xE3\x81" at pos 0 gives length 3, and 0 + 3 > 2, so the result is 1.
        const std::size_t length = SequenceLength(ByteAt(text, pos));
        if (pos + length > text.size())
            return 1;
        for (std::size_t i = 1; i < length; ++i)
            if ((ByteAt(text, pos + i) & 0xC0) != 0x80)
                return 1;
        return length;
    }

    // ASCII and the half-width katakana U+FF61-U+FF9F take one byte in CP932, every other
    // character two. A stray byte stays the one byte it is.
    std::size_t AnsiLength(std::string_view character) const override
    {
        if (character.size() <= 1)
            return 1;
        return IsHalfWidthKatakana(character) ? 1 : 2;
    }

private:
    static std::size_t SequenceLength(unsigned char lead)
    {
        // Continuation bytes, C0, C1 and F8-FF never start a sequence here, so they fall through
        // to 1.
        if (lead >= 0xF0 && lead <= 0xF7)
            return 4;
        if (lead >= 0xE0 && lead <= 0xEF)
            return 3;
        if (lead >= 0xC2 && lead <= 0xDF)
            return 2;
        return 1;
    }

    // U+FF61-U+FF9F are EF BD A1-BF and EF BE 80-9F.
    static bool IsHalfWidthKatakana(std::string_view character)
    {
        if (character.size() != 3 || ByteAt(character, 0) != 0xEF)
            return false;
        const unsigned char second = ByteAt(character, 1);
        const unsigned char third = ByteAt(character, 2);
        return (second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F);
    }
};

class TCp932Encoding final : public TTextEncoding {
public:
    std::size_t CharLength(std::string_view text, std::size_t pos) const override
    {
        // A lead byte that is the text's last byte, or that is followed by a byte outside the
        // trail ranges, counts as one character of its own.
        if (!IsLeadByte(ByteAt(text, pos)) || pos + 1 >= text.size())
            return 1;
        return IsTrailByte(ByteAt(text, pos + 1)) ? 2 : 1;
    }

    // CP932 text is already measured in the unit the field limits use, so its byte count is the
    // answer.
    std::size_t AnsiLength(std::string_view character) const override { return character.size(); }

private:
    static bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
    static bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
};

}  // namespace

const TTextEncoding& Utf8Encoding()
{
    // Built once, on first call; the returned reference stays valid until the program ends.
    static const TUtf8Encoding encoding;
    return encoding;
}

const TTextEncoding& Cp932Encoding()
{
    static const TCp932Encoding encoding;
    return encoding;
}

#ifdef _WIN32
const TTextEncoding& NativeEncoding() { return Cp932Encoding(); }
#else
const TTextEncoding& NativeEncoding() { return Utf8Encoding(); }
#endif
