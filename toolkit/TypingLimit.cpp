/*
 * Finds what one edit inserted: the front of after that matches before stays, the bytes from there
 * to the caret are the insertion, and the rest is the untouched tail. The insertion is cut to the
 * room the byte limit leaves, and the text is rebuilt around it.
 */
#include "TypingLimit.h"

#include "ByteLength.h"
#include "ByteLimit.h"

namespace {

// The length of the front part, in whole characters of after, that both texts share.
std::size_t SharedFront(std::string_view before, std::string_view after, std::size_t end,
                        const TTextEncoding& encoding)
{
    std::size_t pos = 0;
    while (pos < end) {
        const std::size_t length = encoding.CharLength(after, pos);
        // A character that runs past the caret, or that differs from before at the same offset,
        // ends the shared front.
        if (pos + length > end || after.substr(pos, length) != before.substr(pos, length))
            break;
        pos += length;
    }
    return pos;
}

int Bytes(std::string_view text, const TTextEncoding& encoding)
{
    return static_cast<int>(AnsiByteLength(text, encoding));
}

}  // namespace

std::optional<TTypedText> LimitTypedText(std::string_view before, std::string_view after,
                                         std::size_t caret, std::size_t maxBytes,
                                         const TTextEncoding& encoding)
{
    if (caret > after.size())
        return TTypedText{std::string(before), before.size()};
    const std::size_t front = SharedFront(before, after, caret, encoding);
    const std::string_view head = after.substr(0, front);
    const std::string_view inserted = after.substr(front, caret - front);
    const std::string_view tail = after.substr(caret);
    if (inserted.empty())
        return std::nullopt;
    const int beforeBytes = Bytes(before, encoding);
    // This is what the change replaced. With single-byte characters, before abcd and after abXYd
    // with the caret at 4 give head ab, inserted XY and tail d, so 4-2-1=1 byte, for c.
    const int replacedBytes = beforeBytes - Bytes(head, encoding) - Bytes(tail, encoding);
    const int room = RoomFor(static_cast<int>(maxBytes), beforeBytes, replacedBytes);
    const std::string fits = FittingInsertion(inserted, room, encoding);
    if (fits.size() == inserted.size())
        return std::nullopt;
    if (fits.empty())
        return TTypedText{std::string(before), front};
    return TTypedText{std::string(head) + fits + std::string(tail), head.size() + fits.size()};
}
