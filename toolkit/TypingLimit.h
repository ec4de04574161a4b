// The edit fields' length limit on typing, for a toolkit whose own limit counts characters:
// a change that makes the text longer than the limit in bytes of the Japanese ANSI code page
// keeps only as much of what was typed or pasted as fits, in whole characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "TextEncoding.h"

struct TTypedText {
    std::string text;
    std::size_t caret = 0;  // a byte offset into text, just after what was kept of the input
};

// before: the text before the change; after: the text with the change made, caret just after
// the inserted text. Nothing when the change may stand: it fits the limit, or it makes the text
// no longer than it was (deleting, or replacing a long text set by the program). Otherwise the
// text to show instead: the inserted text cut to the room left, or the text before the change
// when not one character of it fits (the caret then where the input began).
std::optional<TTypedText> LimitTypedText(std::string_view before, std::string_view after,
                                         std::size_t caret, std::size_t maxBytes,
                                         const TTextEncoding& encoding = NativeEncoding());
