#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, loaded from atlas property lists. Retains every frame it holds.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads an atlas plist; its picture is metadata/textureFileName beside the plist, else the
    // plist's name with ".png". A missing or broken file is logged and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return mFrames.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, SpriteFrame*> mFrames;
    // plist -> names of the frames it added
    std::unordered_map<std::string, std::vector<std::string>> mLoadedFiles;
};

} // namespace engine
