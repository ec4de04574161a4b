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

// The length of the front part of entry that matches candidate, letters compared without
// regard to case, or nothing when entry does not begin with candidate. The backend gives the
// comparison its system makes.
using TCaselessPrefix =
    std::function<std::optional<std::size_t>(std::string_view entry, std::string_view candidate)>;

// The comparison in the system's narrow encoding: ASCII letters without regard to case, every
// other character whole and exactly, so that a double-byte character whose second byte has a
// letter's code never matches another one.
std::optional<std::size_t> AsciiCaselessPrefix(std::string_view entry, std::string_view candidate,
                                               const TTextEncoding& encoding = NativeEncoding());

struct TCompletion {
    std::string text;       // the candidate followed by the rest of the entry
    std::size_t restStart;  // where the added rest begins; it is selected, up to the end
};

// The candidate is the text in front of the selection (the whole text when nothing is
// selected) followed by the typed character. When a list entry begins with it, the first such
// entry in list order completes it; otherwise nothing, and the character is typed as usual.
std::optional<TCompletion> CompleteFromList(const std::string& textBeforeSelection, const std::string& typed,
                                            const std::vector<std::string>& items,
                                            const TCaselessPrefix& caselessPrefix);
