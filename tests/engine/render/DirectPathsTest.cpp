// The direct paths (the cached clear, colour layers and rectangles filled straight onto the
// picture, clipping cut to the stencil's bounds with the content blitted) give the very bytes
// SDL's own drawing of the same scene gives, whole frames compared.

#include "RenderFixture.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <cstring>
#include <functional>

namespace engine::render::test {
namespace {

const char* const FONT = "font/LOGOG_UG.TTF";

class DirectPathsTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        mSdlOnly.setDirectPaths(false);
        ASSERT_TRUE(mSdlOnly.isValid());
        // Alpha falling off towards the right and the top: some stencil pixels count, some not.
        mFading = picture("fading.tga", 64, 48, [](int x, int yDown) {
            return Color4B(static_cast<uint8_t>(40 + x * 3), static_cast<uint8_t>(200 - yDown * 2), 120,
                static_cast<uint8_t>(std::min(255, 40 + x * 3 + yDown * 2)));
        });
    }

    // Draws the scene both ways and counts the pixels that differ; `lit` gets the pixels that
    // are not black, so a scene that draws nothing cannot pass for one drawn alike.
    int differingPixels(int& lit)
    {
        draw();
        mSdlOnly.drawScene(mScene);
        const int words = mRenderer.getPitch() / 4 * mRenderer.getHeight();
        EXPECT_EQ(mRenderer.getPitch(), mSdlOnly.getPitch());
        int differ = 0;
        lit = 0;
        for (int i = 0; i < words; ++i) {
            differ += mRenderer.getPixels()[i] != mSdlOnly.getPixels()[i] ? 1 : 0;
            lit += (mRenderer.getPixels()[i] & 0xffffffu) != 0 ? 1 : 0;
        }
        return differ;
    }

    Sprite* fading(float x, float y)
    {
        Sprite* sprite = Sprite::create(mFading);
        sprite->setPosition(x, y);
        return sprite;
    }

    // Sprites of every kind the blits take: plain, tinted and faded, scaled, mirrored, turned.
    void addSprites(Node* parent)
    {
        for (int i = 0; i < 12; ++i) {
            Sprite* sprite = fading(static_cast<float>(30 + i * 53), static_cast<float>(300 + (i % 4) * 90));
            sprite->setOpacity(static_cast<uint8_t>(255 - i * 15));
            if (i % 3 == 1)
                sprite->setColor(Color3B(255, 128, 40));
            if (i % 4 == 2)
                sprite->setScale(1.7f);
            if (i % 5 == 3)
                sprite->setFlippedX(true);
            if (i % 6 == 5)
                sprite->setRotation(33);
            parent->addChild(sprite, i);
        }
        Label* label = Label::createWithTTF("ボード 1234", FONT, 26);
        label->enableOutline(Color4B(60, 27, 2, 255), 2);
        label->setPosition(320, 420);
        parent->addChild(label, 20);
    }

    static DrawNode* rectangle(const Vec2& from, const Vec2& to, const Color4F& color, bool clockwise)
    {
        DrawNode* node = DrawNode::create();
        const Vec2 around[] = { from, Vec2(to.x, from.y), to, Vec2(from.x, to.y) };
        const Vec2 back[] = { from, Vec2(from.x, to.y), to, Vec2(to.x, from.y) };
        node->drawPolygon(clockwise ? back : around, 4, color, 0, color);
        return node;
    }

    // A board as the battle has one: a picture for stencil, the content moved under it, a
    // rectangle of colour over the whole screen inside.
    ClippingNode* board(float threshold, const Color4F& cover)
    {
        Sprite* stencil = Sprite::create(mFading);
        stencil->setScale(6);
        stencil->setPosition(320, 568);
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setAlphaThreshold(threshold);
        clipper->setAnchorPoint(Vec2(0, 0));
        clipper->setIgnoreAnchorPointForPosition(false);
        clipper->setPosition(0, -270);
        addSprites(clipper);
        clipper->addChild(rectangle(Vec2(0, 0), Vec2(640, 1136), cover, true), 1015);
        return clipper;
    }

