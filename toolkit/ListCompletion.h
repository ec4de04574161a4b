// List completion in a combo box's text part: a typed character completes the text to the
// first list entry that begins with it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

struct TCompletion {
    std::string text;                // the candidate followed by the rest of the entry
    std::size_t selectionStart = 0;  // the added rest is selected, up to the end of text
};

// The length of the front part of entry that matches candidate, letters compared without
// regard to case, or nothing when entry does not begin with candidate.
using TCaselessPrefix =
    std::function<std::optional<std::size_t>(std::string_view entry, std::string_view candidate)>;

// The comparison in the system's narrow encoding: ASCII letters without regard to case, every
// other character whole and exactly, so that a double-byte character whose second byte has a
// letter's code never matches another one.
std::optional<std::size_t> AsciiCaselessPrefix(std::string_view entry, std::string_view candidate,
                                               const TTextEncoding& encoding = NativeEncoding());

// front: the text in front of the selection (the whole text when nothing is selected); typed:
// the one character typed, whole. The candidate is front followed by typed. When a list entry
// begins with it, the first such entry in list order completes it: the text becomes the
// candidate, in the letters typed, followed by the rest of that entry. Otherwise nothing, and
// the character is typed as usual. Entries are compared by AsciiCaselessPrefix in the encoding,
// or by the comparison a backend gives.
std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TTextEncoding& encoding = NativeEncoding());
std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TCaselessPrefix& caselessPrefix);
