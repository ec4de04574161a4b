/*
 * Checks CharLength, the byte length of the character that starts at a given byte position, for
 * UTF-8 and CP932.
 */
#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp932Text.h"

namespace {

struct TCharCase {
    const char* name;
    std::string text;
    std::size_t pos;
    std::size_t length;
};

void ExpectCharLengths(const TTextEncoding& encoding, const std::vector<TCharCase>& cases)
{
    for (const TCharCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoding.CharLength(c.text, c.pos), c.length);
    }
}

}  // namespace

TEST(TextEncoding, Utf8SequencesAreTakenWhole)
{
    // A UTF-8 length follows the lead byte and holds only when the bytes after it continue the
    // sequence.
    ExpectCharLengths(Utf8Encoding(), {
        {"ascii", "a/", 0, 1},
        {"two bytes", u8"é", 0, 2},
        {"three bytes", u8"写", 0, 3},
        {"four bytes", "\xF0\x9F\x93\xB7", 0, 4},
        {"second character", u8"a写", 1, 3},
        // A broken sequence is one character per byte, so nothing is lost or skipped.
        {"lead byte before a slash", "\xE5/", 0, 1},
        {"cut short by the end", "\xE5\x86", 0, 1},
        {"stray continuation byte", "\x86/", 0, 1},
        {"invalid lead byte", "\xFF\x80", 0, 1},
    });
}

TEST(TextEncoding, Cp932DoubleByteCharactersAreTakenWhole)
{
    using namespace Cp932;
    // A CP932 lead byte joins the next byte only when that byte can be a trail byte. Before the
    // end of the text, a control character, a quote, delete or 0xFD, it stands alone. Half-width
    // katakana and 0xA0 are not lead bytes, so each is one byte.
    ExpectCharLengths(Cp932Encoding(), {
        {"ascii", "a\\", 0, 1},
        {"trail byte is a backslash", kHyo + "\\", 0, 2},
        {"trail byte is a letter", kA, 0, 2},
        {"lead byte from the upper range", "\xE0\x40", 0, 2},
        {"highest lead and trail byte", "\xFC\xFC", 0, 2},
        {"second character", "a" + kSo, 1, 2},
        {"half-width katakana", kHalfA + "\\", 0, 1},
        {"byte between the lead ranges", "\xA0\x5C", 0, 1},
        {"lead byte at the end", "a\x81", 1, 1},
        {"lead byte before a control character", "\x81\x1F", 0, 1},
        {"lead byte before a quote", "\x81\"", 0, 1},
        {"lead byte before delete", "\x81\x7F", 0, 1},
        {"lead byte before 0xFD", "\x81\xFD", 0, 1},
    });
}
