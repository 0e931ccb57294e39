/*
 * Walks a scene tree and paints it onto one SDL surface in two ways: triangles handed to SDL, and
 * blits queued for direct writing into the same pixels. A frame runs beginFrame, drawWhole,
 * endFrame. drawTree passes each visible node with its world transform down to drawSelf, and
 * shapes end in drawQuad or fillTriangles, which try the direct paths before submit gives them to
 * SDL. Paint order holds because the queue is laid before SDL draws here, and SDL is flushed
 * before a blit is queued. A probe or bounds walk uses the same route but only takes notes.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>

namespace engine::render {

namespace {
// Label pictures not drawn for this many frames are dropped.
constexpr uint64_t LABEL_KEEP_FRAMES = 120;

// What the Director shows: the running fade, if any, else the running scene.
Scene* shownScene()
{
    Director* director = Director::getInstance();
    if (TransitionFade* fade = director->getTransition())
        return fade;
    return director->getRunningScene();
}
} // namespace

SDL_Color displayedColor(const Node* node)
{
    Color3B color = node->getDisplayedColor();
    return SDL_Color { color.r, color.g, color.b, node->getDisplayedOpacity() };
}

// Either failure leaves both surface and renderer null, so isValid() need only test the renderer.
// The single bandTexels entry serves band 0, which layBlits() uses when it works on the calling
// thread.
SoftwareRenderer::Impl::Impl(int width_, int height_)
    : width(width_)
    , height(height_)
    , clipArea { 0, 0, width_, height_ }
    , whiteRow(static_cast<std::size_t>(std::max(width_, 0)), 0xffffffffu)
    , bandTexels(1)
{
    pendingBlits.reserve(4096);
    // Bands read the offsets while more are added, so the vector must not move under them. At 640
    // x 1136 this reserves 1776 * 4 + 4096 = 11200 offsets, and one blit adds at most 1776.
    // queueBlit() lays the queue and enlarges it before the room runs out.
    blitOffsets.reserve(static_cast<std::size_t>(std::max(width_ + height_, 0)) * 4 + 4096);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("renderer: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("renderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

// Textures belong to their SDL renderer, so they are destroyed before it, and each renderer goes
// before the surface it draws on.
SoftwareRenderer::Impl::~Impl()
{
    // The bands read the queue and the pictures below until they are done.
    layBlits();
    for (auto& [key, entry] : textures)
        SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : labels) {
        SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.pixels);
    }
    for (auto& targets : clipTargets) {
        SDL_DestroyTexture(targets.content);
        SDL_DestroyTexture(targets.stencil);
    }
    for (auto& [key, entry] : samples)
        SDL_FreeSurface(entry.samples);
    if (sampleRenderer)
        SDL_DestroyRenderer(sampleRenderer);
    if (sampleSurface)
        SDL_FreeSurface(sampleSurface);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
}

void SoftwareRenderer::Impl::beginFrame()
{
    // The frame number is the clock for label ages: endFrame() compares it with each entry's
    // lastUsed.
    ++frame;
    SDL_SetRenderTarget(renderer, nullptr);
    if (!directPaths) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        return;
    }
    // queueBlit() takes its row and column ranges as given, so a clip left from earlier is reset
    // here rather than relied on.
    setClipArea(SDL_Rect { 0, 0, width, height });
    // SDL's clear streams past the cache, so every blend after it fetched its pixel from memory.
    // As the first blit each band clears its own rows, into its own cache, while the scene is
    // walked.
    PendingBlit clear(nullptr, false, Color4B(0, 0, 0, 255));
    // A fill with alpha 255 overwrites the pixels instead of blending, so nothing of the last
    // frame shows through.
    clear.fill = true;
    queueBlit(clear, 0, height, 0, width);
}

// The clip is kept twice: clipArea for blits, which bypass SDL, and SDL's own for its triangles.
// Blits are cut to clipArea when queued, so changing it later does not affect those already
// waiting.
void SoftwareRenderer::Impl::setClipArea(const SDL_Rect& area)
{
    clipArea = area;
    bool whole = area.x == 0 && area.y == 0 && area.w == width && area.h == height;
    SDL_RenderSetClipRect(renderer, whole ? nullptr : &area);
}

void SoftwareRenderer::Impl::endFrame()
{
    // Queued blits hold pointers to picture pixels, so they must be laid before the loops below
    // free any of them.
    layBlits();
    SDL_RenderFlush(renderer);
    // Textures whose Texture2D has gone, and label pictures nobody showed for a while.
    for (auto it = textures.begin(); it != textures.end();) {
        // The owner is a weak reference that turns empty when the Texture2D dies. The map key is
        // then a stale address and must not be dereferenced.
        if (!it->second.owner) {
            dropSamples(it->second.texture, 0);
            SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = labels.begin(); it != labels.end();) {
        // A label last used in frame 10 is still kept in frame 130, where the difference is
        // exactly 120, and goes in frame 131.
        if (frame - it->second.lastUsed > LABEL_KEEP_FRAMES) {
            dropSamples(it->second.texture, 0);
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.pixels);
            it = labels.erase(it);
        } else {
            ++it;
        }
    }
    dropSamples(nullptr, LABEL_KEEP_FRAMES);
}

// A null scene fails the cast and the second test, so the cleared picture stays as it is. A fade's
// cover is drawn last because it must lie over everything in the shown scene.
void SoftwareRenderer::Impl::drawWhole(Scene* scene)
{
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
        if (Scene* shown = fade->getShownScene())
            drawTree(shown, AffineTransform::IDENTITY);
        drawCover(fade->getFadeColor(), fade->getCoverOpacity());
    } else if (scene) {
        drawTree(scene, AffineTransform::IDENTITY);
    }
}

void SoftwareRenderer::Impl::drawTree(Node* node, const AffineTransform& parentWorld)
{
    // Hiding a node hides its whole subtree. In a probe this also means a target below it is never
    // reached, so `drawn` stays false.
    if (!node->isVisible())
        return;
    AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
    // A probe notes where the target comes in the order and keeps its subtree out of the covers.
    bool isTarget = probeWalk && node == probeWalk->target;
    if (isTarget) {
        probeWalk->insideTarget = true;
        if (probeWalk->cutBy)
            probeWalk->result.clipper = probeWalk->cutBy;
    }
    // A clipping node without a stencil cuts nothing and is drawn like a plain node.
    if (auto* clipper = dynamic_cast<ClippingNode*>(node); clipper && clipper->getStencil()) {
        if (probeWalk)
            probeClipping(clipper, world);
        else
            drawClipping(clipper, world);
    } else {
        drawContents(node, world);
    }
    // Cleared only after the subtree is done, so whatever comes later in the walk can count as a
    // cover again.
    if (isTarget) {
        probeWalk->insideTarget = false;
        probeWalk->result.drawn = true;
    }
}

void SoftwareRenderer::Impl::drawContents(Node* node, const AffineTransform& world)
{
    // Children are kept sorted by z, then arrival: the negative ones go behind the parent.
    const auto& children = node->getChildren();
    // With children at z -1, 0 and 2, the first loop draws -1, then the node itself is drawn, then
    // 0 and 2. The index carries on between the loops, so no child is drawn twice.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawTree(children[i], world);
    drawSelf(node, world);
    for (; i < children.size(); ++i)
        drawTree(children[i], world);
}

// The first matching cast wins, so a type derived from another one listed here has to be tested
// before its base. A node of none of these types draws nothing itself, though its children still
// do.
void SoftwareRenderer::Impl::drawSelf(Node* node, const AffineTransform& world)
{
    // submit() receives only triangles, so the node they come from is noted here for the probe.
    if (probeWalk)
        probeWalk->drawing = node;
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        drawSprite(sprite, world);
    else if (auto* label = dynamic_cast<Label*>(node))
        drawLabel(label, world);
    else if (auto* layer = dynamic_cast<LayerColor*>(node))
        drawLayerColor(layer, world);
    else if (auto* shapes = dynamic_cast<DrawNode*>(node))
        drawDrawNode(shapes, world);
    else if (auto* timer = dynamic_cast<ProgressTimer*>(node))
        drawProgressTimer(timer, world);
    else if (auto* particles = dynamic_cast<ParticleSystem*>(node))
        drawParticles(particles, world);
}

// Flips y, since the surface counts down from the top: on a height of 1136, design y 100 lands at
// 1036.
SDL_FPoint SoftwareRenderer::Impl::toSurface(const AffineTransform& world, const Vec2& point) const
{
    Vec2 p = world.apply(point);
    return SDL_FPoint { p.x, static_cast<float>(height) - p.y };
}

void SoftwareRenderer::Impl::submit(
    SDL_Texture* texture, std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, const SDL_Surface* pixels)
{
    submit(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
        static_cast<int>(indices.size()), pixels);
}

// Last step for every shape that no direct path took. The vertices are not const because the
// stencil pass overwrites their colours in place.
void SoftwareRenderer::Impl::submit(SDL_Texture* texture, SDL_Vertex* vertices, int vertexCount, const int* indices,
    int indexCount, const SDL_Surface* pixels)
{
    if (vertexCount == 0 || indexCount == 0)
        return;
    // Comes before the off-picture test, so a probe also sees shapes that lie outside the picture.
    if (probeWalk) {
        probeTriangles(vertices, indices, indexCount, texture ? pixels : nullptr);
        return;
    }
    // Shapes wholly off the picture cost a pass over their triangles for nothing.
    float minX = vertices[0].position.x;
    float maxX = minX;
    float minY = vertices[0].position.y;
    float maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // The far edges are exclusive: on a 640 wide picture a shape starting at x 640 touches no
    // pixel, while one starting at 639.5 goes on.
    if (maxX < 0 || maxY < 0 || minX >= static_cast<float>(width) || minY >= static_cast<float>(height))
        return;
    if (boundsWalk) {
        BoundsWalk& walk = *boundsWalk;
        // The first shape sets the box and later ones widen it; without `any`, the box's starting
        // values would count as a shape. The box is not cut to the picture, so it may reach past
        // the edges.
        walk.minX = walk.any ? std::min(walk.minX, minX) : minX;
        walk.minY = walk.any ? std::min(walk.minY, minY) : minY;
        walk.maxX = walk.any ? std::max(walk.maxX, maxX) : maxX;
        walk.maxY = walk.any ? std::max(walk.maxY, maxY) : maxY;
        walk.any = true;
        return;
    }
    if (coverageOnly) {
        // The stencil's shapes count wherever they fall, whatever their pixels.
        texture = nullptr;
        for (int i = 0; i < vertexCount; ++i)
            vertices[i].color = SDL_Color { 255, 255, 255, 255 };
    }
    if (texture)
        SDL_SetTextureBlendMode(texture, blendMode);
    // Blits queued earlier belong under these triangles. Left waiting, they would be written over
    // them.
    layBlits();
    SDL_SetRenderDrawBlendMode(renderer, blendMode);
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
}

// Corners and uv run bottom-left, bottom-right, top-right, top-left; blitQuad() and both index
// lists depend on that order.
void SoftwareRenderer::Impl::drawQuad(SDL_Texture* texture, const AffineTransform& world, const Vec2 corners[4],
    const SDL_FPoint uv[4], SDL_Color color, const SDL_Surface* pixels)
{
    // In the stencil pass a fully clear quad still counts, because submit() replaces its colour
    // with opaque white.
    if (color.a == 0 && !coverageOnly)
        return;
    SDL_Vertex vertices[5];
    for (int i = 0; i < 4; ++i)
        vertices[i] = SDL_Vertex { toSurface(world, corners[i]), color, uv[i] };
    if (texture && pixels && !probeWalk && !boundsWalk && blitQuad(pixels, vertices, color))
        return;
    // SDL draws two triangles that make an upright rectangle as one blit, which cannot turn
    // the picture a quarter: such quads go as a fan around their centre instead.
    bool upright = vertices[0].position.x == vertices[1].position.x && vertices[1].position.y == vertices[2].position.y;
    // The test holds when the bottom-left to bottom-right edge runs straight up or down, which
    // means a quarter turn. A quad that is not turned has different x values there and goes on to
    // the two plain triangles.
    if (texture && upright) {
        SDL_Vertex centre {};
        // The mean of four corners is the centre of a parallelogram. Averaging the texture
        // coordinates the same way keeps the picture in place: corners at u 0, 1, 1, 0 give 0.5.
        for (int i = 0; i < 4; ++i) {
            centre.position.x += vertices[i].position.x / 4;
            centre.position.y += vertices[i].position.y / 4;
            centre.tex_coord.x += vertices[i].tex_coord.x / 4;
            centre.tex_coord.y += vertices[i].tex_coord.y / 4;
        }
        centre.color = color;
        vertices[4] = centre;
        static const int fan[] = { 4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0 };
        if (drawSampled(texture, pixels, vertices, 5, fan, 12))
            return;
        submit(texture, vertices, 5, fan, 12, pixels);
        return;
    }
    static const int indices[] = { 0, 1, 2, 0, 2, 3 };
    if (drawSampled(texture, pixels, vertices, 4, indices, 6))
        return;
    submit(texture, vertices, 4, indices, 6, pixels);
}

void SoftwareRenderer::Impl::fillTriangles(
    const AffineTransform& world, const std::vector<Vec2>& points, const std::vector<int>& indices, SDL_Color color)
{
    if (indices.empty() || (color.a == 0 && !coverageOnly))
        return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (const auto& point : points)
        vertices.push_back(SDL_Vertex { toSurface(world, point), color, SDL_FPoint { 0, 0 } });
    static const int rectangle[] = { 0, 1, 2, 0, 2, 3 };
    // fillRect() reads exactly four vertices as successive corners, so both the count and this
    // index order must match. Comparing with both end iterators also rejects lists that are
    // shorter or longer.
    if (vertices.size() == 4 && std::equal(indices.begin(), indices.end(), std::begin(rectangle), std::end(rectangle))
        && fillRect(vertices.data(), color))
        return;
    if (drawSampled(nullptr, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
            static_cast<int>(indices.size())))
        return;
    submit(nullptr, vertices, indices);
}

void SoftwareRenderer::Impl::drawCover(const Color3B& color, uint8_t opacity)
{
    if (opacity == 0)
        return;
    if (probeWalk) {
        probeWalk->result.faded = true;
        return;
    }
    // The cover reaches every pixel, so it replaces whatever box the walk had gathered.
    if (boundsWalk) {
        *boundsWalk = BoundsWalk { 0, 0, static_cast<float>(width), static_cast<float>(height), true };
        return;
    }
    layBlits();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, opacity);
    SDL_RenderFillRect(renderer, nullptr);
}

// Entries are keyed by address, which a later Texture2D may reuse, so a hit counts only while its
// owner is alive. The SDL texture is a copy of the surface, so pixels changed afterwards do not
// show until the entry is remade.
SDL_Texture* SoftwareRenderer::Impl::textureFor(Texture2D* texture)
{
    if (!texture || !texture->getSurface())
        return nullptr;
    auto it = textures.find(texture);
    if (it != textures.end()) {
        if (it->second.owner)
            return it->second.texture;
        // A new texture at the address of one that is gone; blits queued from its samples go
        // down first.
        layBlits();
        dropSamples(it->second.texture, 0);
        SDL_DestroyTexture(it->second.texture);
        textures.erase(it);
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, static_cast<SDL_Surface*>(texture->getSurface()));
    // A failure is not remembered: the next draw tries again and logs again.
    if (!made) {
        log("renderer: cannot use picture %s: %s", texture->getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    textures[texture] = TextureEntry { WeakRef<Texture2D>(texture), made };
    return made;
}

// --- SoftwareRenderer ---

SoftwareRenderer& SoftwareRenderer::getInstance()
{
    static SoftwareRenderer shared;
    return shared;
}

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : mWidth(width)
    , mHeight(height)
    , mImpl(std::make_unique<Impl>(width, height))
{
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the public header
// only declares.
SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::isValid() const
{
    return mImpl->renderer != nullptr;
}

void SoftwareRenderer::drawScene(Scene* scene)
{
    if (!isValid())
        return;
    mImpl->beginFrame();
    mImpl->drawWhole(scene);
    mImpl->endFrame();
}

void SoftwareRenderer::drawRunningScene()
{
    drawScene(shownScene());
}

SoftwareRenderer::Probe SoftwareRenderer::probeRunningScene(const Node* target, const Vec2& at)
{
    return probe(shownScene(), target, at);
}

bool SoftwareRenderer::savePNG(const std::string& path) const
{
    // Writes whatever the surface holds, so call it after drawScene() has returned, when the queue
    // has been laid.
    if (!isValid()) {
        log("renderer: no picture to write to %s", path.c_str());
        return false;
    }
    if (!ImageCodec::savePng(mImpl->surface, path)) {
        log("renderer: cannot write %s: %s", path.c_str(), ImageCodec::getError().c_str());
        return false;
    }
    return true;
}

Color4B SoftwareRenderer::getPixel(int x, int y) const
{
    if (!isValid() || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color4B(0, 0, 0, 0);
    // Rows are stored top first: on a height of 1136, y 0 reads row 1135 and y 1135 reads row 0.
    int row = mHeight - 1 - y;
    // The pitch is in bytes and may include padding, so the step between rows is pitch / 4 words
    // and not the width.
    uint32_t word = getPixels()[row * (getPitch() / 4) + x];
    Color4B color;
    SDL_GetRGBA(word, mImpl->surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

// The pointer goes to the live surface, not a copy: the next drawScene() changes what it shows,
// and it ends with this renderer.
const uint32_t* SoftwareRenderer::getPixels() const
{
    return isValid() ? static_cast<const uint32_t*>(mImpl->surface->pixels) : nullptr;
}

int SoftwareRenderer::getPitch() const
{
    return isValid() ? mImpl->surface->pitch : 0;
}

// Read by beginFrame() for the clear and by fillRect() for rectangles. blitQuad() does not look at
// it, so textured quads outside clips are still blitted when it is off.
void SoftwareRenderer::setDirectPaths(bool direct)
{
    mImpl->directPaths = direct;
}

// Call it between frames. endFrame() has laid the queue by then, so no waiting blit points into
// the surfaces freed here.
void SoftwareRenderer::clearCaches()
{
    for (auto& [key, entry] : mImpl->textures)
        SDL_DestroyTexture(entry.texture);
    mImpl->textures.clear();
    for (auto& [key, entry] : mImpl->labels) {
        SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.pixels);
    }
    mImpl->labels.clear();
    for (auto& [key, entry] : mImpl->samples)
        SDL_FreeSurface(entry.samples);
    mImpl->samples.clear();
    mImpl->seenQuads.clear();
    // The byte total has to go back to zero together with the samples it counts.
    mImpl->sampleBytes = 0;
}

// Entries whose Texture2D has died still count until the next endFrame() removes them.
std::size_t SoftwareRenderer::getCachedTextureCount() const
{
    return mImpl->textures.size();
}

std::size_t SoftwareRenderer::getCachedLabelCount() const
{
    return mImpl->labels.size();
}

std::size_t SoftwareRenderer::getCachedSampleCount() const
{
    return mImpl->samples.size();
}

} // namespace engine::render
