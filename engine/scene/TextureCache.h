#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

// Textures by absolute path. The cache retains every texture it holds.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Resolves the name through the search paths and decodes it once; null when missing.
    Texture2D* addImage(const std::string& fileName);
    // Decodes on a worker thread; the callback runs on the game thread with the texture, or
    // with null when the file is missing or broken. Registered as a background task.
    void addImageAsync(const std::string& fileName, const std::function<void(Texture2D*)>& callback);
    // Null when the texture is not cached.
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return mTextures.size(); }

    // Seconds a decode may take before the headless loop stops waiting for it.
    static constexpr double ASYNC_TIMEOUT_SECONDS = 10.0;

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> mTextures;
};

} // namespace engine
