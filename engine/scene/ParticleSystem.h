#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A particle emitter set up from a property list (the usual particle-designer keys). It emits
// while active, moves, colours and fades its particles every frame, and after its duration
// stops emitting; with auto-remove on, it leaves its parent once the last particle has died.
// Its random draws come from a generator seeded once from engine::arc4random, so emitting
// does not use up the game's own sequence.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    // FREE: particles stay where they were emitted when the emitter moves;
    // RELATIVE and GROUPED: they move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    struct Particle {
        // Node space; for FREE relative to where the emitter stood at emission.
        Vec2 position;
        // FREE: the emitter's world origin at emission.
        Vec2 emitOrigin;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0; // degrees, clockwise
        float deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 direction;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // radius mode
        float angle = 0; // radians
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    // A missing or unreadable file is logged and gives null.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);
    ~ParticleSystem() override;

    virtual bool initWithFile(const std::string& plistFile);
    // `directory` (ending in "/" or empty) is where the texture file is looked for first.
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);
    virtual bool initWithTotalParticles(int count);

    void update(float dt) override;

    // Starts emitting anew and drops the living particles.
    void resetSystem();
    // Stops emitting; living particles play out.
    void stopSystem();
    bool isActive() const { return mActive; }
    bool isFull() const { return static_cast<int>(mParticles.size()) >= mTotalParticles; }
    void setAutoRemoveOnFinish(bool remove) { mAutoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return mAutoRemoveOnFinish; }

    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float seconds) { mDuration = seconds; }
    float getDuration() const { return mDuration; }
    float getElapsed() const { return mElapsed; }
    void setLife(float seconds) { mLife = seconds; }
    float getLife() const { return mLife; }
    void setLifeVar(float seconds) { mLifeVar = seconds; }
    float getLifeVar() const { return mLifeVar; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return mTotalParticles; }
    int getParticleCount() const { return static_cast<int>(mParticles.size()); }
    // Particles per second.
    void setEmissionRate(float rate) { mEmissionRate = rate; }
    float getEmissionRate() const { return mEmissionRate; }

    void setEmitterMode(Mode mode) { mMode = mode; }
    Mode getEmitterMode() const { return mMode; }
    void setPositionType(PositionType type) { mPositionType = type; }
    PositionType getPositionType() const { return mPositionType; }
    // Where particles start, in node space, and the spread around it.
    void setSourcePosition(const Vec2& position) { mSourcePosition = position; }
    const Vec2& getSourcePosition() const { return mSourcePosition; }
    void setPosVar(const Vec2& variance) { mPosVar = variance; }
    const Vec2& getPosVar() const { return mPosVar; }

    // Gravity mode.
    void setGravity(const Vec2& gravity) { mGravity = gravity; }
    const Vec2& getGravity() const { return mGravity; }
    void setSpeed(float speed) { mSpeed = speed; }
    float getSpeed() const { return mSpeed; }
    void setSpeedVar(float variance) { mSpeedVar = variance; }
    float getSpeedVar() const { return mSpeedVar; }
    // Degrees, counter-clockwise from the x axis.
    void setAngle(float degrees) { mAngle = degrees; }
    float getAngle() const { return mAngle; }
    void setAngleVar(float degrees) { mAngleVar = degrees; }
    float getAngleVar() const { return mAngleVar; }
    void setRadialAccel(float accel) { mRadialAccel = accel; }
    float getRadialAccel() const { return mRadialAccel; }
    void setTangentialAccel(float accel) { mTangentialAccel = accel; }
    float getTangentialAccel() const { return mTangentialAccel; }

    // Radius mode.
    void setStartRadius(float radius) { mStartRadius = radius; }
    float getStartRadius() const { return mStartRadius; }
    void setEndRadius(float radius) { mEndRadius = radius; }
    float getEndRadius() const { return mEndRadius; }
    void setRotatePerSecond(float degrees) { mRotatePerSecond = degrees; }
    float getRotatePerSecond() const { return mRotatePerSecond; }

    void setStartSize(float size) { mStartSize = size; }
    float getStartSize() const { return mStartSize; }
    void setStartSizeVar(float variance) { mStartSizeVar = variance; }
    void setEndSize(float size) { mEndSize = size; }
    float getEndSize() const { return mEndSize; }
    void setEndSizeVar(float variance) { mEndSizeVar = variance; }
    void setStartColor(const Color4F& color) { mStartColor = color; }
    const Color4F& getStartColor() const { return mStartColor; }
    void setStartColorVar(const Color4F& variance) { mStartColorVar = variance; }
    void setEndColor(const Color4F& color) { mEndColor = color; }
    const Color4F& getEndColor() const { return mEndColor; }
    void setEndColorVar(const Color4F& variance) { mEndColorVar = variance; }
    void setStartSpin(float degrees) { mStartSpin = degrees; }
    void setStartSpinVar(float degrees) { mStartSpinVar = degrees; }
    void setEndSpin(float degrees) { mEndSpin = degrees; }
    void setEndSpinVar(float degrees) { mEndSpinVar = degrees; }

    // Retained; null draws plain squares.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }
    // Additive blending (the plist's destination factor GL_ONE).
    void setBlendAdditive(bool additive) { mBlendAdditive = additive; }
    bool isBlendAdditive() const { return mBlendAdditive; }

    const std::vector<Particle>& getParticles() const { return mParticles; }
    std::string getDumpDetail() const override { return mPlistFile; }
    std::string getDescription() const override { return "ParticleSystem"; }

protected:
    ParticleSystem() = default;
    void addParticle();
    // -1 .. 1
    float random11();

    std::string mPlistFile;
    std::vector<Particle> mParticles;
    int mTotalParticles = 0;
    bool mActive = true;
    bool mAutoRemoveOnFinish = false;
    float mDuration = DURATION_INFINITY;
    float mElapsed = 0;
    float mEmitCounter = 0;
    float mEmissionRate = 0;
    float mLife = 0;
    float mLifeVar = 0;
    Mode mMode = Mode::GRAVITY;
    PositionType mPositionType = PositionType::FREE;
    Vec2 mSourcePosition;
    Vec2 mPosVar;
    Vec2 mGravity;
    float mSpeed = 0;
    float mSpeedVar = 0;
    float mAngle = 0;
    float mAngleVar = 0;
    float mRadialAccel = 0;
    float mRadialAccelVar = 0;
    float mTangentialAccel = 0;
    float mTangentialAccelVar = 0;
    float mStartRadius = 0;
    float mStartRadiusVar = 0;
    float mEndRadius = 0;
    float mEndRadiusVar = 0;
    float mRotatePerSecond = 0;
    float mRotatePerSecondVar = 0;
    float mStartSize = 0;
    float mStartSizeVar = 0;
    float mEndSize = 0;
    float mEndSizeVar = 0;
    Color4F mStartColor;
    Color4F mStartColorVar { 0, 0, 0, 0 };
    Color4F mEndColor;
    Color4F mEndColorVar { 0, 0, 0, 0 };
    float mStartSpin = 0;
    float mStartSpinVar = 0;
    float mEndSpin = 0;
    float mEndSpinVar = 0;
    Texture2D* mTexture = nullptr; // retained
    bool mBlendAdditive = false;
    uint32_t mRandomState = 1;
};

} // namespace engine
