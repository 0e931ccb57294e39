// The blend, once as plain code and once per vector width. The vector kinds use no branch per
// pixel: with exact division by 255 a clear texel (alpha 0) gives back the pixel and an opaque one
// gives the texel, the very bytes the scalar shortcuts give; likewise a white tint and full opacity.

#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define BRIGHTMOOR_X86_VECTORS 1
#endif

namespace engine::render {
namespace {

// x / 255 for any product of two bytes, without a division: left to itself the compiler can
// swap the constant for a register known to hold 255 and divide six times a pixel.
inline uint32_t byDivide255(uint32_t x)
{
    return (x * 0x8081u) >> 23;
}

// One texel over one picture pixel (ARGB8888). RGBA32 words keep red in the low byte, ARGB8888
// words in the third; alpha is on top in both.
template <bool RED_LOW, bool TINT> inline void blendPixel(uint32_t s, uint32_t& target, Color4B color)
{
    uint32_t sa = s >> 24;
    if (color.a != 255)
        sa = byDivide255(sa * color.a);
    if (sa == 0)
        return;
    uint32_t sr = RED_LOW ? (s & 0xff) : ((s >> 16) & 0xff);
    uint32_t sg = (s >> 8) & 0xff;
    uint32_t sb = RED_LOW ? ((s >> 16) & 0xff) : (s & 0xff);
    if (TINT) {
        sr = byDivide255(sr * color.r);
        sg = byDivide255(sg * color.g);
        sb = byDivide255(sb * color.b);
    }
    if (sa == 255) {
        target = 0xff000000u | (sr << 16) | (sg << 8) | sb;
        return;
    }
    sr = byDivide255(sr * sa);
    sg = byDivide255(sg * sa);
    sb = byDivide255(sb * sa);
    uint32_t d = target;
    uint32_t keep = 255 - sa;
    uint32_t dr = sr + byDivide255(keep * ((d >> 16) & 0xff));
    uint32_t dg = sg + byDivide255(keep * ((d >> 8) & 0xff));
    uint32_t db = sb + byDivide255(keep * (d & 0xff));
    uint32_t da = sa + byDivide255(keep * (d >> 24));
    target = (da << 24) | (dr << 16) | (dg << 8) | db;
}

// Each kind is a struct with span<RED_LOW, TINT>(from, to, count, color).
struct ScalarKind {
    template <bool RED_LOW, bool TINT> static void span(const uint32_t* from, uint32_t* to, int count, Color4B color)
    {
        for (int i = 0; i < count; ++i)
            blendPixel<RED_LOW, TINT>(from[i], to[i], color);
    }
};

// A span of the kind, with the texel layout and the tint as compile-time constants.
template <typename KIND> void blendAs(const uint32_t* from, bool redLow, uint32_t* to, int count, Color4B color)
{
    bool tint = color.r != 255 || color.g != 255 || color.b != 255;
    if (redLow)
        tint ? KIND::template span<true, true>(from, to, count, color)
             : KIND::template span<true, false>(from, to, count, color);
    else
        tint ? KIND::template span<false, true>(from, to, count, color)
             : KIND::template span<false, false>(from, to, count, color);
}

#if BRIGHTMOOR_X86_VECTORS

// The last few pixels of a span, padded to a full block on the stack.
template <int WIDTH> struct Tail {
    Tail(const uint32_t* from, const uint32_t* to, int count)
        : rest(count)
    {
        std::memcpy(texels, from, sizeof(uint32_t) * rest);
        std::memcpy(pixels, to, sizeof(uint32_t) * rest);
    }
    void store(uint32_t* to) const { std::memcpy(to, pixels, sizeof(uint32_t) * rest); }
    uint32_t texels[WIDTH] = {};
    uint32_t pixels[WIDTH] = {};
    int rest;
};

// --- SSE2: four pixels a step, each channel widened to 16 bits ---

// Exactly byDivide255 on 16-bit lanes: the high half of x * 0x8081, shifted by 7 more.
inline __m128i divide255(__m128i x)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Red and blue change places: RGBA32 words become ARGB8888 ones.
inline __m128i swapRedBlue(__m128i s)
{
    __m128i greenAlpha = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xff00ff00u)));
    __m128i redBlue = _mm_and_si128(s, _mm_set1_epi32(0x00ff00ff));
    return _mm_or_si128(greenAlpha, _mm_or_si128(_mm_srli_epi32(redBlue, 16), _mm_slli_epi32(redBlue, 16)));
}

