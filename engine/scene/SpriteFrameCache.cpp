/*
 * Loads atlas property lists and hands out their frames by name. Loading finds the picture, turns
 * each entry into a SpriteFrame and stores it in a name table that retains it. A second table
 * remembers which names each plist brought in; it prevents repeated loading and lets a whole file
 * be removed later.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

#include <cstdio>

namespace engine {
namespace {

// "{12,34}" -> (12, 34); missing numbers read as 0.
Vec2 parsePair(const std::string& text)
{
    float a = 0, b = 0;
    std::string digits;
    // Blanking the braces leaves plain comma-separated numbers for sscanf, whose spaces in the
    // format skip any run of blanks, even none.
    for (char c : text)
        digits += (c == '{' || c == '}') ? ' ' : c;
    std::sscanf(digits.c_str(), " %f , %f", &a, &b);
    return Vec2(a, b);
}

// "{{x,y},{w,h}}"
Rect parseRect(const std::string& text)
{
    float v[4] = {0, 0, 0, 0};
    std::string digits;
    for (char c : text)
        digits += (c == '{' || c == '}') ? ' ' : c;
    // "{{2,4},{30,16}}" is scanned as 2, 4, 30, 16, giving x 2, y 4, width 30, height 16. Scanning
    // stops at the first mismatch, and the remaining values stay 0.
    std::sscanf(digits.c_str(), " %f , %f , %f , %f", &v[0], &v[1], &v[2], &v[3]);
    return Rect(v[0], v[1], v[2], v[3]);
}

// Looks up a key without inserting it, and gives the shared null Value when it is absent. The
// result can refer into the map, so the map must outlive it.
const Value& field(const ValueMap& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    // Keeps the slash so a file name can be appended directly: "ui/icons.plist" gives "ui/", and
    // "icons.plist" gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    addSpriteFramesWithFile(plist, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    // Matches the plist string exactly as passed, and a second call does nothing even with another
    // texture file. Failed loads are not recorded, so they can be tried again.
    if (mLoadedFiles.count(plist))
        return;
    ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
    const ValueMap& frames = field(root, "frames").asValueMap();
    if (frames.empty()) {
        log("SpriteFrameCache: no frames in \"%s\"", plist.c_str());
        return;
    }
    const ValueMap& metadata = field(root, "metadata").asValueMap();
    int format = field(metadata, "format").asInt();

    std::string picture = textureFile;
    if (picture.empty()) {
        std::string named = field(metadata, "textureFileName").asString();
        // A name from the metadata is taken relative to the plist's directory. Without one, the
        // extension is swapped: "ui/icons.plist" looks for "ui/icons.png". An explicit textureFile
        // is used unchanged.
        if (!named.empty())
            picture = directoryOf(plist) + named;
        else
            picture = plist.substr(0, plist.rfind('.')) + ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
        log("SpriteFrameCache: picture \"%s\" of \"%s\" is missing", picture.c_str(), plist.c_str());
        return;
    }

    // Recorded only now that the picture is there. The reference stays valid through the loop
    // because addSpriteFrame touches only mFrames.
    auto& names = mLoadedFiles[plist];
    for (const auto& [name, entry] : frames) {
        const ValueMap& f = entry.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // The format decides the key names: 0 has separate numbers and no rotation, 3 has its own
        // set of string keys, and any other value is read with the "frame" keys.
        if (format == 0) {
            rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                        field(f, "height").asFloat());
            offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
            original = Size(field(f, "originalWidth").asFloat(), field(f, "originalHeight").asFloat());
        } else if (format == 3) {
            rect = parseRect(field(f, "textureRect").asString());
            rotated = field(f, "textureRotated").asBool();
            offset = parsePair(field(f, "spriteOffset").asString());
            Vec2 size = parsePair(field(f, "spriteSourceSize").asString());
            original = Size(size.x, size.y);
        } else {
            rect = parseRect(field(f, "frame").asString());
            rotated = field(f, "rotated").asBool();
            offset = parsePair(field(f, "offset").asString());
            Vec2 size = parsePair(field(f, "sourceSize").asString());
            original = Size(size.x, size.y);
        }
        // An entry without a usable original size counts as untrimmed: 0x0 with a 30x16 rect
        // becomes 30x16.
        if (original.width <= 0 || original.height <= 0)
            original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    // Retaining before the old entry is released keeps the frame alive when it is added again
    // under the same name.
    frame->retain();
    frame->setName(name);
    auto [it, inserted] = mFrames.try_emplace(name, frame);
    // try_emplace leaves an existing entry alone, so the replaced frame can be released before its
    // pointer is overwritten.
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = mFrames.find(name);
    // The pointer is not retained for the caller, who must retain it to keep it past its removal
    // from the cache.
    return it == mFrames.end() ? nullptr : it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return mLoadedFiles.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    if (auto it = mFrames.find(name); it != mFrames.end()) {
        // Gives up only the cache's hold; a sprite showing the frame keeps its own. The plist
        // still counts as loaded, so loading it again does not bring this name back.
        it->second->release();
        mFrames.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = mLoadedFiles.find(plist);
    if (it == mLoadedFiles.end())
        return;
    for (const auto& name : it->second)
        removeSpriteFrameByName(name);
    // Erased after the loop, which reads the names from this entry; from here on the plist can be
    // loaded afresh.
    mLoadedFiles.erase(it);
}

void SpriteFrameCache::removeSpriteFrames()
{
    for (auto& [name, frame] : mFrames)
        frame->release();
    mFrames.clear();
    // Forgetting the files as well lets every plist be loaded again after a full purge.
    mLoadedFiles.clear();
}

} // namespace engine
