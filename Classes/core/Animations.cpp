/*
 * Composes the shared motions from the engine's basic moves, fades, scales and delays. A sequence
 * lasts as long as its parts together, a spawn as long as its longest part. Relative moves start
 * wherever the node stands, so the caller places the node first; the coin flight and the opening
 * text head for fixed points instead. The builders keep no state of their own, but the coin spin
 * is stored in the engine's AnimationCache.
 */
#include "Animations.h"

#include "engine/base/Seams.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Director.h"
#include "engine/time/Actions.h"

#include <cstdio>

using namespace engine;

namespace {

// x grows to the right, so a move to the left is negative: side(false, 320) gives -320.
float side(bool toRight, float distance)
{
    return toRight ? distance : -distance;
}

} // namespace

ActionInterval* Animations::charaRunningAction(bool toRight, bool slow)
{
    return MoveBy::create(slow ? 0.05f : 0.02f, Vec2(side(toRight, 80), 0));
}

ActionInterval* Animations::charaAppearanceAction(bool toRight)
{
    return MoveBy::create(0.3f, Vec2(side(toRight, 320), 0));
}

ActionInterval* Animations::charaAppearanceFightAction(bool toRight)
{
    return MoveBy::create(0.3f, Vec2(side(toRight, 480), 0));
}

ActionInterval* Animations::charaDamageAction()
{
    // The steps of 8 and -8 cancel out, so the node stands where it began after each round and
    // repeating adds no drift.
    auto* shake = Sequence::create(MoveBy::create(0.05f, Vec2(8, 0)), MoveBy::create(0.05f, Vec2(-8, 0)), nullptr);
    return Repeat::create(shake, 4);
}

ActionInterval* Animations::hpValueAction(bool bounce)
{
    if (bounce) {
        // Only the fall is eased with the bounce. It undoes the rise of 30, so the text fades at
        // its starting height.
        return Sequence::create(MoveBy::create(0.2f, Vec2(0, 30)),
            EaseBounceOut::create(MoveBy::create(0.5f, Vec2(0, -30))), FadeOut::create(0.2f), RemoveSelf::create(),
            nullptr);
    }
    // Rise and fade both take 0.5 s, so the text is fully transparent at the moment it is removed.
    return Sequence::create(DelayTime::create(0.5f),
        Spawn::create(MoveBy::create(0.5f, Vec2(0, 30)), FadeOut::create(0.5f), nullptr), RemoveSelf::create(),
        nullptr);
}

ActionInterval* Animations::commentBoxAction()
{
    return Sequence::create(DelayTime::create(1.5f), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::feverTextAction()
{
    return Sequence::create(DelayTime::create(7.5f), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::feverBGAction(bool fadeIn)
{
    if (fadeIn)
        return FadeIn::create(3.0f);
    // Only the fade-out removes the node; after a fade-in it stays and can take the fade-out
    // later.
    return Sequence::create(FadeOut::create(3.0f), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::bdIconArrowAction(bool up)
{
    const float first = up ? 10.0f : -10.0f;
    auto* bob = Sequence::create(MoveBy::create(0.5f, Vec2(0, first)), MoveBy::create(0.5f, Vec2(0, -first)), nullptr);
    // The easing wraps both moves as one stretch of 1.0 s, so the arrow is slow at the start and
    // the end, not at the turn.
    return EaseInOut::create(bob, 2.0f);
}

ActionInterval* Animations::coinAnimation()
{
    auto* cache = AnimationCache::getInstance();
    Animation* animation = cache->getAnimation("coinAnimation");
    // Only a call that finds nothing in the cache builds the frames; later calls share them. Nine
    // frames of 0.05 s make one spin of 0.45 s.
    if (!animation) {
        animation = Animation::create();
        for (int i = 1; i <= 9; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "coin/stage_drop_coin_%d.png", i);
            animation->addSpriteFrameWithFile(name);
        }
        animation->setDelayPerUnit(0.05f);
        animation->setRestoreOriginalFrame(true);
        cache->addAnimation(animation, "coinAnimation");
    }
    return RepeatForever::create(Animate::create(animation));
}

ActionInterval* Animations::coinMoveAction(const Vec2& from, const Vec2& to)
{
    // The wait spreads the coins of one drop over 0.00 to 0.30 s.
    const float wait = static_cast<float>(engine::arc4random() % 31) * 0.01f;
    // A distance of 200 points gives 200 x 0.3 / 100 = 0.6 s. from serves only this sum: the
    // flight starts at the node's own position, so the node should stand at from.
    const float flight = from.distance(to) * 0.3f / 100.0f;
    return Sequence::create(
        DelayTime::create(wait), EaseBackIn::create(MoveTo::create(flight, to)), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::abilityNameAction(int index)
{
    // Index 2 appears after 0.8 s. Names follow each other by 0.4 s, just when the one before has
    // finished its first rise of 26. The caller hides the node beforehand, or it would show during
    // the wait.
    return Sequence::create(DelayTime::create(static_cast<float>(index) * 0.4f), Show::create(),
        DelayTime::create(0.2f), MoveBy::create(0.2f, Vec2(0, 26)), DelayTime::create(0.2f),
        MoveBy::create(0.2f, Vec2(0, 26)), DelayTime::create(0.2f), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::skillCharaFrameAction(bool up)
{
    return EaseOut::create(MoveBy::create(0.3f, Vec2(0, up ? 95.0f : -95.0f)), 0.3f);
}

ActionInterval* Animations::dropIconAction()
{
    // Show only has an effect on a node the caller has hidden; a visible one would be seen through
    // the 2.0 s wait.
    return Sequence::create(DelayTime::create(2.0f), Show::create(),
        Spawn::create(MoveBy::create(0.8f, Vec2(0, 20)), FadeOut::create(0.8f), nullptr), RemoveSelf::create(),
        nullptr);
}

ActionInterval* Animations::openingTextAction()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // The time is fixed, so the text's speed depends on how far from the middle the caller places
    // it.
    return MoveTo::create(10.0f, Vec2(visible.width * 0.5f, visible.height * 0.5f));
}

ActionInterval* Animations::tutorialTargetAction()
{
    return RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 0), ScaleTo::create(0, 1.0f), nullptr));
}

ActionInterval* Animations::battleTargetAction()
{
    // The first round shrinks from whatever scale the node has, the later ones from 0.5.
    return RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0), ScaleTo::create(0, 0.5f), nullptr));
}

ActionInterval* Animations::levelUpAction()
{
    // 0.15 + 0.2 + 0.15 is 0.5 s, the length of the rise, so the fade-out ends just as the node is
    // removed.
    auto* blink = Sequence::create(FadeIn::create(0.15f), DelayTime::create(0.2f), FadeOut::create(0.15f), nullptr);
    return Sequence::create(
        Spawn::create(blink, MoveBy::create(0.5f, Vec2(0, 20)), nullptr), RemoveSelf::create(), nullptr);
}

ActionInterval* Animations::stageClearAction()
{
    return Spawn::create(FadeIn::create(0.35f), MoveBy::create(0.35f, Vec2(0, 20)), nullptr);
}