    SoftwareRenderer mSdlOnly;
    std::string mFading;
};

TEST_F(DirectPathsTest, WholeFramesMatchSdlsOwnDrawing)
{
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const Color4F half(0.2f, 0.9f, 0.4f, 0.5f);
    const Case cases[] = {
        { "opaque colour layer under sprites",
            [&] {
                mScene->addChild(LayerColor::create(Color4B(82, 195, 241, 255)));
                addSprites(mScene);
            } },
        { "dimming layers over sprites, on and off whole pixels",
            [&] {
                addSprites(mScene);
                mScene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)), 30);
                LayerColor* part = LayerColor::create(Color4B(250, 10, 90, 77), 300, 200);
                part->setPosition(40, 60);
                mScene->addChild(part, 31);
                LayerColor* off = LayerColor::create(Color4B(10, 250, 90, 200), 101.5f, 50.25f);
                off->setPosition(300.5f, 700.25f);
                mScene->addChild(off, 32);
            } },
        { "rectangles both ways round, opaque and half clear, with a border",
            [&] {
                addSprites(mScene);
                for (int i = 0; i < 4; ++i) {
                    Color4F color = i % 2 ? half : Color4F(0.9f, 0.1f, 0.3f, 1);
                    mScene->addChild(rectangle(Vec2(20 + i * 150.f, 500), Vec2(140 + i * 150.f, 900), color, i >= 2));
                }
                DrawNode* bordered = DrawNode::create();
                const Vec2 corners[] = { Vec2(100, 100), Vec2(300, 100), Vec2(300, 250), Vec2(100, 250) };
                bordered->drawPolygon(corners, 4, half, 3, Color4F(1, 1, 1, 1));
                mScene->addChild(bordered);
            } },
        { "board clip at threshold 0.5 under an opaque cover",
            [&] {
                mScene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
                mScene->addChild(board(0.5f, Color4F(255, 0, 0, 200)));
            } },
        { "board clip at threshold 1 under a half-clear cover", [&] { mScene->addChild(board(1.0f, half)); } },
        { "board clip at threshold 0, the content over sprites",
            [&] {
                addSprites(mScene);
                mScene->addChild(board(0.0f, Color4F(0.1f, 0.1f, 0.8f, 0.3f)), 40);
            } },
        { "inverted clip",
            [&] {
                ClippingNode* clipper = board(0.5f, half);
                clipper->setInverted(true);
                mScene->addChild(clipper);
            } },
        { "clip inside a clip, the inner one reaching past the outer",
            [&] {
                ClippingNode* outer = board(0.5f, Color4F(0.5f, 0.5f, 0.5f, 0.25f));
                DrawNode* shape = DrawNode::create();
                shape->drawSolidRect(Vec2(200, 600), Vec2(700, 1000), Color4F(1, 1, 1, 1));
                ClippingNode* inner = ClippingNode::create(shape);
                addSprites(inner);
                inner->addChild(LayerColor::create(Color4B(200, 100, 0, 90)), -1);
                outer->addChild(inner, 2000);
                mScene->addChild(outer);
            } },
        { "a few sprites under a stencil over the whole screen",
            [&] {
                addSprites(mScene);
                DrawNode* screen = DrawNode::create();
                screen->drawSolidRect(Vec2(0, 0), Vec2(640, 1136), Color4F(1, 1, 1, 1));
                ClippingNode* clipper = ClippingNode::create(screen);
                for (int i = 0; i < 3; ++i) {
                    Sprite* sprite = fading(100.f + i * 170, 800);
                    sprite->setOpacity(static_cast<uint8_t>(120 + i * 60));
                    clipper->addChild(sprite);
                }
                mScene->addChild(clipper, 50);
            } },
        { "wide pictures at their own size on whole pixels inside a clip, as a list shows them",
            [&] {
                // Every column and row of texels its own colour, so a texel taken one over shows.
                std::string wide = picture("wide.tga", 320, 100, [](int x, int yDown) {
                    return Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(x * 7 + yDown),
                        static_cast<uint8_t>(yDown * 2), 255);
                });
                DrawNode* shape = DrawNode::create();
                shape->drawSolidRect(Vec2(0, 0), Vec2(640, 600), Color4F(1, 1, 1, 1));
                ClippingNode* clipper = ClippingNode::create(shape);
                for (int i = 0; i < 8; ++i) {
                    Sprite* sprite = Sprite::create(wide);
                    sprite->setAnchorPoint(Vec2(0, 0));
                    sprite->setPosition(static_cast<float>((i % 2) * 320), static_cast<float>(i / 2 * 120 + 50));
                    clipper->addChild(sprite);
                }
                mScene->addChild(clipper);
            } },
        { "opaque fills over sprites: some wholly under one, some partly, some over it, one fill half clear",
            [&] {
                addSprites(mScene);
                LayerColor* wide = LayerColor::create(Color4B(250, 10, 90, 255), 400, 300);
                wide->setPosition(0, 280);
                mScene->addChild(wide, 13);
                LayerColor* clear = LayerColor::create(Color4B(10, 250, 90, 128), 640, 200);
                clear->setPosition(0, 380);
                mScene->addChild(clear, 14);
                mScene->addChild(rectangle(Vec2(300, 350), Vec2(640, 500), Color4F(0.1f, 0.2f, 0.9f, 1), false), 15);
                for (int i = 0; i < 3; ++i)
                    mScene->addChild(fading(static_cast<float>(100 + i * 200), 400), 16 + i);
            } },
        { "stencil wholly off the picture",
            [&] {
                addSprites(mScene);
                ClippingNode* clipper = board(0.5f, half);
                clipper->getStencil()->setPosition(-2000, 568);
                mScene->addChild(clipper);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        c.build();
        int lit = 0;
        EXPECT_EQ(differingPixels(lit), 0);
        EXPECT_GT(lit, 0);
        // The second frame, with every picture cached and the kept buffers reused.
        EXPECT_EQ(differingPixels(lit), 0);
    }
}

