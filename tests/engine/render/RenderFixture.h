#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/BlitBands.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace engine::render::test {

// Writes an uncompressed 32-bit TGA (rows top first); SDL_image reads it without help.
inline bool writeTga(
    const std::string& path, int width, int height, const std::function<Color4B(int x, int yDown)>& pixel)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    unsigned char header[18] = {};
    header[2] = 2; // true colour
    header[12] = static_cast<unsigned char>(width & 0xff);
    header[13] = static_cast<unsigned char>(width >> 8);
    header[14] = static_cast<unsigned char>(height & 0xff);
    header[15] = static_cast<unsigned char>(height >> 8);
    header[16] = 32;
    header[17] = 0x28; // top-left origin, 8 alpha bits
    std::fwrite(header, 1, sizeof header, file);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            unsigned char* p = &row[static_cast<std::size_t>(x) * 4];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = c.a;
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

// Picture alpha, node opacity and tint combinations the blending tests walk through.
struct TintCase {
    const char* name;
    uint8_t pictureAlpha;
    uint8_t opacity;
    Color3B tint;
};
inline const TintCase kTintCases[] = {
    { "plain", 255, 255, Color3B(255, 255, 255) },
    { "half opacity", 255, 128, Color3B(255, 255, 255) },
    { "half-clear picture", 128, 255, Color3B(255, 255, 255) },
    { "tinted and faded", 200, 150, Color3B(255, 128, 0) },
};

// Lays blits in `count` bands until the end of the scope.
class UsingBands {
public:
    explicit UsingBands(int count)
        : mPrevious(BlitBands::getBandCount())
    {
        BlitBands::setBandCount(count);
    }
    ~UsingBands() { BlitBands::setBandCount(mPrevious); }

private:
    int mPrevious;
};

// A scene to draw and a renderer to draw it with, and pictures written to a fresh folder.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(mDir.path().empty());
        mScene = Scene::create();
        mScene->retain();
        ASSERT_TRUE(mRenderer.isValid());
    }
    // A test that ran the scene leaves it to the Director; purge lets go of it and drains the
    // pool, as the end of a run does.
    void TearDown() override
    {
        mScene->release();
        Director::getInstance()->purge();
    }

    // A picture file of one colour.
    std::string solidPicture(const std::string& name, int width, int height, Color4B color)
    {
        std::string path = mDir.path() + name;
        EXPECT_TRUE(writeTga(path, width, height, [&](int, int) { return color; }));
        return path;
    }
    std::string picture(
        const std::string& name, int width, int height, const std::function<Color4B(int x, int yDown)>& pixel)
    {
        std::string path = mDir.path() + name;
        EXPECT_TRUE(writeTga(path, width, height, pixel));
        return path;
    }
    // A sprite of one colour, anchored bottom-left at (x, y).
    Sprite* solidSprite(int width, int height, Color4B color, float x, float y)
    {
        std::string name = "solid" + std::to_string(mPictures++) + ".tga";
        Sprite* sprite = Sprite::create(solidPicture(name, width, height, color));
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(x, y);
        return sprite;
    }

    void draw() { mRenderer.drawScene(mScene); }
    Color4B at(int x, int y) const { return mRenderer.getPixel(x, y); }
    // Pixels in the design rect whose colour matches.
    int countPixels(int x0, int y0, int x1, int y1, const std::function<bool(const Color4B&)>& match) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(at(x, y)) ? 1 : 0;
        return n;
    }

    testing::TempDir mDir { "render" };
    SoftwareRenderer mRenderer;
    Scene* mScene = nullptr;
    int mPictures = 0;
};

inline bool isColor(const Color4B& c, uint8_t r, uint8_t g, uint8_t b, int tolerance = 2)
{
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

} // namespace engine::render::test
