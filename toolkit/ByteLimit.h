// The length limit of edit fields and of a combo box's text part: it counts bytes of the
// system's ANSI code page (two for a double-byte character) and binds only what the user
// enters, by typing, pasting, dropping or an input method. Text set by the program shows whole.
#pragma once

#include <cstddef>
#include <vector>

// One character of an insertion, as the backend measures it.
struct TLimitedChar {
    int bytes = 1;           // in the ANSI code page: 1, or 2 for a double-byte character
    bool lineBreak = false;  // CR or LF: a single-line field takes nothing from there on
};

// The room an insertion has in a field limited to limitBytes (0: no limit) that holds
// textBytes, when replacedBytes of them (a selection) give way to it.
int RoomFor(int limitBytes, int textBytes, int replacedBytes);

// How many of the insertion's characters go in: whole characters only, none from the first
// line break on, and together no more than room bytes (a negative room: no limit).
std::size_t FittingCharacters(const std::vector<TLimitedChar>& insertion, int room);
