// Letter case as velmora changes it: only the ASCII letters, each a character of its own. No
// other character changes, whatever its code, and a multi-byte character never does, even where
// one of its bytes has a letter's code (the CP932 trail byte of ア is "A").
#pragma once

#include <string>
#include <string_view>

#include "TextEncoding.h"

std::string UpperCaseAscii(std::string_view text, const TTextEncoding& encoding = NativeEncoding());
std::string LowerCaseAscii(std::string_view text, const TTextEncoding& encoding = NativeEncoding());
