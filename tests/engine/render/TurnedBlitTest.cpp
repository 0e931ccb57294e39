// Turned and skewed sprites go as a direct blit too: a quarter turn keeps every texel on its own
// pixels, any other angle puts each texel where the node's transform says, and tint and opacity
// blend exactly as for an upright sprite.

#include "RenderFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/TextureCache.h"

#include <cmath>

namespace engine::render::test {
namespace {

// A texel's own colour: red counts columns, green counts rows of the file (top first).
Color4B texel(int x, int yDown)
{
    return Color4B(static_cast<uint8_t>(x * 25 + 10), static_cast<uint8_t>(yDown * 25 + 10), 90, 255);
}

bool isTexel(const Color4B& got, int x, int yDown)
{
    Color4B want = texel(x, yDown);
    return got.r == want.r && got.g == want.g && got.b == want.b && got.a == 255;
}

bool isBlack(const Color4B& c)
{
    return isColor(c, 0, 0, 0, 0);
}

class TurnedBlitTest : public RenderFixture {
protected:
    // The design pixel under a point of the sprite's own space.
    static void pixelUnder(const Sprite* sprite, float x, float y, int& px, int& py)
    {
        Vec2 world = sprite->getNodeToWorldTransform().apply(Vec2(x, y));
        px = static_cast<int>(std::floor(world.x));
        py = static_cast<int>(std::floor(world.y));
    }
};

TEST_F(TurnedBlitTest, QuarterTurnsPutEveryTexelOnItsOwnPixels)
{
    constexpr int SIDE = 8;
    std::string path = picture("texels.tga", SIDE, SIDE, texel);
    struct Case {
        const char* name;
        float degrees;
        int scale;
        bool flipX;
        // Kept turned in the atlas: shown column c, row r (top first) is file texel (SIDE-1-r, c).
        bool atlasTurned;
        float x = 300;
    };
    const Case cases[] = {
        { "90", 90, 1, false, false },
        { "180", 180, 1, false, false },
        { "270", 270, 1, false, false },
        { "-90, twice the size", -90, 2, false, false },
        { "90, three times, mirrored", 90, 3, true, false },
        { "450, cut by the right edge", 450, 2, false, false, 636 },
        { "atlas-turned, shown upright", 0, 2, false, true },
        { "atlas-turned, turned back", 270, 1, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* sprite = c.atlasTurned
            ? Sprite::createWithTexture(TextureCache::getInstance()->addImage(path), Rect(0, 0, SIDE, SIDE), true)
            : Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(c.x, 400);
        sprite->setScale(static_cast<float>(c.scale));
        sprite->setRotation(c.degrees);
        sprite->setFlippedX(c.flipX);
        mScene->addChild(sprite);
        draw();
        // Each pixel the turned texel covers, found by its centre's place in the sprite.
        int wrong = 0;
        int seen = 0;
        float cell = 1.f / static_cast<float>(c.scale);
        for (int row = 0; row < SIDE; ++row) {
            for (int column = 0; column < SIDE; ++column) {
                int fileX = c.atlasTurned ? SIDE - 1 - row : column;
                int fileY = c.atlasTurned ? column : row;
                int shownColumn = c.flipX ? SIDE - 1 - column : column;
                for (int i = 0; i < c.scale; ++i) {
                    for (int j = 0; j < c.scale; ++j) {
                        float x = static_cast<float>(shownColumn) + (static_cast<float>(i) + 0.5f) * cell;
                        float y = static_cast<float>(SIDE - 1 - row) + (static_cast<float>(j) + 0.5f) * cell;
                        int px = 0;
                        int py = 0;
                        pixelUnder(sprite, x, y, px, py);
                        if (px >= SoftwareRenderer::DESIGN_WIDTH)
                            continue;
                        ++seen;
                        if (!isTexel(at(px, py), fileX, fileY))
                            ++wrong;
                    }
                }
            }
        }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(wrong, 0);
        // Not a pixel more: no column or row repeated past the edge.
        int lit = countPixels(0, 0, SoftwareRenderer::DESIGN_WIDTH, SoftwareRenderer::DESIGN_HEIGHT,
            [](const Color4B& got) { return !isBlack(got); });
        EXPECT_EQ(lit, seen);
    }
}

TEST_F(TurnedBlitTest, TexelsLandWhereTheTransformPutsThem)
{
    constexpr int SIDE = 9;
    std::string path = picture("odd.tga", SIDE, SIDE, texel);
    struct Case {
        const char* name;
        float degrees;
        float scaleX, scaleY;
        float skewX;
        bool flipY;
    };
    const Case cases[] = {
        { "30", 30, 4, 4, 0, false },
        { "137, stretched", 137, 3, 5, 0, false },
        { "-63, upside down", -63, 4, 4, 0, true },
        { "skewed and turned", 10, 4, 4, 20, false },
        { "1, nearly upright", 1, 3, 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* sprite = Sprite::create(path);
        sprite->setPosition(320.5f, 567.25f);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.degrees);
        sprite->setSkewX(c.skewX);
        sprite->setFlippedY(c.flipY);
        mScene->addChild(sprite);
        draw();
        // The centre texel and the four corner ones, where their centres fall.
        const int placed[5][2] = { { 4, 4 }, { 0, 0 }, { SIDE - 1, 0 }, { 0, SIDE - 1 }, { SIDE - 1, SIDE - 1 } };
        for (const auto& p : placed) {
            int column = p[0];
            int rowDown = p[1];
            int shownRowUp = c.flipY ? rowDown : SIDE - 1 - rowDown;
            int px = 0;
            int py = 0;
            pixelUnder(sprite, static_cast<float>(column) + 0.5f, static_cast<float>(shownRowUp) + 0.5f, px, py);
            Color4B got = at(px, py);
            EXPECT_TRUE(isTexel(got, column, rowDown)) << "texel " << column << "," << rowDown << " at " << px << ","
                                                       << py << " got " << int(got.r) << "," << int(got.g);
        }
        // Just past each corner, outward along the diagonals, nothing.
        const float beyond[4][2]
            = { { -0.6f, -0.6f }, { SIDE + 0.6f, -0.6f }, { -0.6f, SIDE + 0.6f }, { SIDE + 0.6f, SIDE + 0.6f } };
        for (const auto& b : beyond) {
            int px = 0;
            int py = 0;
            pixelUnder(sprite, b[0], b[1], px, py);
            EXPECT_TRUE(isBlack(at(px, py))) << "outside at " << px << "," << py;
        }
    }
}

TEST_F(TurnedBlitTest, TintAndOpacityBlendAsForAnUprightSprite)
{
    for (const auto& c : kTintCases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        mScene->addChild(LayerColor::create(Color4B(100, 60, 30, 255), 200, 100));
        std::string path = solidPicture(
            "tint" + std::to_string(c.pictureAlpha) + ".tga", 8, 8, Color4B(200, 100, 50, c.pictureAlpha));
        for (float degrees : { 0.f, 45.f }) {
            Sprite* sprite = Sprite::create(path);
            sprite->setPosition(degrees == 0 ? 50.f : 150.f, 50);
            sprite->setScale(4);
            sprite->setRotation(degrees);
            sprite->setOpacity(c.opacity);
            sprite->setColor(c.tint);
            mScene->addChild(sprite);
        }
        draw();
        Color4B upright = at(50, 50);
        Color4B turned = at(150, 50);
        EXPECT_EQ(turned.r, upright.r);
        EXPECT_EQ(turned.g, upright.g);
        EXPECT_EQ(turned.b, upright.b);
        EXPECT_EQ(turned.a, 255);
        // The corner of the bounding box is outside the turned square: what lay below stays.
        EXPECT_TRUE(isColor(at(150 - 15, 50 - 15), 100, 60, 30, 0));
    }
}

} // namespace
} // namespace engine::render::test
