#include "ListCompletion.h"

#include "LetterCase.h"

std::optional<std::size_t> AsciiCaselessPrefix(std::string_view entry, std::string_view candidate,
                                               const TTextEncoding& encoding)
{
    // Only single-byte letters change case, so a match has the candidate's length in the entry,
    // provided no character of the entry is cut there.
    std::size_t end = 0;
    while (end < candidate.size() && end < entry.size())
        end += encoding.CharLength(entry, end);
    if (end != candidate.size())
        return std::nullopt;
    if (LowerCaseAscii(entry.substr(0, end), encoding) != LowerCaseAscii(candidate, encoding))
        return std::nullopt;
    return end;
}

std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TTextEncoding& encoding)
{
    return CompleteFromList(front, typed, items, [&encoding](std::string_view entry, std::string_view candidate) {
        return AsciiCaselessPrefix(entry, candidate, encoding);
    });
}

std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TCaselessPrefix& caselessPrefix)
{
    const std::string candidate = std::string(front) + std::string(typed);
    for (const std::string& entry : items) {
        const std::optional<std::size_t> matched = caselessPrefix(entry, candidate);
        if (!matched)
            continue;
        // The typed letters keep their case; the entry gives only what follows them.
        return TCompletion{candidate + entry.substr(*matched), candidate.size()};
    }
    return std::nullopt;
}
