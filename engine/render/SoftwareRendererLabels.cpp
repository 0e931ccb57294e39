// TrueType labels: the text laid out as the label measured it, outline and shadow included,
// made into a picture once per look and drawn as a quad with the node's transform.

#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::render {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The surface is freed when the pointer goes, and a null one is allowed: unique_ptr skips its
// deleter then, so a failed SDL call can be wrapped as it is and tested afterwards.
SurfacePtr makeSurface(SDL_Surface* surface)
{
    return SurfacePtr(surface, SDL_FreeSurface);
}

// Straight-alpha "over" of src onto dst at (x, y); both ARGB8888. SDL's own blit would
// darken the edges of glyphs laid onto a transparent picture.
void blendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y)
{
    for (int row = 0; row < src->h; ++row) {
        int dy = y + row;
        // Rows and columns off the picture are skipped one by one, so x and y may be negative, as
        // they can be for a rim shifted back by the outline.
        if (dy < 0 || dy >= dst->h)
            continue;
        auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + row * src->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int col = 0; col < src->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w)
                continue;
            uint32_t s = from[col];
            uint32_t sa = s >> 24;
            if (sa == 0)
                continue;
            uint32_t d = to[dx];
            uint32_t da = d >> 24;
            // An opaque source hides what lay there, and over a transparent pixel the mix would
            // come out as the source anyway.
            if (sa == 255 || da == 0) {
                to[dx] = s;
                continue;
            }
            // out = s*sa + d*da*(1-sa), over outA
            uint32_t dw = da * (255 - sa) / 255;
            // With sa 128 over an opaque pixel, dw is 127 and oa 255, so a channel of 200 over 100
            // becomes (25600 + 12700) / 255 = 150. Here sa is at least 1, so the division by oa is
            // defined, and oa cannot pass 255.
            uint32_t oa = sa + dw;
            auto channel = [&](int shift) {
                uint32_t sc = (s >> shift) & 0xff;
                uint32_t dc = (d >> shift) & 0xff;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            to[dx] = (oa << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

// Gives null when either the rendering or the conversion fails; labelPicture then leaves out that
// one layer of the line and goes on.
SurfacePtr renderLine(TTF_Font* font, const std::string& line, const Color4B& color)
{
    SDL_Color fg { color.r, color.g, color.b, color.a };
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), fg);
    if (!glyphs)
        return makeSurface(nullptr);
    // blendOver reads whole 32-bit words with alpha on top, so the glyphs must be in exactly this
    // format. The unconverted surface is freed whether or not this succeeds.
    SurfacePtr converted = makeSurface(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(glyphs);
    return converted;
}

// Everything of a label's look but its text and font file, as plain bytes for the cache key:
// built every frame for every label, so no number goes through text. Four-byte fields only,
// so there is no padding to differ.
struct LookNumbers {
    float fontSize = 0;
    uint32_t text = 0, outline = 0, shadow = 0;
    int32_t outlineSize = 0;
    int32_t shadowEnabled = 0;
    float shadowWidth = 0, shadowHeight = 0;
    float width = 0, height = 0;
    int32_t hAlignment = 0, vAlignment = 0;
    float lineHeight = 0;
};

// A field added to LookNumbers must be counted here and filled in lookKey; otherwise labels that
// differ only in it would share one picture.
static_assert(sizeof(LookNumbers) == 13 * 4, "no padding in the key");

uint32_t packed(const Color4B& c)
{
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Whatever labelPicture reads to lay out or colour the text has to be in this key. The node's
// displayed colour is left out on purpose of the cache: drawLabel hands it to drawQuad, so a fade
// needs no new picture.
std::string lookKey(const Label* label)
{
    LookNumbers numbers;
    numbers.fontSize = label->getFontSize();
    numbers.text = packed(label->getTextColor());
    numbers.outline = packed(label->getOutlineColor());
    numbers.outlineSize = label->getOutlineSize();
    // With the shadow off its fields stay zero, so labels that differ only in an unused shadow
    // setting share a picture.
    if (label->isShadowEnabled()) {
        numbers.shadowEnabled = 1;
        numbers.shadow = packed(label->getShadowColor());
        numbers.shadowWidth = label->getShadowOffset().width;
        numbers.shadowHeight = label->getShadowOffset().height;
    }
    numbers.width = label->getContentSize().width;
    numbers.height = label->getContentSize().height;
    numbers.hAlignment = static_cast<int>(label->getHorizontalAlignment());
    numbers.vAlignment = static_cast<int>(label->getVerticalAlignment());
    numbers.lineHeight = label->getLineHeight();

    const std::string& text = label->getString();
    const std::string& font = label->getFontPath();
    std::string key;
    key.reserve(text.size() + font.size() + 2 + sizeof numbers);
    key += text;
    // The separator keeps text "ab" with font "c" apart from text "a" with font "bc".
    key += '\x1f';
    key += font;
    key += '\x1f';
    // The length is given because the numbers hold zero bytes, at which a plain C-string append
    // would stop.
    key.append(reinterpret_cast<const char*>(&numbers), sizeof numbers);
    return key;
}

} // namespace

// The texture and the pixels handed back both belong to the labels cache, so the caller must not
// free them. On failure both are null and nothing is cached, so the next draw tries again.
SDL_Texture* SoftwareRenderer::Impl::labelPicture(Label* label, const SDL_Surface** pixels)
{
    *pixels = nullptr;
    auto* font = static_cast<TTF_Font*>(label->getFontHandle());
    const Size& size = label->getContentSize();
    // Rounded up so that a fraction of a pixel is not cut off: a width of 100.2 gives 101 columns.
    int pictureWidth = static_cast<int>(std::ceil(size.width));
    int pictureHeight = static_cast<int>(std::ceil(size.height));
    if (!font || label->getString().empty() || pictureWidth <= 0 || pictureHeight <= 0)
        return nullptr;

    std::string key = lookKey(label);
    auto found = labels.find(key);
    if (found != labels.end()) {
        found->second.lastUsed = frame;
        *pixels = found->second.pixels;
        return found->second.texture;
    }

    SurfacePtr picture
        = makeSurface(SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture)
        return nullptr;
    SDL_FillRect(picture.get(), nullptr, 0);

    const auto& lines = label->getLines();
    int outline = std::max(label->getOutlineSize(), 0);
    float lineHeight = label->getLineHeight();
    // As the label measured itself: line skips between lines, one font height for the last.
    float textHeight = lineHeight * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(font));
    float top = static_cast<float>(outline);
    // Three lines with a skip of 30 and a font height of 28 are 88 high. In a label 100 high with
    // an outline of 2, top is 2 for TOP, 6 for CENTER and 10 for BOTTOM. Centring needs no outline
    // term, as the rim adds the same on both sides.
    switch (label->getVerticalAlignment()) {
    case TextVAlignment::TOP:
        break;
    case TextVAlignment::CENTER:
        top = (size.height - textHeight) / 2;
        break;
    case TextVAlignment::BOTTOM:
        top = size.height - textHeight - static_cast<float>(outline);
        break;
    }

    int fontOutline = TTF_GetFontOutline(font);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An empty line has nothing to render, but it still counts in i, so the lines below it
        // keep their distance.
        if (line.empty())
            continue;
        float width = label->measureLineWidth(line);
        float left = static_cast<float>(outline);
        if (label->getHorizontalAlignment() == TextHAlignment::CENTER)
            left = (size.width - width) / 2;
        else if (label->getHorizontalAlignment() == TextHAlignment::RIGHT)
            left = size.width - width - static_cast<float>(outline);
        int x = static_cast<int>(std::lround(left));
        int y = static_cast<int>(std::lround(top + lineHeight * static_cast<float>(i)));

        // The layers go back to front: shadow, rim, text. Shadow and text are rendered without an
        // outline, whatever the shared font was set to before.
        TTF_SetFontOutline(font, 0);
        if (label->isShadowEnabled()) {
            // The offset is y up; the picture's rows go down.
            if (SurfacePtr shadow = renderLine(font, line, label->getShadowColor()))
                blendOver(shadow.get(), picture.get(), x + static_cast<int>(label->getShadowOffset().width),
                    y - static_cast<int>(label->getShadowOffset().height));
        }
        if (outline > 0) {
            // Outlined glyphs are larger by the outline on each side, so the rim is laid that much
            // further left and up to sit around the text: with x 10 and an outline of 2 it starts
            // at column 8.
            TTF_SetFontOutline(font, outline);
            if (SurfacePtr rim = renderLine(font, line, label->getOutlineColor()))
                blendOver(rim.get(), picture.get(), x - outline, y - outline);
            TTF_SetFontOutline(font, 0);
        }
        if (SurfacePtr text = renderLine(font, line, label->getTextColor()))
            blendOver(text.get(), picture.get(), x, y);
    }
    // The font is shared with every label of its file and size.
    TTF_SetFontOutline(font, fontOutline);

    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture.get());
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The pixels stay for the direct blit.
    *pixels = picture.get();
    // Reached only after a miss, so no older entry is overwritten. release() hands the surface to
    // the entry, which keeps *pixels valid after picture goes out of scope.
    labels[key] = LabelEntry { texture, picture.release(), frame };
    return texture;
}

void SoftwareRenderer::Impl::drawLabel(Label* label, const AffineTransform& world)
{
    const SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = labelPicture(label, &pixels);
    if (!texture)
        return;
    const Size& size = label->getContentSize();
    // The same rounding as in labelPicture, so one texel covers one unit of the node; the bare
    // size would squeeze the picture slightly.
    float w = std::ceil(size.width);
    float h = std::ceil(size.height);
    const Vec2 corners[4] = { { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
    // Node space has y up while the picture's first row is its top, so the bottom corners take v =
    // 1 and the top ones v = 0.
    static const SDL_FPoint uv[4] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    drawQuad(texture, world, corners, uv, displayedColor(label), pixels);
}

} // namespace engine::render