// Inside a clip, pictures standing still are laid from SDL's own samples of them after their
// second frame: scaled, tinted, faded, turned and on fractions of pixels alike, and with texels
// whose colour shows under no alpha.
TEST_F(DirectPathsTest, ClippedPicturesStandingStillKeepSdlsBytes)
{
    std::string ghost = picture("ghost.tga", 37, 29, [](int x, int yDown) {
        return Color4B(static_cast<uint8_t>(x * 7), 90, static_cast<uint8_t>(yDown * 8),
            static_cast<uint8_t>((x + yDown) % 3 == 0 ? 0 : 60 + x * 5));
    });
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect(Vec2(10, 200), Vec2(630, 1100), Color4F(1, 1, 1, 1));
    ClippingNode* clipper = ClippingNode::create(shape);
    mScene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
    mScene->addChild(clipper);
    std::vector<Sprite*> moving;
    for (int i = 0; i < 24; ++i) {
        Sprite* sprite = i % 4 == 3 ? Sprite::create(ghost) : fading(0, 0);
        sprite->setPosition(60.f + (i % 6) * 97.3f + i * 0.137f, 300.f + (i / 6) * 181.7f + i * 0.291f);
        sprite->setScale(i % 3 == 0 ? 0.7f : (i % 3 == 1 ? 1.3f : 1.f));
        if (i % 2)
            sprite->setColor(Color3B(255, static_cast<uint8_t>(100 + i * 5), 40));
        sprite->setOpacity(static_cast<uint8_t>(255 - i * 9));
        if (i % 5 == 2)
            sprite->setRotation(90);
        if (i % 7 == 4)
            sprite->setFlippedX(true);
        clipper->addChild(sprite, i);
        if (i % 4 == 1)
            moving.push_back(sprite);
    }
    Label* label = Label::createWithTTF("ボード 1234", FONT, 26);
    label->setColor(Color3B(250, 200, 60));
    label->setScale(0.7f);
    label->setPosition(321.3f, 250.6f);
    clipper->addChild(label, 30);

    int lit = 0;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(differingPixels(lit), 0);
        EXPECT_GT(lit, 0);
    }
    EXPECT_GE(mRenderer.getCachedSampleCount(), 24u);
    // Some move by whole pixels, some by fractions, one is tinted anew: they go by the triangles
    // again while the others keep their samples.
    for (std::size_t i = 0; i < moving.size(); ++i)
        moving[i]->setPosition(moving[i]->getPosition() + Vec2(i % 2 ? 3.f : 0.4f, i % 2 ? -2.f : 0.25f));
    label->setColor(Color3B(20, 200, 255));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame + 3);
        EXPECT_EQ(differingPixels(lit), 0);
    }
}

