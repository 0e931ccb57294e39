#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace engine::render {

// Draws a scene in software onto a picture of the design size (SDL2's software renderer on a
// surface, so no display is needed). Design coordinates: origin bottom-left, y up.
// Game thread only: it reads the nodes while it draws.
class SoftwareRenderer {
public:
    static constexpr int DESIGN_WIDTH = 640;
    static constexpr int DESIGN_HEIGHT = 1136;

    // The picture the window shows and screenshots write, of the design size.
    static SoftwareRenderer& getInstance();

    explicit SoftwareRenderer(int width = DESIGN_WIDTH, int height = DESIGN_HEIGHT);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // False when SDL could not make the surface (out of memory); drawing then does nothing.
    bool isValid() const;
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }

    // Clears to black and draws the scene; a TransitionFade draws the scene it shows under its
    // cover. Null leaves the picture black.
    void drawScene(Scene* scene);
    // Clears to black and draws what the Director shows now (the running fade, if any).
    void drawRunningScene();

    // What a touch at design point `at` meets: `scene` walked in the order drawScene draws it,
    // with nothing drawn, looking at what would land on that point.
    struct Probe {
        // The walk reached target; a hidden ancestor stops it.
        bool drawn = false;
        // The top-most sprite, label or colour layer that would show a pixel at `at` after
        // target (target's own subtree aside) and takes touches there, itself or through a
        // node it belongs to that is not an ancestor of target; null when none.
        const Node* cover = nullptr;
        // The clipping node that cuts `at` out of target's picture.
        const Node* clipper = nullptr;
        // A fade's cover lies over the whole picture.
        bool faded = false;
    };
    Probe probe(Scene* scene, const Node* target, const Vec2& at);
    // The same for what the Director shows now.
    Probe probeRunningScene(const Node* target, const Vec2& at);

    // Writes the picture as PNG; false (and a log line) when the file cannot be written.
    bool savePNG(const std::string& path) const;
    // The pixel at design point (x, y), origin bottom-left; transparent black outside.
    Color4B getPixel(int x, int y) const;
    // The picture's pixels, rows top first, 32-bit ARGB words in native byte order.
    const uint32_t* getPixels() const;
    // Bytes per row of getPixels().
    int getPitch() const;

    // Off: clears, colour layers, rectangles and clipping nodes drawn by SDL alone, as before
    // they went straight onto the picture, for comparing the two. On by default.
    void setDirectPaths(bool direct);

    // Drops the cached textures, label pictures and clipped quads' samples (they are remade on
    // demand).
    void clearCaches();
    std::size_t getCachedTextureCount() const;
    std::size_t getCachedLabelCount() const;
    // Clipped quads laid from SDL's samples of them.
    std::size_t getCachedSampleCount() const;

    struct Impl;

private:
    int mWidth;
    int mHeight;
    std::unique_ptr<Impl> mImpl;
};

} // namespace engine::render
