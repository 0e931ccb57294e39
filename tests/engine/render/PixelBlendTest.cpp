// The vector blends give the scalar blend's bytes: pixel by pixel on random input, and over
// whole busy frames drawn once per kind and once per number of bands.

#include "RenderFixture.h"

#include "engine/render/PixelBlend.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <random>

namespace engine::render::test {
namespace {

constexpr PixelBlend::Kind kVectorKinds[] = { PixelBlend::Kind::SSE2, PixelBlend::Kind::AVX2 };

const char* nameOf(PixelBlend::Kind kind)
{
    return kind == PixelBlend::Kind::AVX2 ? "AVX2" : kind == PixelBlend::Kind::SSE2 ? "SSE2" : "scalar";
}

// Sends every blend through one kind until the end of the scope.
class UsingKind {
public:
    explicit UsingKind(PixelBlend::Kind kind)
        : mPrevious(PixelBlend::getKind())
        , mChosen(PixelBlend::use(kind))
    {
    }
    ~UsingKind() { PixelBlend::use(mPrevious); }
    bool isChosen() const { return mChosen; }

private:
    PixelBlend::Kind mPrevious;
    bool mChosen;
};

// Bytes drawn from the ends as often as from the middle: clear and opaque texels, white tints
// and full opacity take the scalar blend's shortcuts.
uint8_t drawByte(std::mt19937& random)
{
    uint32_t pick = random() % 8;
    if (pick == 0)
        return 0;
    if (pick == 1)
        return 255;
    return static_cast<uint8_t>(random());
}

uint32_t drawWord(std::mt19937& random)
{
    return uint32_t(drawByte(random)) << 24 | uint32_t(drawByte(random)) << 16 | uint32_t(drawByte(random)) << 8
        | drawByte(random);
}

TEST(PixelBlendTest, VectorKindsGiveTheScalarBytes)
{
    ASSERT_TRUE(PixelBlend::isSupported(PixelBlend::Kind::SCALAR));
    std::mt19937 random(26);
    int compared = 0;
    for (PixelBlend::Kind kind : kVectorKinds) {
        if (!PixelBlend::isSupported(kind))
            continue;
        SCOPED_TRACE(nameOf(kind));
        for (int round = 0; round < 4000; ++round) {
            // Lengths around both vector widths, so every tail is taken.
            int count = 1 + static_cast<int>(random() % 37);
            Color4B color(drawByte(random), drawByte(random), drawByte(random), drawByte(random));
            if (round % 4 == 0)
                color = Color4B(255, 255, 255, color.a);
            bool redLow = round % 2 == 1;
            std::vector<uint32_t> texels(static_cast<std::size_t>(count));
            std::vector<uint32_t> background(static_cast<std::size_t>(count) + 1);
            for (auto& word : texels)
                word = drawWord(random);
            for (auto& word : background)
                word = drawWord(random);
            std::vector<uint32_t> want = background;
            std::vector<uint32_t> got = background;
            PixelBlend::blendSpan(PixelBlend::Kind::SCALAR, texels.data(), redLow, want.data(), count, color);
            PixelBlend::blendSpan(kind, texels.data(), redLow, got.data(), count, color);
            // The word past the span is left alone.
            ASSERT_EQ(got, want) << "round " << round << ", " << count << " pixels";
            compared += count;
        }
    }
    if (compared == 0)
        GTEST_SKIP() << "this CPU has no vector blend";
}

TEST(PixelBlendTest, TheBestKindTheCpuHasIsChosen)
{
    PixelBlend::Kind best = PixelBlend::isSupported(PixelBlend::Kind::AVX2) ? PixelBlend::Kind::AVX2
        : PixelBlend::isSupported(PixelBlend::Kind::SSE2)                   ? PixelBlend::Kind::SSE2
                                                                            : PixelBlend::Kind::SCALAR;
    EXPECT_EQ(PixelBlend::getKind(), best);
    UsingKind scalar(PixelBlend::Kind::SCALAR);
    EXPECT_TRUE(scalar.isChosen());
    EXPECT_EQ(PixelBlend::getKind(), PixelBlend::Kind::SCALAR);
}

using PixelBlendFrameTest = RenderFixture;

// Sprites upright, scaled, mirrored and turned, faded and tinted, with alpha edges, over and
// under coloured layers, and outlined labels: every path of the blit, and SDL's drawing in
// between.
TEST_F(PixelBlendFrameTest, WholeFramesMatchTheScalarFramePixelForPixel)
{
    std::string path = picture("edged.tga", 21, 13, [](int x, int y) {
        uint8_t edge = (x == 0 || y == 0 || x == 20 || y == 12) ? 90 : (x + y) % 7 == 0 ? 0 : 255;
        return Color4B(static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 19), 200, edge);
    });
    mScene->addChild(LayerColor::create(Color4B(30, 60, 90, 200), 640, 600));
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::create(path);
        // Those over the layer below keep clear of its corner.
        float bottom = i % 3 == 2 ? 200.f : -30.f;
        sprite->setPosition(static_cast<float>(random() % 700) - 30, bottom + static_cast<float>(random() % 1000));
        sprite->setOpacity(static_cast<uint8_t>(random() % 4 == 0 ? 255 : random()));
        if (i % 3 == 0)
            sprite->setColor(Color3B(static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 255));
        if (i % 5 == 1)
            sprite->setScale(1.5f + static_cast<float>(random() % 3));
        if (i % 7 == 2)
            sprite->setFlippedX(true);
        if (i % 4 == 3)
            sprite->setRotation(static_cast<float>(random() % 360));
        if (i % 11 == 5)
            sprite->setRotation(90);
        mScene->addChild(sprite, i % 3);
    }
    // Opaque, over the sprites of z 0 and 1 (one of them right under it) and under those of z 2.
    mScene->addChild(solidSprite(30, 30, Color4B(0, 255, 0, 255), 0, 0));
    mScene->addChild(LayerColor::create(Color4B(250, 5, 120, 255), 40, 40), 1);
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF("スコア " + std::to_string(i * 977), "font/LOGOG_UG.TTF", 24);
        ASSERT_NE(label, nullptr);
        label->enableOutline(Color4B(60, 27, 2, 255), 2);
        label->setPosition(static_cast<float>(random() % 640), 200.f + static_cast<float>(random() % 900));
        label->setOpacity(static_cast<uint8_t>(i % 2 == 0 ? 255 : 160));
        mScene->addChild(label, 4);
    }

    auto frameWith = [this](PixelBlend::Kind kind, int bands) {
        UsingKind using_(kind);
        EXPECT_TRUE(using_.isChosen());
        UsingBands banded(bands);
        draw();
        const auto* pixels = mRenderer.getPixels();
        return std::vector<uint32_t>(pixels, pixels + mRenderer.getPitch() / 4 * mRenderer.getHeight());
    };
    std::vector<uint32_t> reference = frameWith(PixelBlend::Kind::SCALAR, 1);
    std::size_t black = std::count(reference.begin(), reference.end(), 0xff000000u);
    ASSERT_LT(black, reference.size() * 3 / 4) << "the frame shows too little to compare";
    // The layer lies over what was queued before it.
    EXPECT_TRUE(isColor(at(5, 5), 250, 5, 120, 0));
    struct Way {
        PixelBlend::Kind kind;
        int bands;
    };
    std::vector<Way> ways;
    for (PixelBlend::Kind kind : kVectorKinds)
        if (PixelBlend::isSupported(kind))
            ways.push_back(Way { kind, 1 });
    for (int bands : { 2, 3, 4 })
        ways.push_back(Way { PixelBlend::getKind(), bands });
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(nameOf(way.kind)) + " in " + std::to_string(way.bands) + " bands");
        std::vector<uint32_t> frame = frameWith(way.kind, way.bands);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < frame.size(); ++i)
            differ += frame[i] != reference[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u);
    }
}

} // namespace
} // namespace engine::render::test
