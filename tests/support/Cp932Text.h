// A few characters in CP932 bytes, for the tests of the Windows forms of the rules.
#pragma once

#include <string>

namespace Cp932 {

const std::string kHyo = "\x95\x5C";     // 表: its second byte is "\"
const std::string kNou = "\x94\x5C";     // 能: the same
const std::string kA = "\x83\x41";       // ア: its second byte is "A"
const std::string kSo = "\x83\x5C";      // ソ: its second byte is "\"
const std::string kDi = "\x83\x61";      // ヂ: what a byte-wise lower case makes of ア
const std::string kSha = "\x8E\xCA";     // 写
const std::string kShin = "\x90\x5E";    // 真
const std::string kFullA = "\x82\x60";   // Ａ: full-width, its second byte is "`"
const std::string kHalfA = "\xB1";       // ｱ: half-width katakana, a single byte

}  // namespace Cp932
