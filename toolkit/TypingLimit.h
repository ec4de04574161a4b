// The edit fields' byte limit for a toolkit that learns of typing, pasting and input-method
// text only after its control has taken it in (the Win32 edit control, whose own limit counts
// characters): the change is looked at afterwards, and what went in is cut back to what the
// shared byte-limit rule lets in, in whole characters.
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
// the inserted text. Nothing when the change may stand: it inserted nothing (deleting is always
// possible) or all it inserted fits the room the limit leaves beside the rest of the text.
// Otherwise the text to show instead: the inserted text cut to that room, or the text before the
// change when not one character of it fits (the caret then where the input began).
std::optional<TTypedText> LimitTypedText(std::string_view before, std::string_view after,
                                         std::size_t caret, std::size_t maxBytes,
                                         const TTextEncoding& encoding = NativeEncoding());
