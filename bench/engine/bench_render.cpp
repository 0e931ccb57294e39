// One off-screen frame of a busy screen: 2,000 sprites and 200 outlined labels, next to a memcpy
// of the frame and a plain loop of the same blend over the same pixels.

#include "../SameRunRatios.h"
#include "engine/render/BlitBands.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int SPRITES = 2000;
constexpr int LABELS = 200;

// A 32 x 32 picture with an alpha edge, as an uncompressed TGA.
std::string writePicture(const std::string& dir)
{
    std::string path = dir + "tile.tga";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    unsigned char header[18] = { 0, 0, 2 };
    header[12] = 32;
    header[14] = 32;
    header[16] = 32;
    header[17] = 0x28;
    std::fwrite(header, 1, sizeof header, file);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned char edge = (x == 0 || y == 0 || x == 31 || y == 31) ? 128 : 255;
            unsigned char pixel[4]
                = { static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8), 200, edge };
            std::fwrite(pixel, 1, 4, file);
        }
    std::fclose(file);
    return path;
}

engine::Scene* busyScene(const std::string& picture, bool turned)
{
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    for (int i = 0; i < SPRITES; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(picture);
        sprite->setPosition(static_cast<float>((i * 37) % 640), static_cast<float>((i * 91) % 1136));
        if (turned)
            sprite->setRotation(static_cast<float>(i % 8) * 15.f);
        sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(sprite, i % 5);
    }
    for (int i = 0; i < LABELS; ++i) {
        engine::Label* label
            = engine::Label::createWithTTF("スコア " + std::to_string(i * 1234), "font/LOGOG_UG.TTF", 24);
        label->enableOutline(engine::Color4B(60, 27, 2, 255), 2);
        label->setPosition(static_cast<float>((i * 53) % 640), static_cast<float>((i * 113) % 1136));
        scene->addChild(label, 6);
    }
    return scene;
}

// Steady state: pictures and label texts already cached, as from the second frame on.
// Argument 1: sprites turned at various angles (mapped back pixel by pixel); 0: upright.
// Argument 2: bands the blits are laid in at once; 0: as many as the renderer takes by itself.
void BM_FrameCached(benchmark::State& state)
{
    int bands = engine::render::BlitBands::getBandCount();
    if (state.range(1) > 0)
        engine::render::BlitBands::setBandCount(static_cast<int>(state.range(1)));
    engine::testing::TempDir dir("bench-render");
    engine::Scene* scene = busyScene(writePicture(dir.path()), state.range(0) != 0);
    engine::render::SoftwareRenderer renderer;
    renderer.drawScene(scene);
    for (auto _ : state)
        renderer.drawScene(scene);
    state.counters["sprites"] = SPRITES;
    state.counters["labels"] = LABELS;
    state.counters["bands"] = engine::render::BlitBands::getBandCount();
    scene->release();
    engine::render::BlitBands::setBandCount(bands);
}
BENCHMARK(BM_FrameCached)->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 })->Unit(benchmark::kMillisecond);

// First frame of a screen: every label's picture is made.
void BM_FrameFirst(benchmark::State& state)
{
    engine::testing::TempDir dir("bench-render");
    engine::Scene* scene = busyScene(writePicture(dir.path()), false);
    engine::render::SoftwareRenderer renderer;
    for (auto _ : state) {
        renderer.clearCaches();
        renderer.drawScene(scene);
    }
    scene->release();
}
BENCHMARK(BM_FrameFirst)->Unit(benchmark::kMillisecond);

// The picture's worth of words copied: the floor under any frame.
void BM_FrameMemcpy(benchmark::State& state)
{
    std::size_t words
        = std::size_t(engine::render::SoftwareRenderer::DESIGN_WIDTH) * engine::render::SoftwareRenderer::DESIGN_HEIGHT;
    std::vector<uint32_t> from(words, 0x80402010u);
    std::vector<uint32_t> to(words);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), words * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

// The upright frame's blend alone: each sprite's and label's rectangle blended row by row with
// the renderer's blend from a plain buffer, at the node's opacity; nothing else of a frame.
void BM_PlainVectorLoop(benchmark::State& state)
{
    using engine::render::SoftwareRenderer;
    engine::testing::TempDir dir("bench-render");
    engine::Scene* scene = busyScene(writePicture(dir.path()), false);
    struct Area {
        int x, y, width, height;
        engine::Color4B color;
    };
    std::vector<Area> areas;
    int widest = 0;
    for (engine::Node* node : scene->getChildren()) {
        engine::Rect box = node->getBoundingBox();
        int left = std::max(0, static_cast<int>(std::floor(box.origin.x)));
        int right
            = std::min(SoftwareRenderer::DESIGN_WIDTH, static_cast<int>(std::floor(box.origin.x + box.size.width)));
        int top = std::max(
            0, SoftwareRenderer::DESIGN_HEIGHT - static_cast<int>(std::ceil(box.origin.y + box.size.height)));
        int bottom = std::min(SoftwareRenderer::DESIGN_HEIGHT,
            SoftwareRenderer::DESIGN_HEIGHT - static_cast<int>(std::ceil(box.origin.y)));
        if (left >= right || top >= bottom)
            continue;
        areas.push_back(Area {
            left, top, right - left, bottom - top, engine::Color4B(255, 255, 255, node->getDisplayedOpacity()) });
        widest = std::max(widest, right - left);
    }
    std::vector<uint32_t> texels(static_cast<std::size_t>(widest));
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = (i % 3 == 0 ? 0x80u : 0xffu) << 24 | static_cast<uint32_t>(i * 0x010203u & 0xffffffu);
    std::vector<uint32_t> frame(std::size_t(SoftwareRenderer::DESIGN_WIDTH) * SoftwareRenderer::DESIGN_HEIGHT);
    long long pixels = 0;
    for (auto _ : state) {
        std::fill(frame.begin(), frame.end(), 0xff000000u);
        for (const Area& area : areas)
            for (int row = area.y; row < area.y + area.height; ++row)
                engine::render::PixelBlend::blendSpan(texels.data(), true,
                    frame.data() + std::size_t(row) * SoftwareRenderer::DESIGN_WIDTH + area.x, area.width, area.color);
        benchmark::ClobberMemory();
    }
    for (const Area& area : areas)
        pixels += static_cast<long long>(area.width) * area.height;
    state.counters["pixels"] = static_cast<double>(pixels);
    scene->release();
}
BENCHMARK(BM_PlainVectorLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return SameRunRatios::runAll(argc, argv, 3, [](const SameRunRatios& ratios) {
        ratios.printRatio(
            "frame over a memcpy of the frame", "BM_FrameCached/0/0", "BM_FrameMemcpy", "none (the floor)");
        ratios.printRatio("frame, turned, over the upright frame", "BM_FrameCached/1/0", "BM_FrameCached/0/0", "none");
        ratios.printRatio("frame in one band over the plain vector loop (one thread each)", "BM_FrameCached/0/1",
            "BM_PlainVectorLoop", "<= 1.6x");
        // The goal's figure goes last.
        std::printf("frame, upright, in the renderer's own bands: %.2f ms, goal <= 2 ms in 4 bands\n",
            ratios.getSeconds("BM_FrameCached/0/0") * 1e3);
    });
}
