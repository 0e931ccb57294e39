#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture node. Its content size is the picture's (or the frame's original) pixel size.
// A sprite whose file is missing is still a valid node, empty, of content size 0.
class Sprite : public Node {
public:
    static Sprite* create();
    // Through the search paths; a missing file is logged and gives an empty sprite.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From SpriteFrameCache; an unknown name is logged and gives an empty sprite.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    // For subclasses: loads the file and sizes the node; false only when the node itself
    // cannot be set up (a missing file still answers true with an empty sprite).
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithFile(const std::string& fileName, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // Replaces the picture; the whole picture becomes the texture rect.
    void setTexture(const std::string& fileName);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }
    // The part of the texture shown; also becomes the content size.
    virtual void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }
    // Shows a frame (texture, rect, original size). Null is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame last set, or null when the sprite shows a plain texture.
    SpriteFrame* getSpriteFrame() const { return mSpriteFrame; }
    // Offset of the trimmed rect inside the untrimmed frame, for the renderer.
    const Vec2& getOffsetPosition() const { return mOffsetPosition; }

    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }

    std::string getDumpDetail() const override;

protected:
    Sprite();

    Texture2D* mTexture = nullptr;       // retained
    SpriteFrame* mSpriteFrame = nullptr; // retained
    std::string mFrameName;
    Rect mRect;
    bool mRectRotated = false;
    Vec2 mOffsetPosition;
    bool mFlippedX = false;
    bool mFlippedY = false;
};

} // namespace engine
