/*
 * Simulates a particle emitter on the CPU, with settings usually read from a plist dictionary.
 * Initialisation sets the particle limit, seeds the generator and schedules update, then fills in
 * the settings. Each update first emits new particles through addParticle, then ages and moves the
 * whole pool, so a newborn particle already moves in the call that made it. Stopping ends emission
 * but lets living particles run out, after which the node can remove itself from its parent.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.f;
// GL_ONE as the destination factor: additive.
constexpr int BLEND_ONE = 1;
// A plist may ask for any number; more than this is a broken file, not an effect.
constexpr int MAX_PARTICLES_LIMIT = 10000;

// A missing key gives the fallback, so a dictionary with gaps still sets up an emitter.
float number(const ValueMap& dictionary, const char* key, float fallback = 0)
{
    auto it = dictionary.find(key);
    return it == dictionary.end() ? fallback : it->second.asFloat();
}

float clamp01(float value)
{
    return std::clamp(value, 0.f, 1.f);
}

// Counts and switches: a real too large for an int reads as the nearest limit.
int integer(const ValueMap& dictionary, const char* key)
{
    return clampToInt(number(dictionary, key));
}

Color4F colorFrom(const ValueMap& dictionary, const std::string& prefix, float fallback)
{
    return Color4F(number(dictionary, (prefix + "Red").c_str(), fallback),
        number(dictionary, (prefix + "Green").c_str(), fallback),
        number(dictionary, (prefix + "Blue").c_str(), fallback),
        number(dictionary, (prefix + "Alpha").c_str(), fallback));
}

// Keeps the closing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare file name gives an empty string.
std::string directoryOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// The result is autoreleased, so a caller that keeps it must retain it or add it to a parent.
// Initialisation can fail only before scheduleUpdate is reached, which is why a plain delete is
// enough on failure.
ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    auto* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count)
{
    auto* system = new ParticleSystem();
    if (system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::~ParticleSystem()
{
    if (mTexture)
        mTexture->release();
}

bool ParticleSystem::initWithTotalParticles(int count)
{
    if (!Node::init())
        return false;
    mTotalParticles = std::clamp(count, 0, MAX_PARTICLES_LIMIT);
    // Room for the full count is taken at once, so pushes up to this limit never move the
    // particles in memory.
    mParticles.reserve(mTotalParticles);
    // One draw from the game's source; 0 would stall the generator.
    mRandomState = arc4random() | 1u;
    mActive = true;
    mAnchorPoint = Vec2::ANCHOR_MIDDLE;
    // Paused until the node enters the scene.
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("ParticleSystem: no particle file %s", plistFile.c_str());
        return false;
    }
    ValueMap dictionary = files->getValueMapFromFile(fullPath);
    if (dictionary.empty()) {
        log("ParticleSystem: cannot read particle file %s", fullPath.c_str());
        return false;
    }
    // Keeps the name as it was given; the resolved path serves only to look for the picture beside
    // the plist.
    mPlistFile = plistFile;
    return initWithDictionary(dictionary, directoryOf(fullPath));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& directory)
{
    int count = integer(dictionary, "maxParticles");
    if (count > MAX_PARTICLES_LIMIT)
        log("ParticleSystem: %d particles asked for, %d kept", count, MAX_PARTICLES_LIMIT);
    if (!initWithTotalParticles(count))
        return false;

    mDuration = number(dictionary, "duration", DURATION_INFINITY);
    mLife = std::max(0.f, number(dictionary, "particleLifespan"));
    mLifeVar = number(dictionary, "particleLifespanVariance");
    // Spreads the full count over one lifespan: 200 particles living 4 seconds give 50 per second.
    // A zero lifespan gives rate 0, which avoids the division and makes update emit nothing.
    mEmissionRate = mLife > 0 ? static_cast<float>(mTotalParticles) / mLife : 0;

    mAngle = number(dictionary, "angle");
    mAngleVar = number(dictionary, "angleVariance");
    mStartSize = number(dictionary, "startParticleSize");
    mStartSizeVar = number(dictionary, "startParticleSizeVariance");
    mEndSize = number(dictionary, "finishParticleSize");
    mEndSizeVar = number(dictionary, "finishParticleSizeVariance");
    // Missing colours read as opaque white and missing variances as 0, hence the different
    // fallbacks.
    mStartColor = colorFrom(dictionary, "startColor", 1);
    mStartColorVar = colorFrom(dictionary, "startColorVariance", 0);
    mEndColor = colorFrom(dictionary, "finishColor", 1);
    mEndColorVar = colorFrom(dictionary, "finishColorVariance", 0);
    mStartSpin = number(dictionary, "rotationStart");
    mStartSpinVar = number(dictionary, "rotationStartVariance");
    mEndSpin = number(dictionary, "rotationEnd");
    mEndSpinVar = number(dictionary, "rotationEndVariance");
    mSourcePosition = Vec2(number(dictionary, "sourcePositionx"), number(dictionary, "sourcePositiony"));
    mPosVar = Vec2(number(dictionary, "sourcePositionVariancex"), number(dictionary, "sourcePositionVariancey"));
    mBlendAdditive = integer(dictionary, "blendFuncDestination") == BLEND_ONE;

    // Any type other than 1, a missing one included, means gravity mode. The settings of both
    // modes are read either way.
    mMode = integer(dictionary, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    mGravity = Vec2(number(dictionary, "gravityx"), number(dictionary, "gravityy"));
    mSpeed = number(dictionary, "speed");
    mSpeedVar = number(dictionary, "speedVariance");
    mRadialAccel = number(dictionary, "radialAcceleration");
    mRadialAccelVar = number(dictionary, "radialAccelVariance");
    mTangentialAccel = number(dictionary, "tangentialAcceleration");
    mTangentialAccelVar = number(dictionary, "tangentialAccelVariance");
    // The larger radius is where a particle starts and the smaller where it ends, so with the
    // usual values particles travel inwards.
    mStartRadius = number(dictionary, "maxRadius");
    mStartRadiusVar = number(dictionary, "maxRadiusVariance");
    mEndRadius = number(dictionary, "minRadius");
    mEndRadiusVar = number(dictionary, "minRadiusVariance");
    mRotatePerSecond = number(dictionary, "rotatePerSecond");
    mRotatePerSecondVar = number(dictionary, "rotatePerSecondVariance");

    auto textureName = dictionary.find("textureFileName");
    if (textureName != dictionary.end() && !textureName->second.asString().empty()) {
        std::string name = textureName->second.asString();
        TextureCache* cache = TextureCache::getInstance();
        Texture2D* texture = nullptr;
        // Beside the plist first, then along the search paths.
        if (!directory.empty() && FileUtils::getInstance()->isFileExist(directory + name))
            texture = cache->addImage(directory + name);
        if (!texture)
            texture = cache->addImage(name);
        if (texture)
            setTexture(texture);
        else
            log("ParticleSystem: no particle picture %s", name.c_str());
    }
    // A picture that cannot be loaded is only logged; the system still counts as initialised.
    return true;
}

// Lowering the limit drops particles from the end of the pool at once. mEmissionRate stays as it
// was, so a new limit does not change how fast particles appear.
void ParticleSystem::setTotalParticles(int count)
{
    mTotalParticles = std::clamp(count, 0, MAX_PARTICLES_LIMIT);
    if (static_cast<int>(mParticles.size()) > mTotalParticles)
        mParticles.resize(mTotalParticles);
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    assignRetained(mTexture, texture);
}

// Starts over with an empty pool. The random state is not reseeded, so a second run differs from
// the first.
void ParticleSystem::resetSystem()
{
    mActive = true;
    mElapsed = 0;
    mEmitCounter = 0;
    mParticles.clear();
}

// Particles already alive stay in the pool and age out in update. Clearing the emit counter keeps
// leftover time from carrying into a later start.
void ParticleSystem::stopSystem()
{
    mActive = false;
    mElapsed = mDuration;
    mEmitCounter = 0;
}

// Gives a value from -1 to 1, so base 10 with variance 3 ends up between 7 and 13. Every call
// advances the shared state, so adding or reordering draws changes all values after them.
float ParticleSystem::random11()
{
    // xorshift32: cheap, and the sequence is this system's own.
    mRandomState ^= mRandomState << 13;
    mRandomState ^= mRandomState >> 17;
    mRandomState ^= mRandomState << 5;
    return static_cast<float>(mRandomState) / 4294967295.f * 2.f - 1.f;
}

// Does not check the limit itself; update asks isFull before each call.
void ParticleSystem::addParticle()
{
    Particle particle;
    // A variance larger than the lifespan could make this negative. A particle with 0 is removed
    // by the ageing loop of the same update.
    particle.timeToLive = std::max(0.f, mLife + mLifeVar * random11());
    particle.position = mSourcePosition + Vec2(mPosVar.x * random11(), mPosVar.y * random11());
    // position stays relative to the node, while emitOrigin records where the node's origin lay in
    // the world at birth, since the node may move later.
    if (mPositionType == PositionType::FREE)
        particle.emitOrigin = convertToWorldSpace(Vec2::ZERO);

    auto channel = [this](float base, float variance) { return clamp01(base + variance * random11()); };
    Color4F start(channel(mStartColor.r, mStartColorVar.r), channel(mStartColor.g, mStartColorVar.g),
        channel(mStartColor.b, mStartColorVar.b), channel(mStartColor.a, mStartColorVar.a));
    Color4F end(channel(mEndColor.r, mEndColorVar.r), channel(mEndColor.g, mEndColorVar.g),
        channel(mEndColor.b, mEndColorVar.b), channel(mEndColor.a, mEndColorVar.a));
    // A particle that lives no time at all gets no rates (they would divide by zero).
    float perSecond = particle.timeToLive > 0 ? 1.f / particle.timeToLive : 0.f;
    particle.color = start;
    // Rates are chosen so that the end value is reached at death: alpha going from 1 to 0 over 4
    // seconds changes by -0.25 per second.
    particle.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
        (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);

    float startSize = std::max(0.f, mStartSize + mStartSizeVar * random11());
    particle.size = startSize;
    // With this marker no end size is drawn, mEndSizeVar is ignored and deltaSize keeps its
    // initial value.
    if (mEndSize != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.f, mEndSize + mEndSizeVar * random11());
        particle.deltaSize = (endSize - startSize) * perSecond;
    }
    float startSpin = mStartSpin + mStartSpinVar * random11();
    float endSpin = mEndSpin + mEndSpinVar * random11();
    particle.rotation = startSpin;
    particle.deltaRotation = (endSpin - startSpin) * perSecond;

    float angle = (mAngle + mAngleVar * random11()) * DEGREES_TO_RADIANS;
    if (mMode == Mode::GRAVITY) {
        float speed = mSpeed + mSpeedVar * random11();
        // Angle 0 points right and 90 up, so 90 degrees at speed 100 gives about (0, 100). The
        // length of direction is the speed.
        particle.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        particle.radialAccel = mRadialAccel + mRadialAccelVar * random11();
        particle.tangentialAccel = mTangentialAccel + mTangentialAccelVar * random11();
    } else {
        float startRadius = mStartRadius + mStartRadiusVar * random11();
        float endRadius = mEndRadius + mEndRadiusVar * random11();
        particle.radius = startRadius;
        particle.deltaRadius = (endRadius - startRadius) * perSecond;
        particle.angle = angle;
        // Holds radians per second despite its name, because update adds it to an angle in
        // radians: 90 degrees becomes about 1.57.
        particle.degreesPerSecond = (mRotatePerSecond + mRotatePerSecondVar * random11()) * DEGREES_TO_RADIANS;
    }
    mParticles.push_back(particle);
}

void ParticleSystem::update(float dt)
{
    if (mActive && mEmissionRate > 0) {
        float interval = 1.f / mEmissionRate;
        // Time is not saved up while the pool is full; otherwise a burst would follow as soon as
        // places became free.
        if (!isFull())
            mEmitCounter += dt;
        // The remainder carries over to the next frame, which keeps the rate independent of frame
        // length. At 50 per second the interval is 0.02, so a frame of 0.05 emits two particles
        // and leaves 0.01.
        while (!isFull() && mEmitCounter > interval) {
            addParticle();
            mEmitCounter -= interval;
        }
        mElapsed += dt;
        if (mDuration != DURATION_INFINITY && mDuration < mElapsed)
            stopSystem();
    } else if (mActive && mDuration != DURATION_INFINITY) {
        // Nothing to emit, but the duration still runs out.
        mElapsed += dt;
        if (mDuration < mElapsed)
            stopSystem();
    }

    for (std::size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // pool in order of birth. i stays put because the particle moved here has not been
            // aged yet.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        if (mMode == Mode::GRAVITY) {
            Vec2 radial;
            float length = (p.position - mSourcePosition).length();
            // A particle exactly on the source has no outward direction; skipping the division
            // leaves gravity as the only pull.
            if (length > 0)
                radial = (p.position - mSourcePosition) / length;
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + mGravity;
            // Velocity changes before position, so this frame's acceleration already affects this
            // frame's move.
            p.direction += accel * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put angle 0 to the left of the source: radius 50 gives an offset of
            // (-50, 0).
            p.position = mSourcePosition + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Clamping stops a long frame from carrying a channel outside 0 to 1.
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Waits until emission has stopped and the last particle is gone, so the effect is not cut
    // off.
    if (!mActive && mParticles.empty() && mAutoRemoveOnFinish && mParent) {
        unscheduleUpdate();
        // Kept alive until this update returns.
        RefPtr<ParticleSystem> self(this);
        // The parent's reference may have been the last one besides self, so this object can be
        // destroyed when the block ends. Nothing after it may touch members.
        removeFromParentAndCleanup(true);
    }
}

} // namespace engine
