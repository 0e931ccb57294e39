// Pictures decoded into the renderer's RGBA layout: every kind of PNG comes out with its own
// colours and alpha, at widths whose rows are padded in the decoded surface.
#include "engine/base/Ref.h"
#include "engine/scene/Texture2D.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes small PNG files from a computed pattern, decodes them through Texture2D and compares the
// result pixel by pixel. The same function, sampleAt, supplies the bytes written and the colours
// expected, so the two cannot drift apart. The test has no fixture to drain the autorelease pool,
// so it clears the pool itself after each picture.
struct Sample {
    uint8_t red, green, blue, alpha;
};

// A different colour at every pixel, so a shifted row or a swapped channel shows.
Sample sampleAt(int x, int y, bool withAlpha)
{
    // The casts wrap modulo 256: red at (66, 3) is 2475, stored as 171. Alpha stays in range in
    // the 5 x 3 RGBA picture, peaking at 40 + 200 + 6 = 246.
    return { static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91 + 3),
        static_cast<uint8_t>(255 - x * 13 - y * 7), static_cast<uint8_t>(withAlpha ? 40 + x * 50 + y * 3 : 255) };
}

TEST(Texture2D, DecodesEveryPixelOfRgbKeyedAndRgbaPictures)
{
    struct Case {
        const char* name;
        int width;
        int height;
        uint8_t colourType;
        bool keyed; // the colour at (2, 1) is the transparent one
    };
    // PNG colour type 2 is RGB and 6 is RGBA. The RGB rows take 15 and 201 bytes, neither a
    // multiple of 4, so reading padded rows as tightly packed would shift the pixels.
    const Case cases[] = {
        { "rgb", 5, 3, 2, false },
        { "rgb-wide", 67, 4, 2, false },
        { "rgb-keyed", 5, 3, 2, true },
        { "rgba", 5, 3, 6, false },
    };
    testsupport::TempDir dir("texture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool withAlpha = c.colourType == 6;
        std::vector<uint8_t> raw;
        for (int y = 0; y < c.height; ++y) {
            // A PNG row starts with its filter type; 0 means the bytes follow unfiltered.
            raw.push_back(0);
            for (int x = 0; x < c.width; ++x) {
                const Sample s = sampleAt(x, y, withAlpha);
                raw.insert(raw.end(), { s.red, s.green, s.blue });
                if (withAlpha)
                    raw.push_back(s.alpha);
            }
        }
        // This is (85, 104, 222), which no other pixel of the 5 x 3 picture has, so a single pixel
        // turns transparent.
        const Sample key = sampleAt(2, 1, false);
        const std::string path = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(testpng::writePngRows(path, c.width, c.height, c.colourType, raw,
            c.keyed ? std::vector<uint8_t> { key.red, key.green, key.blue } : std::vector<uint8_t> {}));

        Texture2D* texture = Texture2D::createWithFile(path);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->getWidth(), c.width);
        ASSERT_EQ(texture->getHeight(), c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const Sample s = sampleAt(x, y, withAlpha);
                // The keyed pixel must keep its colour and lose just its alpha; colours are
                // expected as written, not multiplied by alpha.
                const uint8_t alpha = c.keyed && x == 2 && y == 1 ? 0 : s.alpha;
                const Color4B got = texture->getPixel(x, y);
                if (got.r != s.red || got.g != s.green || got.b != s.blue || got.a != alpha) {
                    // Spells out at most three pixels per picture, so a shifted row does not flood
                    // the output, while the count runs on.
                    if (++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << int(got.r) << "," << int(got.g) << ","
                                      << int(got.b) << "," << int(got.a) << " instead of " << int(s.red) << ","
                                      << int(s.green) << "," << int(s.blue) << "," << int(alpha);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        engine::AutoreleasePool::getInstance().clear();
    }
}

} // namespace
