// The bands lay a stream of blits while the scene is still walked: each band gets every item
// once and in order, and whole frames come out as one thread draws them, with SDL's drawing
// and clipping in between and more blits than the queue first has room for.

#include "RenderFixture.h"

#include "engine/render/BlitBands.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"

#include <random>

namespace engine::render::test {
namespace {

// The bands' rows, one after another from 0 to `height`.
void expectRowsSplit(const std::vector<std::pair<int, int>>& rows, int bands, int height)
{
    int next = 0;
    for (int band = 0; band < bands; ++band) {
        EXPECT_EQ(rows[static_cast<std::size_t>(band)].first, next) << "band " << band;
        EXPECT_LT(rows[static_cast<std::size_t>(band)].first, rows[static_cast<std::size_t>(band)].second);
        next = rows[static_cast<std::size_t>(band)].second;
    }
    EXPECT_EQ(next, height);
}

TEST(BlitBandsTest, EachBandLaysEveryOfferedItemOnceAndInOrder)
{
    std::mt19937 random(33);
    BlitBands bands;
    // Streams one after another on the same threads, with the count changed between some (the
    // threads are made anew) and plain runs in between.
    for (int count : { 4, 4, 2, 1, 3, 4 }) {
        UsingBands using_(count);
        for (int stream = 0; stream < 3; ++stream) {
            SCOPED_TRACE(std::to_string(count) + " bands, stream " + std::to_string(stream));
            int height = 100 + stream * 37;
            std::vector<std::vector<std::size_t>> laid(4);
            std::vector<std::pair<int, int>> rows(4);
            int made = bands.begin(height, [&](int band, int first, int end, std::size_t from, std::size_t to) {
                auto b = static_cast<std::size_t>(band);
                for (std::size_t item = from; item < to; ++item)
                    laid[b].push_back(item);
                rows[b] = { first, end };
            });
            ASSERT_EQ(made, count);
            EXPECT_TRUE(bands.isStreaming());
            // Offered in uneven steps, some not growing at all.
            std::size_t items = 3000 + static_cast<std::size_t>(random() % 500);
            std::size_t offered = 0;
            while (offered + 40 < items) {
                offered += random() % 3 == 0 ? 0 : 1 + random() % 40;
                bands.offer(offered);
            }
            bands.finish(items);
            EXPECT_FALSE(bands.isStreaming());
            for (int band = 0; band < count; ++band) {
                const auto& got = laid[static_cast<std::size_t>(band)];
                ASSERT_EQ(got.size(), items) << "band " << band;
                for (std::size_t i = 0; i < items; ++i)
                    ASSERT_EQ(got[i], i) << "band " << band;
            }
            for (int band = count; band < 4; ++band)
                EXPECT_TRUE(laid[static_cast<std::size_t>(band)].empty());
            expectRowsSplit(rows, count, height);

            std::vector<std::pair<int, int>> runRows(4);
            std::vector<int> calls(4);
            bands.run(height / 2, [&](int band, int first, int end) {
                runRows[static_cast<std::size_t>(band)] = { first, end };
                ++calls[static_cast<std::size_t>(band)];
            });
            for (int band = 0; band < 4; ++band)
                EXPECT_EQ(calls[static_cast<std::size_t>(band)], band < count ? 1 : 0) << "band " << band;
            expectRowsSplit(runRows, count, height / 2);
            // Nothing of the stream came after its end.
            for (int band = 0; band < count; ++band)
                EXPECT_EQ(laid[static_cast<std::size_t>(band)].size(), items);
        }
    }
}

TEST(BlitBandsTest, AStreamWithNothingOfferedEndsAtOnce)
{
    UsingBands using_(4);
    BlitBands bands;
    int calls = 0;
    bands.begin(50, [&](int, int, int, std::size_t, std::size_t) { ++calls; });
    bands.finish(0);
    EXPECT_FALSE(bands.isStreaming());
    EXPECT_EQ(calls, 0);
}

using BlitBandsFrameTest = RenderFixture;

// More blits in one frame than the queue first has room for, scaled ones with an offset per
// row and column, and between them dots and circles SDL draws, a colour layer and a clip.
TEST_F(BlitBandsFrameTest, FramesInBandsMatchTheFrameOfOneThread)
{
    std::string path = picture("tile.tga", 9, 7, [](int x, int y) {
        uint8_t edge = (x == 0 || y == 0 || x == 8 || y == 6) ? 100 : 255;
        return Color4B(static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 36), 90, edge);
    });
    std::mt19937 random(12);
    for (int i = 0; i < 6000; ++i) {
        Sprite* sprite = Sprite::create(path);
        sprite->setPosition(static_cast<float>(random() % 660) - 10, static_cast<float>(random() % 1156) - 10);
        sprite->setOpacity(static_cast<uint8_t>(100 + random() % 156));
        if (i % 20 == 3)
            sprite->setScale(2.5f + static_cast<float>(random() % 4));
        if (i % 97 == 5)
            sprite->setRotation(static_cast<float>(random() % 360));
        mScene->addChild(sprite, i % 7);
    }
    for (int i = 0; i < 30; ++i) {
        DrawNode* dots = DrawNode::create();
        dots->drawDot(Vec2(static_cast<float>(random() % 640), static_cast<float>(random() % 1136)),
            5.f + static_cast<float>(random() % 40), Color4F(0.9f, 0.3f, 0.1f, 0.6f));
        // After the sprites of z 0 and 5: the five levels between go down as one queue.
        mScene->addChild(dots, i < 10 ? 0 : 5);
    }
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 40, 100), 640, 500);
    dim->setPosition(0, 300);
    mScene->addChild(dim, 3);
    DrawNode* window = DrawNode::create();
    window->drawSolidRect(Vec2(100, 200), Vec2(540, 900), Color4F(1, 1, 1, 1));
    ClippingNode* clipper = ClippingNode::create(window);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::create(path);
        sprite->setPosition(static_cast<float>(random() % 640), static_cast<float>(random() % 1136));
        sprite->setScale(2);
        clipper->addChild(sprite);
    }
    mScene->addChild(clipper, 6);

    // Each count on a renderer of its own, so the queue starts at its first room; twice, the
    // second frame with every picture cached and the queue grown.
    auto framesIn = [this](int bands) {
        UsingBands banded(bands);
        SoftwareRenderer renderer;
        std::vector<std::vector<uint32_t>> frames;
        for (int i = 0; i < 2; ++i) {
            renderer.drawScene(mScene);
            const auto* pixels = renderer.getPixels();
            frames.emplace_back(pixels, pixels + renderer.getPitch() / 4 * renderer.getHeight());
        }
        return frames;
    };
    std::vector<uint32_t> reference = framesIn(1)[0];
    std::size_t black = std::count(reference.begin(), reference.end(), 0xff000000u);
    ASSERT_LT(black, reference.size() / 4) << "the frame shows too little to compare";
    for (int bands : { 1, 2, 3, 4 }) {
        std::vector<std::vector<uint32_t>> frames = framesIn(bands);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(std::to_string(bands) + " bands, frame " + std::to_string(f + 1));
            std::size_t differ = 0;
            for (std::size_t i = 0; i < reference.size(); ++i)
                differ += frames[f][i] != reference[i] ? 1 : 0;
            EXPECT_EQ(differ, 0u);
        }
    }
}

} // namespace
} // namespace engine::render::test
