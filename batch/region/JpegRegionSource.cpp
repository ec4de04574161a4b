#include "JpegRegionSource.h"

#include <cstring>
#include <utility>

#include <jerror.h>

namespace {

// Large enough that a 24-megapixel photo takes a few dozen reads, small enough to stay in
// the cache.
constexpr std::size_t kBufferSize = 128 * 1024;

// What the library reads when the data ends early: an end-of-image marker, as its own file
// sources insert.
const JOCTET kFakeEndOfImage[] = {0xFF, JPEG_EOI};

}  // namespace

TJpegFileSource::TJpegFileSource(const std::string& path) : file(path), buffer(kBufferSize)
{
    pub.init_source = Start;
    pub.fill_input_buffer = Fill;
    pub.skip_input_data = Skip;
    pub.resync_to_restart = jpeg_resync_to_restart;
    pub.term_source = Terminate;
}

void TJpegFileSource::AttachTo(jpeg_decompress_struct& info)
{
    info.src = &pub;
    pub.next_input_byte = nullptr;
    pub.bytes_in_buffer = 0;
    startOfFile = true;
}

void TJpegFileSource::ContinueAfter(jpeg_decompress_struct& info, std::vector<std::uint8_t> leadBytes)
{
    restNext = pub.next_input_byte;
    restSize = pub.bytes_in_buffer;
    lead = std::move(leadBytes);
    info.src = &pub;
    pub.next_input_byte = lead.data();
    pub.bytes_in_buffer = lead.size();
    startOfFile = false;
}

std::size_t TJpegFileSource::ReadPiece(std::uint8_t* target)
{
    const std::optional<std::size_t> got = file.ReadSome(target, kBufferSize);
    if (!got)
        readFailed = true;
    return got.value_or(0);
}

void TJpegFileSource::ReadToEnd()
{
    filter = nullptr;  // what is left is only counted
    pub.bytes_in_buffer = 0;
    restSize = 0;
    while (ReadPiece(buffer.data()) > 0) {
    }
}

const std::vector<std::uint8_t>& TJpegFileSource::HoldRestInMemory()
{
    held.reserve(static_cast<std::size_t>(pub.bytes_in_buffer + file.Unread()));
    held.assign(pub.next_input_byte, pub.next_input_byte + pub.bytes_in_buffer);
    for (std::size_t got = ReadPiece(buffer.data()); got > 0; got = ReadPiece(buffer.data()))
        held.insert(held.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    pub.next_input_byte = held.data();
    pub.bytes_in_buffer = held.size();
    return held;
}

void TJpegFileSource::FilterFromHere(TJpegByteFilter& newFilter)
{
    const std::size_t unread = pub.bytes_in_buffer;
    unfiltered.resize(kBufferSize);
    if (unread > 0)
        std::memcpy(unfiltered.data(), pub.next_input_byte, unread);
    unfilteredStart = 0;
    unfilteredEnd = unread;
    filter = &newFilter;
    pub.bytes_in_buffer = 0;  // the library asks for more, and gets them filtered
}

TJpegFileSource& TJpegFileSource::Of(j_decompress_ptr info)
{
    return *reinterpret_cast<TJpegFileSource*>(info->src);
}

void TJpegFileSource::Start(j_decompress_ptr) {}

// The count of bytes now in the buffer for the library; 0 at the end of the file and after a
// failed read. Reads on while a filter leaves out everything it was given.
std::size_t TJpegFileSource::ReadNext()
{
    for (;;) {
        if (!filter || unfilteredStart == unfilteredEnd) {
            const std::size_t got = ReadPiece(filter ? unfiltered.data() : buffer.data());
            if (!filter || got == 0)
                return got;
            unfilteredStart = 0;
            unfilteredEnd = got;
        }
        const TJpegByteFilter::TStep step = filter->Filter(unfiltered.data() + unfilteredStart,
                                                           unfilteredEnd - unfilteredStart, buffer.data(),
                                                           buffer.size());
        unfilteredStart += step.taken;
        if (step.written > 0)
            return step.written;
    }
}

// Called by the library, which must never see an exception: failures go through its own error
// exit or, for a failed read, look like the end of the data.
boolean TJpegFileSource::Fill(j_decompress_ptr info)
{
    TJpegFileSource& source = Of(info);
    if (source.restSize > 0) {
        source.pub.next_input_byte = source.restNext;
        source.pub.bytes_in_buffer = source.restSize;
        source.restSize = 0;
        return TRUE;
    }
    const std::size_t got = source.ReadNext();
    if (got > 0) {
        source.pub.next_input_byte = source.buffer.data();
        source.pub.bytes_in_buffer = got;
        source.startOfFile = false;
        return TRUE;
    }
    if (source.startOfFile && !source.readFailed)
        ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source.pub.next_input_byte = kFakeEndOfImage;
    source.pub.bytes_in_buffer = sizeof kFakeEndOfImage;
    return TRUE;
}

void TJpegFileSource::Skip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    TJpegFileSource& source = Of(info);
    while (count > static_cast<long>(source.pub.bytes_in_buffer)) {
        count -= static_cast<long>(source.pub.bytes_in_buffer);
        Fill(info);  // never suspends: at the end it hands over the fake end-of-image
    }
    source.pub.next_input_byte += count;
    source.pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TJpegFileSource::Terminate(j_decompress_ptr) {}

void ReadJpegHeader(void* headerRead)
{
    auto* step = static_cast<TJpegHeaderRead*>(headerRead);
    step->source->AttachTo(*step->info);
    jpeg_read_header(step->info, TRUE);
}