// The constants of one blend, lanes per pixel in memory order (blue, green, red, alpha).
struct Sse2Colour {
    explicit Sse2Colour(Color4B color)
        : tint(_mm_setr_epi16(color.b, color.g, color.r, 255, color.b, color.g, color.r, 255))
        , opacity(_mm_set1_epi16(color.a))
    {
    }
    __m128i tint;
    __m128i opacity;
};

// Two pixels: s, d widened texels and pixels. Without TINT the tint is white, which leaves the
// texel's colour as it is.
template <bool TINT> inline __m128i blendTwo(__m128i s, __m128i d, const Sse2Colour& colour)
{
    const __m128i full = _mm_set1_epi16(255);
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i opaqueLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    alpha = divide255(_mm_mullo_epi16(alpha, colour.opacity));
    // The texel's tinted colour, with 255 where its alpha was: 255 * alpha / 255 is the alpha.
    __m128i c = TINT ? divide255(_mm_mullo_epi16(s, colour.tint)) : s;
    c = _mm_or_si128(_mm_and_si128(c, colourLanes), opaqueLane);
    __m128i keep = _mm_sub_epi16(full, alpha);
    return _mm_add_epi16(divide255(_mm_mullo_epi16(c, alpha)), divide255(_mm_mullo_epi16(keep, d)));
}

template <bool RED_LOW, bool TINT>
inline void blendFourSse2(const uint32_t* from, uint32_t* to, const Sse2Colour& colour)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    if (RED_LOW)
        s = swapRedBlue(s);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    __m128i low = blendTwo<TINT>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), colour);
    __m128i high = blendTwo<TINT>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), colour);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(low, high));
}

struct Sse2Kind {
    template <bool RED_LOW, bool TINT> static void span(const uint32_t* from, uint32_t* to, int count, Color4B color)
    {
        Sse2Colour colour(color);
        int i = 0;
        for (; i + 4 <= count; i += 4)
            blendFourSse2<RED_LOW, TINT>(from + i, to + i, colour);
        if (i < count) {
            Tail<4> tail(from + i, to + i, count - i);
            blendFourSse2<RED_LOW, TINT>(tail.texels, tail.pixels, colour);
            tail.store(to + i);
        }
    }
};

// --- AVX2: the same steps on eight pixels; unpacking and packing stay within each 128-bit half,
// so the pixels come back in their order ---

#define BRIGHTMOOR_AVX2 __attribute__((target("avx2")))

BRIGHTMOOR_AVX2 inline __m256i divide255(__m256i x)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

BRIGHTMOOR_AVX2 inline __m256i swapRedBlue(__m256i s)
{
    __m256i greenAlpha = _mm256_and_si256(s, _mm256_set1_epi32(static_cast<int>(0xff00ff00u)));
    __m256i redBlue = _mm256_and_si256(s, _mm256_set1_epi32(0x00ff00ff));
    return _mm256_or_si256(greenAlpha, _mm256_or_si256(_mm256_srli_epi32(redBlue, 16), _mm256_slli_epi32(redBlue, 16)));
}

struct Avx2Colour {
    __m256i tint;
    __m256i opacity;
};

BRIGHTMOOR_AVX2 inline Avx2Colour avx2Colour(Color4B color)
{
    __m128i tint = _mm_setr_epi16(color.b, color.g, color.r, 255, color.b, color.g, color.r, 255);
    return Avx2Colour { _mm256_broadcastsi128_si256(tint), _mm256_set1_epi16(color.a) };
}

