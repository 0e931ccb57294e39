#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace engine {

class Texture2D;

// A rectangle of a texture (an atlas entry or a whole picture). Retains its texture.
class SpriteFrame : public Ref {
public:
    // Whole-file frame or a rect of it; null when the file is missing.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // rect in the texture; rotated: stored turned 90 degrees clockwise in the atlas;
    // offset of the trimmed rect's centre from the original's centre; the untrimmed size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return mTexture; }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Vec2& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }
    // Name the frame is known by in the frame cache ("" for loose frames).
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    SpriteFrame() = default;
    Texture2D* mTexture = nullptr;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
    std::string mName;
};

} // namespace engine
