/*
 * Turns picture files or ready SDL surfaces into reference-counted textures that own their pixels.
 * Loading by file decodes first and then takes the same route as a ready surface, so both end in
 * an RGBA32 surface whose size is copied into the texture. The destructor frees that surface.
 */
#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"

#include <SDL.h>

namespace engine {

void* Texture2D::decodeFile(const std::string& fullPath)
{
    return ImageCodec::toRgba32(ImageCodec::load(fullPath));
}

void Texture2D::releaseThreadState()
{
    SDL_TLSCleanup();
}

Texture2D* Texture2D::createWithFile(const std::string& fullPath, const std::string& fileName)
{
    void* surface = decodeFile(fullPath);
    if (!surface) {
        log("Texture2D: cannot decode \"%s\": %s", fullPath.c_str(), ImageCodec::getError().c_str());
        return nullptr;
    }
    return createWithSurface(surface, fullPath, fileName);
}

Texture2D* Texture2D::createWithSurface(void* surface, const std::string& fullPath, const std::string& fileName)
{
    if (!surface)
        return nullptr;
    // From here on only the converted pointer is used; when it is null the call ends before a
    // texture exists.
    auto* sdlSurface = static_cast<SDL_Surface*>(ImageCodec::toRgba32(surface));
    if (!sdlSurface)
        return nullptr;
    auto* texture = new Texture2D();
    texture->mSurface = sdlSurface;
    texture->mWidth = sdlSurface->w;
    texture->mHeight = sdlSurface->h;
    texture->mPath = fullPath;
    texture->mFileName = fileName.empty() ? fullPath : fileName;
    texture->autorelease();
    return texture;
}

Color4B Texture2D::getPixel(int x, int y) const
{
    auto* surface = static_cast<const SDL_Surface*>(mSurface);
    if (!surface || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color4B(0, 0, 0, 0);
    // Rows lie pitch bytes apart, which can exceed width * 4, so the row is found in bytes and
    // only then indexed in 4-byte pixels. Widening y first keeps the product out of int
    // arithmetic.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    Color4B color;
    SDL_GetRGBA(word, surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

Texture2D::~Texture2D()
{
    if (mSurface)
        SDL_FreeSurface(static_cast<SDL_Surface*>(mSurface));
}

} // namespace engine
