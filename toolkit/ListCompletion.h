// The combo boxes' list completion: typing a character completes the text from the list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

struct TCompletion {
    std::string text;
    std::size_t selectionStart = 0;  // the added rest is selected, up to the end of text
};

// front: the text in front of the selection (the whole text when nothing is selected); typed:
// the one character typed, whole. The first list entry that begins with front + typed, ASCII
// letters compared without regard to case and other characters (double-byte ones whole) as they
// are, completes it: the text becomes front + typed and the
// rest of that entry. Nothing when no entry begins so; the character is then typed as usual.
std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TTextEncoding& encoding = NativeEncoding());
