/*
 * Applies a hit or heal to a combatant's stored HP and starts the animations that show it.
 * `change` writes the HP map first, then finds the bar and the body by tag on the layer; the bar's
 * timer action is the clock of a death, since `emptied` is chained behind it. `killStepDue` reads
 * that same clock from outside by asking whether a fallen enemy's timer still has actions running.
 * `burst` stands apart and plays the death animation where the figure is.
 */
#include "battle/HitPointsView.h"

#include "battle/rules/HitPoints.h"

#include "Animations.h"

#include "engine/base/Seams.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

#include <cmath>

using namespace engine;

namespace {

// The floating number of each hit kind: 0 heal, 1 weak, 2 ordinary, 3 strong, 4 critical.
struct NumberStyle {
    float size;
    Color4B colour;
    Color4B outline;
};
const Color4B kBrown(60, 27, 2, 255);
const NumberStyle kNumberStyles[] = {
    { 28.0f, Color4B(0, 255, 0, 255), kBrown },
    { 22.4f, Color4B(255, 255, 255, 255), kBrown },
    { 28.0f, Color4B(255, 255, 255, 255), kBrown },
    { 33.6f, Color4B(255, 255, 0, 255), kBrown },
    { 39.2f, Color4B(255, 0, 0, 255), Color4B(255, 255, 0, 255) },
};

void showNumber(Node* layer, Node* figure, int hitKind, int amount)
{
    if (hitKind != 0)
        figure->runAction(Animations::charaDamageAction());
    // A kind outside 0 to 4 takes the ordinary style, row 2, so the table is not read past its
    // ends.
    const NumberStyle& style = kNumberStyles[hitKind >= 0 && hitKind <= 4 ? hitKind : 2];
    auto* number = Label::createWithTTF(std::to_string(amount), "font/LOGOG_UG.TTF", style.size);
    number->setTextColor(style.colour);
    number->enableOutline(style.outline, 3);
    const int dx = HitPoints::numberOffset(engine::arc4random());
    const int dy = HitPoints::numberOffset(engine::arc4random());
    number->setPosition(figure->getPosition() + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
    layer->addChild(number, 50);
    number->runAction(Animations::hpValueAction(hitKind != 0));
}

} // namespace

void HitPointsView::change(const Combatant& combatant, int hitKind, int amount, const std::function<void()>& emptied)
{
    Node* layer = combatant.layer;
    auto& hp = combatant.hp;
    const HitPoints::Change change = HitPoints::apply(hp["currentHP"], hp["maxHP"], hitKind == 0, amount);
    if (!change.applies)
        return;
    // Stored before the bar is looked up, so the HP is right even when the layer has no bar and
    // the method returns below.
    hp["currentHP"] = change.hp;

    // Enemy 2 has its bar at tag 22, party slot 3 at tag 13.
    Node* bar = layer->getChildByTag((combatant.enemy ? TAG_ENEMY_HP : TAG_PARTY_HP) + combatant.index);
    auto* timer = bar ? bar->getChildByName<ProgressTimer*>("timerHP") : nullptr;
    if (!timer)
        return;
    // The run starts from what the bar shows now, which may lie between two values if an earlier
    // run is still going. From 80 to 30 percent it takes 0.5 s.
    const float from = timer->getPercentage();
    // A full bar empties in 1.0 s.
    auto* run = ProgressFromTo::create(std::abs(change.percent - from) / 100.0f, from, change.percent);
    if (auto* label = bar->getChildByName<Label*>("hp")) {
        const int shown = static_cast<int>(change.hp);
        label->setString(std::to_string(shown));
        // Above 9999 the text is squeezed to 0.7 of its width and placed 8 further right.
        label->setScaleX(shown > 9999 ? 0.7f : 1.0f);
        label->setPosition(shown > 9999 ? -40.f : -48.f, 11.f);
    }
    if (change.hp <= 0) {
        if (combatant.enemy) {
            // The mark and the touch area go at once, while `emptied` still waits for the bar to
            // run out.
            if (combatant.chosenTarget == combatant.index) {
                combatant.chosenTarget = -1;
                layer->removeChildByTag(TAG_TARGET_MARK);
            }
            layer->removeChildByTag(TAG_ENEMY_TOUCH + combatant.index);
        }
        timer->runAction(Sequence::create(run, CallFunc::create(emptied), nullptr));
    } else {
        timer->runAction(run);
    }
    if (Node* figure = layer->getChildByTag((combatant.enemy ? TAG_ENEMY_BODY : 0) + combatant.index))
        showNumber(layer, figure, hitKind, amount);
}

ss::Player* HitPointsView::burst(Node* layer, Node* figure, int tag, const std::function<void(ss::Player*)>& ended)
{
    ss::ResourceManager::getInstance()->addData("ss/effect_burst/burst.ssbp");
    auto* burst = ss::Player::create();
    burst->setData("burst");
    burst->play("e038/hit", 1);
    burst->setScale(0.5f);
    burst->setPosition(figure->getPosition());
    burst->setPlayEndCallback(ended);
    layer->addChild(burst, figure->getLocalZOrder(), tag);
    return burst;
}

bool HitPointsView::killStepDue(const Node* layer, const std::map<int, std::map<std::string, float>>& enemies, int besides)
{
    for (const auto& [index, stats] : enemies) {
        auto hp = stats.find("currentHP");
        // The body check drops enemies whose kill step has already taken them off the layer; stats
        // without `currentHP` are passed over.
        if (index == besides || hp == stats.end() || hp->second > 0 || !layer->getChildByTag(TAG_ENEMY_BODY + index))
            continue;
        // The step rides on the bar's run to empty: an enemy at 0 HP that no hit brought there
        // has a still bar and no step to wait for.
        const Node* bar = layer->getChildByTag(TAG_ENEMY_HP + index);
        const Node* timer = bar ? bar->getChildByName("timerHP") : nullptr;
        if (timer && timer->getNumberOfRunningActions() > 0)
            return true;
    }
    return false;
}
