#pragma once

// Private to engine/render (and its tests and benchmarks): the per-pixel blend of pictures.

#include "engine/base/Types.h"

#include <cstdint>

namespace engine::render {

// Straight-alpha texels laid over ARGB8888 picture pixels, tinted and faded by one colour: the
// blend SDL's triangles use. The scalar kind is the reference; the vector kinds give the same
// bytes for every input, and the best one the CPU has is chosen once, at the first blend.
class PixelBlend {
public:
    enum class Kind { SCALAR, SSE2, AVX2 };

    static bool isSupported(Kind kind);
    // The kind every blend uses: the best the CPU has, unless use() chose another.
    static Kind getKind();
    // Sends every later blend through `kind`, for comparisons; false (nothing changes) when the
    // CPU lacks it.
    static bool use(Kind kind);

    // Lays `count` texels over `count` pixels. `redLow`: the texels are RGBA32 words (red in the
    // low byte); otherwise ARGB8888 like the pixels. A texel word of 0 leaves its pixel as it is.
    static void blendSpan(const uint32_t* from, bool redLow, uint32_t* to, int count, Color4B color);
    static void blendSpan(Kind kind, const uint32_t* from, bool redLow, uint32_t* to, int count, Color4B color);
};

} // namespace engine::render
