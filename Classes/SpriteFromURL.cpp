/*
 * Fetches a picture over HTTP into a file, or takes a local file, and has the texture cache load
 * it; both ways meet in loadTexture and end in textureLoadCallback, which sets the texture and
 * runs the callback. Each wait, for the download and for the load, holds one reference on the
 * sprite, taken before the request goes out and given back as the last act of its answer. Inside
 * an answer a reference count of 1 therefore means that nobody else keeps the sprite, and no
 * further work is started.
 */
#include "SpriteFromURL.h"

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

#include <cstdio>

using namespace engine;

SpriteFromURL* SpriteFromURL::createWithURL(const std::string& url, const Callback& callback, const std::string& folder)
{
    auto* sprite = new SpriteFromURL();
    if (!sprite->initWithURL(url, callback, folder)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

SpriteFromURL* SpriteFromURL::createAsync(const std::string& path, const Callback& callback)
{
    auto* sprite = new SpriteFromURL();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    // Path and callback must be set before loadTexture, which passes mFilePath to the cache at
    // once.
    sprite->mFilePath = path;
    sprite->mCallback = callback;
    sprite->autorelease();
    sprite->loadTexture();
    return sprite;
}

SpriteFromURL::~SpriteFromURL() = default;

bool SpriteFromURL::initWithURL(const std::string& url, const Callback& callback, const std::string& folder)
{
    if (!Sprite::init())
        return false;
    // With folder "pics" and an address ending in "a/b.png" the file is pics/b.png under the
    // writable path. An address without a slash serves whole as the name. Addresses that end in
    // the same name share one file within a folder.
    mDirectory = FileUtils::getInstance()->getWritablePath() + folder;
    if (mDirectory.empty() || mDirectory.back() != '/')
        mDirectory += '/';
    const std::size_t slash = url.rfind('/');
    mFilePath = mDirectory + (slash == std::string::npos ? url : url.substr(slash + 1));
    mCallback = callback;

    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback(
        [this](HttpClient* client, HttpResponse* response) { httpRequestCallback(client, response); });
    // Held until the answer: a completion always finds the sprite.
    retain();
    HttpClient::getInstance()->sendImmediate(request);
    // Gives back the reference from new; the pointer must not be used after this.
    request->release();
    return true;
}

void SpriteFromURL::httpRequestCallback(HttpClient*, HttpResponse* response)
{
    if (!response || !response->isSucceed()) {
        log("SpriteFromURL: save path %s", mFilePath.c_str());
        log("SpriteFromURL: httpRequestCallback error %s", response ? response->getErrorBuffer() : "");
    } else {
        // The file name comes from the address: one ending in "/" names the folder itself.
        const bool hasName = mFilePath.back() != '/';
        if (hasName && FileUtils::getInstance()->createDirectory(mDirectory)) {
            if (FILE* file = std::fopen(mFilePath.c_str(), "wb")) {
                const std::vector<char>& body = *response->getResponseData();
                if (std::fwrite(body.data(), 1, body.size(), file) != body.size())
                    log("SpriteFromURL: short write to %s", mFilePath.c_str());
                std::fclose(file);
                // The load must see this file, not a picture cached from an earlier one.
                TextureCache::getInstance()->removeTextureForKey(mFilePath);
            }
        }
        // The download's own hold counts as one, so more than 1 means someone still wants the
        // picture. loadTexture takes its reference before the release below, so the sprite lives
        // on from one wait to the next.
        if (getReferenceCount() > 1)
            loadTexture();
    }
    // Reached on failure too, to balance the retain in initWithURL. It may destroy the sprite, so
    // no member can be touched after it.
    release();
}

void SpriteFromURL::loadTexture()
{
    // The lambda captures a bare this, so the hold must exist before the cache can answer;
    // textureLoadCallback gives it back.
    retain();
    TextureCache::getInstance()->addImageAsync(mFilePath, [this](Texture2D* texture) { textureLoadCallback(texture); });
}

void SpriteFromURL::textureLoadCallback(Texture2D* texture)
{
    // A null texture leaves the sprite as it is and the callback uncalled.
    if (getReferenceCount() > 1 && texture) {
        setTexture(texture);
        setTextureRect(Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
        if (mCallback)
            mCallback(this);
    }
    release();
}
