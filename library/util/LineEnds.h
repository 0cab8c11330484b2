// Finding the end of a line in text whose lines end in LF, CR LF or CR alone
// (files from any platform, also mixed in one file).
#pragma once

#include <cstddef>

#if defined(__SSE2__) && !defined(QUARVEL_SCALAR_LINE_ENDS)
#define QUARVEL_VECTOR_LINE_ENDS 1
#include <emmintrin.h>
#endif

namespace line_ends {

inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The first CR or LF in [begin, end), byte by byte; end when there is none.
inline const char* FindScalar(const char* begin, const char* end)
{
    while (begin != end && !IsLineEnd(*begin)) {
        ++begin;
    }
    return begin;
}

// The first CR or LF in [begin, end); end when there is none. Sixteen bytes
// at a time where the processor has vector instructions: lines of real files
// are tens of bytes long, so the scan must not cost more than memchr's.
inline const char* Find(const char* begin, const char* end)
{
#ifdef QUARVEL_VECTOR_LINE_ENDS
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    while (end - begin >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, lineFeed), _mm_cmpeq_epi8(block, carriageReturn))));
        if (found != 0) {
            return begin + __builtin_ctz(found);
        }
        begin += 16;
    }
#endif
    return FindScalar(begin, end);
}

// The length of the line end at p (a CR or LF found by Find): 2 for CR LF,
// else 1. p + 1 must be readable or equal to end.
inline size_t Length(const char* p, const char* end)
{
    return *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
}

} // namespace line_ends