template <bool TINT> BRIGHTMOOR_AVX2 inline __m256i blendFourWide(__m256i s, __m256i d, const Avx2Colour& colour)
{
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i colourLanes = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0);
    const __m256i opaqueLane = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    alpha = divide255(_mm256_mullo_epi16(alpha, colour.opacity));
    __m256i c = TINT ? divide255(_mm256_mullo_epi16(s, colour.tint)) : s;
    c = _mm256_or_si256(_mm256_and_si256(c, colourLanes), opaqueLane);
    __m256i keep = _mm256_sub_epi16(full, alpha);
    return _mm256_add_epi16(divide255(_mm256_mullo_epi16(c, alpha)), divide255(_mm256_mullo_epi16(keep, d)));
}

template <bool RED_LOW, bool TINT>
BRIGHTMOOR_AVX2 inline void blendEightAvx2(const uint32_t* from, uint32_t* to, const Avx2Colour& colour)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    if (RED_LOW)
        s = swapRedBlue(s);
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
    __m256i low = blendFourWide<TINT>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), colour);
    __m256i high = blendFourWide<TINT>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), colour);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_packus_epi16(low, high));
}

struct Avx2Kind {
    template <bool RED_LOW, bool TINT>
    BRIGHTMOOR_AVX2 static void span(const uint32_t* from, uint32_t* to, int count, Color4B color)
    {
        Avx2Colour colour = avx2Colour(color);
        int i = 0;
        for (; i + 8 <= count; i += 8)
            blendEightAvx2<RED_LOW, TINT>(from + i, to + i, colour);
        if (i < count) {
            Tail<8> tail(from + i, to + i, count - i);
            blendEightAvx2<RED_LOW, TINT>(tail.texels, tail.pixels, colour);
            tail.store(to + i);
        }
    }
};

#endif

using SpanFunction = void (*)(const uint32_t*, bool, uint32_t*, int, Color4B);

SpanFunction functionFor(PixelBlend::Kind kind)
{
#if BRIGHTMOOR_X86_VECTORS
    if (kind == PixelBlend::Kind::AVX2)
        return blendAs<Avx2Kind>;
    if (kind == PixelBlend::Kind::SSE2)
        return blendAs<Sse2Kind>;
#endif
    (void)kind;
    return blendAs<ScalarKind>;
}

PixelBlend::Kind bestKind()
{
    for (auto kind : { PixelBlend::Kind::AVX2, PixelBlend::Kind::SSE2 })
        if (PixelBlend::isSupported(kind))
            return kind;
    return PixelBlend::Kind::SCALAR;
}

// The chosen kind, asked of the CPU once. Game thread only, like all drawing.
struct Choice {
    PixelBlend::Kind kind = bestKind();
    SpanFunction span = functionFor(kind);
};

Choice& choice()
{
    static Choice chosen;
    return chosen;
}

} // namespace

bool PixelBlend::isSupported(Kind kind)
{
    switch (kind) {
    case Kind::SCALAR:
        return true;
#if BRIGHTMOOR_X86_VECTORS
    case Kind::SSE2:
        return true; // every x86-64 has it
    case Kind::AVX2:
        return __builtin_cpu_supports("avx2");
#else
    default:
        return false;
#endif
    }
    return false;
}

PixelBlend::Kind PixelBlend::getKind()
{
    return choice().kind;
}

bool PixelBlend::use(Kind kind)
{
    if (!isSupported(kind))
        return false;
    choice().kind = kind;
    choice().span = functionFor(kind);
    return true;
}

void PixelBlend::blendSpan(const uint32_t* from, bool redLow, uint32_t* to, int count, Color4B color)
{
    choice().span(from, redLow, to, count, color);
}

void PixelBlend::blendSpan(Kind kind, const uint32_t* from, bool redLow, uint32_t* to, int count, Color4B color)
{
    if (isSupported(kind))
        functionFor(kind)(from, redLow, to, count, color);
}

} // namespace engine::render
