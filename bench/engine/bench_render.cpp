// One off-screen frame of a busy screen: 2,000 sprites and 200 outlined labels.

#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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
void BM_FrameCached(benchmark::State& state)
{
    engine::testing::TempDir dir("bench-render");
    engine::Scene* scene = busyScene(writePicture(dir.path()), state.range(0) != 0);
    engine::render::SoftwareRenderer renderer;
    renderer.drawScene(scene);
    for (auto _ : state)
        renderer.drawScene(scene);
    state.counters["sprites"] = SPRITES;
    state.counters["labels"] = LABELS;
    scene->release();
}
BENCHMARK(BM_FrameCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

} // namespace

BENCHMARK_MAIN();
