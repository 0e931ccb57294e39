#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage: a bar growing from the midpoint along the change
// rate, or a radial sweep around the midpoint. The percentage is kept as given, negative
// values included; the renderer shows what lies in 0..100.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { mType = type; }
    Type getType() const { return mType; }
    // Bars: where growth starts ((0, y): from the left for a horizontal bar); radial: centre.
    void setMidpoint(const Vec2& midpoint) { mMidpoint = midpoint; }
    const Vec2& getMidpoint() const { return mMidpoint; }
    // Bars: (1, 0) grows horizontally only, (0, 1) vertically only.
    void setBarChangeRate(const Vec2& rate) { mBarChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return mBarChangeRate; }
    void setPercentage(float percentage) { mPercentage = percentage; }
    float getPercentage() const { return mPercentage; }
    void setReverseDirection(bool reverse) { mReverseDirection = reverse; }
    bool isReverseDirection() const { return mReverseDirection; }

    // The sprite shown; the node takes its content size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return mSprite; }

    std::string getDumpDetail() const override;
    std::string getDescription() const override { return "ProgressTimer"; }

protected:
    ProgressTimer() = default;
    Sprite* mSprite = nullptr; // retained
    Type mType = Type::RADIAL;
    Vec2 mMidpoint = Vec2(0.5f, 0.5f);
    Vec2 mBarChangeRate = Vec2(1, 1);
    float mPercentage = 0;
    bool mReverseDirection = false;
};

} // namespace engine
