// The encoding of velmora's text.
//
// Every std::string in the program (paths, field texts, messages, the command line) holds text
// in the system's narrow encoding: UTF-8 on Linux, the ANSI code page on Windows, which is
// Shift-JIS (CP932) on the systems velmora is made for. A rule that walks a text steps by whole
// characters of that encoding, so a byte inside a multi-byte character never counts as a
// separator, a dot, a quote or a letter.
#pragma once

#include <cstddef>
#include <string_view>

class TTextEncoding {
public:
    virtual ~TTextEncoding() = default;
    // The number of bytes of the character that starts at text[pos]: at least 1 and never past
    // the end of the text. A broken or cut-off sequence counts one byte at a time.
    virtual std::size_t CharLength(std::string_view text, std::size_t pos) const = 0;
    // The bytes that the character, as CharLength delimits it, takes in the Japanese ANSI code
    // page: the unit of the edit fields' length limits.
    virtual std::size_t AnsiLength(std::string_view character) const = 0;
};

// UTF-8: a lead byte announces a sequence of two to four bytes.
const TTextEncoding& Utf8Encoding();
// CP932: a lead byte 0x81-0x9F or 0xE0-0xFC and a trail byte 0x40-0x7E or 0x80-0xFC form one
// character; the trail byte may be "\" or a letter. Every other byte, including the half-width
// katakana 0xA1-0xDF, is a character of its own.
const TTextEncoding& Cp932Encoding();
// The encoding of the system the program runs on.
const TTextEncoding& NativeEncoding();
