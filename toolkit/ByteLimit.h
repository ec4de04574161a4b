// The length limit of edit fields and of a combo box's text part: it counts bytes of the
// Japanese ANSI code page (AnsiByteLength) and binds only what the user enters, by typing,
// pasting, dropping or an input method. Text set by the program shows whole.
#pragma once

#include <string>
#include <string_view>

#include "TextEncoding.h"

// The room an insertion has in a field limited to limitBytes (0: no limit) that holds
// textBytes, when replacedBytes of them (a selection) give way to it; -1 for no limit.
int RoomFor(int limitBytes, int textBytes, int replacedBytes);

// The front part of the insertion that goes in: whole characters of the encoding, none from the
// first line break on, and together no more than room bytes (a negative room: no limit).
std::string FittingInsertion(std::string_view insertion, int room,
                             const TTextEncoding& encoding = NativeEncoding());
