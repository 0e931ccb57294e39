/*
 * Loads pictures by resolved path and shares the resulting textures, holding one reference on each
 * until its entry is removed. A synchronous load looks in the map, then among the preloaded
 * surfaces, then decodes the file. An asynchronous load decodes on its own thread and posts the
 * rest to the game thread's queue, so the worker itself does not touch the map.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PreloadedPictures.h"
#include "engine/scene/Texture2D.h"

#include <thread>

namespace engine {

TextureCache* TextureCache::getInstance()
{
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& fileName)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("TextureCache: \"%s\" not found", fileName.c_str());
        return nullptr;
    }
    if (auto it = mTextures.find(path); it != mTextures.end())
        return it->second;
    void* preloaded = PreloadedPictures::getInstance().take(path);
    // Either way the texture ends up owning the surface. A failed load leaves no entry, so the
    // next call for this path tries again.
    Texture2D* texture = preloaded ? Texture2D::createWithSurface(preloaded, path, fileName)
                                   : Texture2D::createWithFile(path, fileName);
    if (!texture)
        return nullptr;
    texture->retain();
    mTextures[path] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& fileName, const std::function<void(Texture2D*)>& callback)
{
    // The path is resolved here: FileUtils belongs to the game thread.
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("TextureCache: \"%s\" not found", fileName.c_str());
        // Posted rather than called here, so a missing file reports through the queue just as a
        // finished decode does.
        GameThreadQueue::getInstance().post([callback] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    // Begun before the thread exists, so a wait that starts right after this call already counts
    // the decode.
    uint64_t task = BackgroundTasks::getInstance().begin(ASYNC_TIMEOUT_SECONDS);
    std::thread([this, path, fileName, callback, task] {
        void* surface = Texture2D::decodeFile(path);
        Texture2D::releaseThreadState();
        GameThreadQueue::getInstance().post([this, path, fileName, callback, surface] {
            Texture2D* texture = nullptr;
            // Two requests for one file can be in flight at once: the first to get here fills the
            // entry and the second hands out that same texture. Its own surface goes into a
            // texture nobody retains, which frees it.
            if (auto it = mTextures.find(path); it != mTextures.end()) {
                // Loaded meanwhile: keep the cached one.
                Texture2D::createWithSurface(surface, path, fileName);
                texture = it->second;
            } else if (surface) {
                texture = Texture2D::createWithSurface(surface, path, fileName);
                if (texture) {
                    texture->retain();
                    mTextures[path] = texture;
                }
            } else {
                // The library's error text is kept per thread and the worker has already dropped
                // its own, so only the path is logged.
                log("TextureCache: cannot decode \"%s\"", path.c_str());
            }
            if (callback)
                callback(texture);
        });
        // Ended only after the post: once the task counts as finished, its callback is already in
        // the queue.
        BackgroundTasks::getInstance().end(task);
    }).detach();
}

Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    // A name that no longer resolves is tried as the key itself, so an absolute path still finds
    // its entry.
    auto it = mTextures.find(path.empty() ? fileName : path);
    return it == mTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = mTextures.begin(); it != mTextures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            mTextures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName)
{
    if (Texture2D* texture = getTextureForKey(fileName))
        removeTexture(texture);
}

void TextureCache::removeAllTextures()
{
    for (auto& [path, texture] : mTextures)
        texture->release();
    mTextures.clear();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
