#include "CommandLine.h"

#include <utility>

namespace {

constexpr char kQuote = '"';

bool IsSeparating(char c) { return static_cast<unsigned char>(c) <= 32; }

std::size_t SkipSeparators(std::string_view line, std::size_t pos)
{
    while (pos < line.size() && IsSeparating(line[pos]))
        ++pos;
    return pos;
}

// Reads the item that starts at pos into item and returns the position after it. A quote or a
// separator is always a character of its own, never the first byte of a longer one.
std::size_t ReadItem(std::string_view line, std::size_t pos, const TTextEncoding& encoding, std::string& item)
{
    bool quoted = false;
    while (pos < line.size()) {
        const char c = line[pos];
        const std::size_t length = encoding.CharLength(line, pos);
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && IsSeparating(c))
            break;
        else
            item.append(line, pos, length);
        pos += length;
    }
    return pos;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine, const TTextEncoding& encoding)
{
    const std::string_view line = commandLine.substr(0, commandLine.find('\0'));
    std::vector<std::string> items;
    for (std::size_t pos = SkipSeparators(line, 0); pos < line.size(); pos = SkipSeparators(line, pos)) {
        std::string item;
        pos = ReadItem(line, pos, encoding, item);
        // What reads as nothing was only quotes: pairs of them where an item would begin, or a
        // lone one at the end of the line. Neither is an item.
        if (!item.empty())
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> CommandLineArguments(std::string_view commandLine, const TTextEncoding& encoding)
{
    std::vector<std::string> items = SplitCommandLine(commandLine, encoding);
    if (!items.empty())
        items.erase(items.begin());
    return items;
}
