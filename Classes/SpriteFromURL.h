#pragma once

#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
class Texture2D;
} // namespace engine

// A sprite whose picture comes from the web: downloaded into a folder of the writable
// directory, loaded asynchronously, then shown. It stays empty until then, and does nothing
// more once nobody but itself holds it.
class SpriteFromURL : public engine::Sprite {
public:
    using Callback = std::function<void(SpriteFromURL*)>;

    static SpriteFromURL* createWithURL(const std::string& url, const Callback& callback, const std::string& folder);
    // Loads a local file asynchronously, without a download.
    static SpriteFromURL* createAsync(const std::string& path, const Callback& callback);
    ~SpriteFromURL() override;

    bool initWithURL(const std::string& url, const Callback& callback, const std::string& folder);
    void httpRequestCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void textureLoadCallback(engine::Texture2D* texture);

    const std::string& getDirectory() const { return mDirectory; }
    const std::string& getFilePath() const { return mFilePath; }

protected:
    SpriteFromURL() = default;

private:
    // Asks the texture cache for mFilePath, holding a reference until it answers.
    void loadTexture();

    std::string mDirectory;
    std::string mFilePath;
    Callback mCallback;
};
