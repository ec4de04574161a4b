// How a command line given as one text splits into items: the way the program finds its
// arguments where the system hands it the command line whole.
//
// Double quotes group: a quoted stretch runs to the next double quote (or the end of the line)
// and keeps its spaces and tabs; quoted and unquoted stretches that touch form one item, and the
// quotes are not part of it. There is no escape character, so "\" is ordinary and no item holds
// a double quote. Characters with codes 1 to 32 outside quotes separate items. A pair of double
// quotes where an item would begin gives no item, and neither does a lone double quote at the end
// of the line. Characters are taken whole, so no byte inside one counts as a quote or a space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

// Every item, in order. The first is the program's name as it was typed. The text ends at its
// first zero byte, as the system's command line does.
std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          const TTextEncoding& encoding = NativeEncoding());

// The items after the first: the arguments the program was started with.
std::vector<std::string> CommandLineArguments(std::string_view commandLine,
                                              const TTextEncoding& encoding = NativeEncoding());
