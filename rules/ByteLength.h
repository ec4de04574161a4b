// Text lengths in bytes of the Japanese ANSI code page, the unit of the edit fields' limits:
// four single-byte characters, or two double-byte ones, fill a limit of four.
//
// On Windows that is the length of the text itself. On Linux, whose text is UTF-8, it is what
// the same characters take in CP932: one byte for ASCII and the half-width katakana, two for
// every other character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextEncoding.h"

std::size_t AnsiByteLength(std::string_view text, const TTextEncoding& encoding = NativeEncoding());

// The longest front part of the text, in whole characters, whose length is at most maxBytes.
std::string AnsiPrefix(std::string_view text, std::size_t maxBytes,
                       const TTextEncoding& encoding = NativeEncoding());
