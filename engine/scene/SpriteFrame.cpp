/*
 * Creates texture rectangles as autoreleased objects, with the shorter overloads passing on to the
 * fullest one. Each frame retains its texture until it is destroyed, so the picture outlives other
 * users' releases.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // The rect's own size serves as the original size, with no offset or rotation: the frame
    // counts as untrimmed.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    // Checked before allocating, so no frame is ever built here without a texture.
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->mTexture = texture;
    frame->mRect = rect;
    frame->mRotated = rotated;
    frame->mOffset = offset;
    frame->mOriginalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    if (mTexture)
        mTexture->release();
}

} // namespace engine
