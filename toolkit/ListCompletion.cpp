#include "ListCompletion.h"

#include "LetterCase.h"

std::optional<TCompletion> CompleteFromList(std::string_view front, std::string_view typed,
                                            const std::vector<std::string>& items,
                                            const TTextEncoding& encoding)
{
    const std::string candidate = std::string(front) + std::string(typed);
    const std::string wanted = UpperCaseAscii(candidate, encoding);
    for (const std::string& entry : items) {
        if (entry.size() < candidate.size() ||
            UpperCaseAscii(entry.substr(0, candidate.size()), encoding) != wanted)
            continue;
        return TCompletion{candidate + entry.substr(candidate.size()), candidate.size()};
    }
    return std::nullopt;
}
