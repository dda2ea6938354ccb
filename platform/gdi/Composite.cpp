/*
 * Blends one row of 32-bit pixels over another in place. The row function works out the inverse
 * source alpha of each pixel, hands groups of four to the SSE2 helper, and leaves the rest to
 * BlendOverLanes. Both paths divide by 255 with the same rounding, so a pixel's result does not
 * depend on where it sits in the row.
 */
#include "platform/gdi/Composite.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marlevo::gdi {

namespace {

#if defined(__SSE2__)
// Div255 of eight 16-bit lanes, each at most 255 * 255.
inline __m128i Div255x8(__m128i x)
{
    // The largest input gives 65025 + 128 + 254 = 65407, so the 16-bit sums cannot wrap.
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels; inverse holds 255 - source alpha in the low byte of each pixel's lane.
inline __m128i BlendFour(__m128i s, __m128i d, __m128i constant16, __m128i inverse32, bool scaleSource)
{
    // The inverse alpha in every byte of its pixel.
    __m128i inverse = _mm_or_si128(inverse32, _mm_slli_epi32(inverse32, 8));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i zero = _mm_setzero_si128();
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    // Scaling by 255 and dividing by 255 returns the same value, so the step is skipped at full
    // constant alpha.
    if (scaleSource) {
        sLo = Div255x8(_mm_mullo_epi16(sLo, constant16));
        sHi = Div255x8(_mm_mullo_epi16(sHi, constant16));
    }
    const __m128i dLo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(inverse, zero)));
    const __m128i dHi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(inverse, zero)));
    // Sums up to 510 saturate to 255 when packed.
    return _mm_packus_epi16(_mm_add_epi16(sLo, dLo), _mm_add_epi16(sHi, dHi));
}
#endif

}  // namespace

void BlendRowOver(const uint32_t* src, uint32_t* dst, int count, uint32_t constantAlpha, bool perPixelAlpha)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i constant16 = _mm_set1_epi16(short(constantAlpha));
    const __m128i full = _mm_set1_epi32(255);
    const bool scaleSource = constantAlpha != 255;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i sa;
        if (perPixelAlpha) {
            // The alpha sits in the low 16-bit lane with zero above it, so the 16-bit multiply
            // below leaves a clean 32-bit value.
            sa = _mm_srli_epi32(s, 24);
            if (scaleSource)
                sa = Div255x8(_mm_mullo_epi16(sa, constant16));
        } else {
            // Here the source's top byte is not read as alpha; it blends like a colour channel.
            sa = _mm_set1_epi32(int(constantAlpha));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         BlendFour(s, d, constant16, _mm_sub_epi32(full, sa), scaleSource));
    }
#endif
    // With SSE2, a count of 10 leaves pixels 8 and 9 for this loop.
    for (; i < count; ++i) {
        const uint32_t s = src[i];
        const uint32_t sa = !perPixelAlpha ? constantAlpha : constantAlpha == 255 ? s >> 24 : Div255((s >> 24) * constantAlpha);
        dst[i] = BlendOverLanes(s, dst[i], constantAlpha, 255 - sa);
    }
}

}  // namespace marlevo::gdi
