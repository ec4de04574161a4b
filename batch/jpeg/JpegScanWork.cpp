#include "JpegScanWork.h"

#include <algorithm>
#include <cstring>

namespace {

bool StandsAlone(int code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD9); }

class TMarkerWalk {
public:
    TMarkerWalk(const std::uint8_t* data, std::size_t size) : at(data), end(data + size) {}

    // The next marker's code, passing over data, fill bytes and stuffed FF 00 pairs; 0 at the
    // end of the data.
    int NextMarker()
    {
        for (;;) {
            const void* found = std::memchr(at, 0xFF, static_cast<std::size_t>(end - at));
            if (found == nullptr)
                return 0;
            at = static_cast<const std::uint8_t*>(found);
            while (at < end && *at == 0xFF)
                ++at;
            if (at == end)
                return 0;
            const int code = *at++;
            if (code != 0)
                return code;
        }
    }

    // The length field of the segment after a marker, as far as the data holds that segment:
    // a length that runs past the end gives what is left, and 0 when the field itself is cut.
    std::size_t SegmentLength() const
    {
        const auto left = static_cast<std::size_t>(end - at);
        return left < 2 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(at[0] << 8 | at[1]), left);
    }
    const std::uint8_t* Here() const { return at; }
    void Skip(std::size_t count) { at += count < static_cast<std::size_t>(end - at) ? count : end - at; }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

std::int64_t ComponentBlocks(const jpeg_decompress_struct& info, int id)
{
    for (int i = 0; i < info.num_components; ++i)
        if (info.comp_info[i].component_id == id)
            return static_cast<std::int64_t>(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    return 0;
}

// The blocks of the components a scan header names; its length field at segment.
std::int64_t ScanHeaderBlocks(const jpeg_decompress_struct& info, const std::uint8_t* segment, std::size_t length)
{
    if (length < 3)
        return 0;
    const std::size_t count = segment[2];
    std::int64_t blocks = 0;
    for (std::size_t i = 0; i < count && 3 + 2 * i < length; ++i)
        blocks += ComponentBlocks(info, segment[3 + 2 * i]);
    return blocks;
}

}  // namespace

TScanWork LaterScansWork(const jpeg_decompress_struct& info, const std::uint8_t* data, std::size_t size)
{
    TScanWork work;
    TMarkerWalk walk(data, size);
    for (int code = walk.NextMarker(); code != 0 && code != 0xD9; code = walk.NextMarker()) {
        if (StandsAlone(code))
            continue;
        const std::size_t length = walk.SegmentLength();
        if (code == 0xDA) {
            ++work.scans;
            work.blocks += ScanHeaderBlocks(info, walk.Here(), length);
        }
        walk.Skip(length);
    }
    return work;
}
