/*
 * Skips entropy-coded data in a scan up to the next byte that may start a marker. SkipEntropyData
 * refills the source through EnsureSourceBytes and searches each buffer with FindPossibleMarker
 * until a candidate 0xFF is found.
 */
#include "JpegDataSkip.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const JOCTET* FindPossibleMarker(const JOCTET* at, const JOCTET* end)
{
#if defined(__SSE2__)
    // Photo data holds a stuffed pair every hundred bytes or so; sixteen bytes at a time, only
    // a marker stops the search.
    const __m128i allOnes = _mm_set1_epi8(-1);
    const __m128i zero = _mm_setzero_si128();
    // Sixteen bytes are tested only while a seventeenth exists, because the second load reads one
    // byte ahead. The tail is left to the loop below.
    for (; end - at > 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        // Bit i is set when byte i is FF and byte i+1 is not 00. For FF 00 12 FF D0, only bit 3 is
        // set.
        const int found = _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(next, zero), _mm_cmpeq_epi8(bytes, allOnes)));
        if (found != 0)
            return at + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    while ((at = static_cast<const JOCTET*>(std::memchr(at, 0xFF, static_cast<std::size_t>(end - at)))) != nullptr &&
           at + 1 < end && at[1] == 0x00)
        at += 2;
    return at;
}

void EnsureSourceBytes(j_decompress_ptr info)
{
    if (info->src->bytes_in_buffer == 0)
        (*info->src->fill_input_buffer)(info);
}

void SkipEntropyData(j_decompress_ptr info)
{
    for (;;) {
        EnsureSourceBytes(info);
        jpeg_source_mgr& src = *info->src;
        const JOCTET* const end = src.next_input_byte + src.bytes_in_buffer;
        const JOCTET* const at = FindPossibleMarker(src.next_input_byte, end);
        if (at != nullptr) {
            src.bytes_in_buffer = static_cast<std::size_t>(end - at);
            src.next_input_byte = at;
            return;
        }
        src.next_input_byte = end;
        src.bytes_in_buffer = 0;
    }
}

