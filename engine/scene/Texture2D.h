#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace engine {

// A decoded picture kept in memory. Holds the pixels as an SDL_Surface (RGBA32) behind an
// opaque pointer so no SDL header leaks into the engine's public headers.
class Texture2D : public Ref {
public:
    // Decodes a file synchronously; null (and a log line) when it cannot be read.
    static Texture2D* createWithFile(const std::string& fullPath, const std::string& fileName = "");
    // Takes ownership of an SDL_Surface*; the surface is converted to RGBA32 when needed.
    static Texture2D* createWithSurface(void* surface, const std::string& fullPath, const std::string& fileName = "");
    ~Texture2D() override;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(static_cast<float>(mWidth), static_cast<float>(mHeight)); }
    // Absolute path the pixels came from.
    const std::string& getPath() const { return mPath; }
    // The name the picture was first asked for ("splash.png"), for dumps.
    const std::string& getFileName() const { return mFileName; }
    // SDL_Surface* in SDL_PIXELFORMAT_RGBA32, owned by the texture; for the renderer only.
    void* getSurface() const { return mSurface; }
    // The colour at pixel (x, y), rows from the top; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;

    // Decodes a file into an RGBA32 SDL_Surface*; null on failure. Safe on any thread.
    static void* decodeFile(const std::string& fullPath);
    // Frees what the image library keeps per thread (its last error); a decode thread of our
    // own calls this before it ends, since the library only does so for its own threads.
    static void releaseThreadState();

private:
    Texture2D() = default;
    void* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    std::string mPath;
    std::string mFileName;
};

} // namespace engine
