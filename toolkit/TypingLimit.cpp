#include "TypingLimit.h"

#include "ByteLength.h"

namespace {

// The length of the front part, in whole characters of after, that both texts share.
std::size_t SharedFront(std::string_view before, std::string_view after, std::size_t end,
                        const TTextEncoding& encoding)
{
    std::size_t pos = 0;
    while (pos < end) {
        const std::size_t length = encoding.CharLength(after, pos);
        if (pos + length > end || after.substr(pos, length) != before.substr(pos, length))
            break;
        pos += length;
    }
    return pos;
}

}  // namespace

std::optional<TTypedText> LimitTypedText(std::string_view before, std::string_view after,
                                         std::size_t caret, std::size_t maxBytes,
                                         const TTextEncoding& encoding)
{
    const std::size_t afterBytes = AnsiByteLength(after, encoding);
    if (afterBytes <= maxBytes || afterBytes <= AnsiByteLength(before, encoding))
        return std::nullopt;
    if (caret > after.size())
        return TTypedText{std::string(before), before.size()};
    const std::size_t front = SharedFront(before, after, caret, encoding);
    const TTypedText unchanged{std::string(before), front};
    const std::string_view head = after.substr(0, front);
    const std::string_view inserted = after.substr(front, caret - front);
    const std::string_view tail = after.substr(caret);
    const std::size_t kept = AnsiByteLength(head, encoding) + AnsiByteLength(tail, encoding);
    const std::string fits = kept < maxBytes ? AnsiPrefix(inserted, maxBytes - kept, encoding) : "";
    if (fits.empty())
        return unchanged;
    return TTypedText{std::string(head) + fits + std::string(tail), head.size() + fits.size()};
}
