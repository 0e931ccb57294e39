/*
 * Creates sprites and keeps their picture state consistent: texture, optional frame, shown rect
 * and content size. Every create function goes through one helper and an init method, and the init
 * methods end in the texture-and-rect version of initWithTexture. A missing picture is logged and
 * becomes an empty sprite, not a failure. The texture and the frame are each held by their own
 * retain, and setting a texture the frame does not use drops that frame.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// Takes ownership of a freshly constructed sprite: it is deleted if init answers false, otherwise
// autoreleased. Callers must therefore pass an object nobody else holds yet.
template <class Init>
Sprite* make(Sprite* sprite, Init init)
{
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Sprite::Sprite()
{
    mAnchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite()
{
    if (mTexture)
        mTexture->release();
    if (mSpriteFrame)
        mSpriteFrame->release();
}

Sprite* Sprite::create()
{
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& fileName)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(fileName, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init()
{
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithFile(const std::string& fileName)
{
    // An empty name never reaches the texture cache; it takes the same logged path as a file that
    // cannot be loaded.
    Texture2D* texture = fileName.empty() ? nullptr : TextureCache::getInstance()->addImage(fileName);
    if (!texture)
        log("Sprite: cannot load \"%s\"; the sprite stays empty", fileName.c_str());
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect)
{
    Texture2D* texture = fileName.empty() ? nullptr : TextureCache::getInstance()->addImage(fileName);
    if (!texture) {
        log("Sprite: cannot load \"%s\"; the sprite stays empty", fileName.c_str());
        // The requested rect is dropped here, otherwise an empty sprite would still take up the
        // rect's size in layout.
        return initWithTexture(nullptr, Rect::ZERO);
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init())
        return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    // A null frame still gives a valid, empty sprite, which initWithSpriteFrameName relies on for
    // unknown names.
    if (!frame)
        return initWithTexture(nullptr, Rect::ZERO);
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    // Replaces the content size just set from the trimmed rect with the frame's original size. A
    // 40x30 rect cut from a 64x64 picture first sizes the node 40x30, then 64x64.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame)
        log("Sprite: no sprite frame \"%s\"; the sprite stays empty", frameName.c_str());
    if (!initWithSpriteFrame(frame))
        return false;
    // Set last and even when the lookup failed, so that getDumpDetail shows which name was asked
    // for.
    mFrameName = frameName;
    return true;
}

void Sprite::setTexture(const std::string& fileName)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) {
        log("Sprite: cannot load \"%s\"", fileName.c_str());
        // Unlike initWithFile, a failed load here leaves the present picture untouched.
        return;
    }
    setTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture)
{
    if (!assignRetained(mTexture, texture))
        return;
    // A frame is kept only while it belongs to the texture shown; otherwise getSpriteFrame and the
    // dump text would describe a picture that is no longer there.
    if (mSpriteFrame && mSpriteFrame->getTexture() != texture) {
        mSpriteFrame->release();
        mSpriteFrame = nullptr;
        mFrameName.clear();
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    mRect = rect;
    mRectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    // Retained before anything is released: the argument may be the very frame already held, and
    // setTexture or the release below could otherwise free it while it is still being read.
    frame->retain();
    setTexture(frame->getTexture());
    // Still set only if the old frame shares the new texture, since setTexture has otherwise
    // released and cleared it. The name is assigned after that call because it may clear
    // mFrameName too.
    if (mSpriteFrame)
        mSpriteFrame->release();
    mSpriteFrame = frame;
    mFrameName = frame->getName();
    mOffsetPosition = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

std::string Sprite::getDumpDetail() const
{
    if (!mFrameName.empty())
        return mFrameName;
    return mTexture ? mTexture->getFileName() : "";
}

} // namespace engine