// A list as the screens have one: its stencil a rectangle off whole pixels, rows wider than it
// and reaching past the picture's edges, cut by the clip; and shapes of one opaque colour off
// whole pixels, inside the clip and out. From the second frame they are laid from SDL's samples
// of them, and keep its bytes.
TEST_F(DirectPathsTest, QuadsCutByTheClipAndShapesOffWholePixelsKeepSdlsBytes)
{
    std::string row = picture("row.tga", 660, 170, [](int x, int yDown) {
        return Color4B(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(yDown + x), 90,
            static_cast<uint8_t>(yDown < 6 || yDown > 163 ? 255 : 120 + (x + yDown) % 136));
    });
    for (float threshold : { 1.f, 0.5f }) {
        SCOPED_TRACE(threshold);
        mScene->removeAllChildren();
        mRenderer.clearCaches();
        mScene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
        DrawNode* shape = DrawNode::create();
        shape->drawSolidRect(Vec2(0.4f, 87.5f), Vec2(639.7f, 920.2f), Color4F(1, 1, 1, 1));
        ClippingNode* clipper = ClippingNode::create(shape);
        clipper->setAlphaThreshold(threshold);
        mScene->addChild(clipper);
        int pieces = 0;
        for (int i = 0; i < 7; ++i) {
            Sprite* sprite = Sprite::create(row);
            sprite->setPosition(320.f + (i % 3 - 1) * 7.5f, 20.f + i * 155.25f);
            if (i == 3)
                sprite->setColor(Color3B(255, 160, 60));
            clipper->addChild(sprite);
            ++pieces;
        }
        LayerColor* inside = LayerColor::create(Color4B(200, 30, 60, 255), 120.5f, 60.25f);
        inside->setPosition(-30.5f, 880.75f);
        clipper->addChild(inside, 5);
        LayerColor* outside = LayerColor::create(Color4B(20, 230, 60, 255), 200.25f, 40.5f);
        outside->setPosition(300.5f, 1000.25f);
        mScene->addChild(outside);
        DrawNode* triangle = DrawNode::create();
        const Vec2 corners[] = { Vec2(100.3f, 950.6f), Vec2(260.8f, 1010.1f), Vec2(140.2f, 1100.9f) };
        triangle->drawPolygon(corners, 3, Color4F(0.9f, 0.8f, 0.1f, 1), 0, Color4F(0, 0, 0, 0));
        mScene->addChild(triangle);
        pieces += 3;

        int lit = 0;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(differingPixels(lit), 0);
            EXPECT_GT(lit, 0);
        }
        // Every row, the stencil and the three shapes.
        EXPECT_GE(mRenderer.getCachedSampleCount(), static_cast<std::size_t>(pieces + 1));
    }
}

} // namespace
} // namespace engine::render::test
