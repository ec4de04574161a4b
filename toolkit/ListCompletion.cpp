#include "ListCompletion.h"

std::optional<TCompletion> CompleteFromList(const std::string& textBeforeSelection, const std::string& typed,
                                            const std::vector<std::string>& items,
                                            const TCaselessPrefix& caselessPrefix)
{
    const std::string candidate = textBeforeSelection + typed;
    for (const std::string& entry : items) {
        const std::optional<std::size_t> matched = caselessPrefix(entry, candidate);
        if (!matched)
            continue;
        // The typed letters keep their case; the entry gives only what follows them.
        return TCompletion{candidate + entry.substr(*matched), candidate.size()};
    }
    return std::nullopt;
}
