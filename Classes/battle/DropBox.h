#pragma once

#include "battle/BattleResults.h"

#include "engine/base/Types.h"

#include <functional>

namespace engine {
class Node;
}

namespace ss {
class Player;
}

// The boxes of both battle scenes: the item a kill rolled and the first-clear reward. A box
// lands, opens with its picture rising out of it, and a comment box says what came of it.
class DropBox {
public:
    DropBox() = delete;

    // An item's box: this + its item id; the reward box: this + its "shop_kakin" row number.
    // Both clear of every tag the battle layers give their widgets.
    static constexpr int TAG_ITEM = 13000;
    static constexpr int TAG_REWARD = 14000;

    // What differs between the scenes: the layer and the height of its comment boxes.
    struct Scene {
        engine::Node* layer;
        float commentHeight;
    };
    using Callback = std::function<void(ss::Player*)>;

    // The item roll of a kill in a story stage. On a drop the new item's row is written
    // (mission 3), or the coins of one already owned are paid, and its box lands at `at`,
    // calling `landed(box, owned)`. False when nothing dropped or its row could not be
    // written: then no box plays.
    static bool dropItem(
        const Scene& scene, engine::Vec2 at, const std::function<void(ss::Player*, bool owned)>& landed);
    // A landed item box opens (`opened` at its end) with the item rising out of it and text 25
    // with its name, or 61 with its name and coins for one already owned.
    static void openItem(const Scene& scene, ss::Player* box, bool owned, const Callback& opened);
    // The first-clear reward's box landing on the field.
    static void dropReward(const Scene& scene, const Callback& landed);
    // The reward box opens with the reward's picture rising and text 25 with its name.
    static void openReward(const Scene& scene, ss::Player* box, const Callback& opened);

    // The same steps bound to a battle scene's own end-of-play callbacks, which both scenes
    // name alike, and to its flags.
    // The item roll: `dropping` becomes true when a box plays, until it has opened.
    template <class BattleScene> static bool dropItemFor(BattleScene* scene, engine::Vec2 at, bool& dropping);
    template <class BattleScene> static void openItemFor(BattleScene* scene, ss::Player* box, bool owned);
    static void closeItem(ss::Player* box, bool& dropping);
    // Each step of the reward box once, whatever its callbacks are called again.
    enum class RewardStep { None, Dropping, Opening, Opened };
    // After a victory's rows: a first clear (`nothingNew` false) pays its bonus and drops the
    // reward box, whose opening hands over; otherwise, or when the bonus was not written, the
    // scene hands over now.
    template <class BattleScene> static void rewardOrLeave(BattleScene* scene, bool nothingNew, RewardStep& step);
    template <class BattleScene> static void openRewardFor(BattleScene* scene, ss::Player* box, RewardStep& step);
    // The opened box goes: true the first time, when the scene change is to follow.
    static bool closeReward(ss::Player* box, RewardStep& step);
};

template <class BattleScene> bool DropBox::dropItemFor(BattleScene* scene, engine::Vec2 at, bool& dropping)
{
    if (!dropItem(scene->boxScene(), at, [scene](ss::Player* box, bool owned) {
            if (owned)
                scene->ssCallbackDropBoxDropSoldEnd(box);
            else
                scene->ssCallbackDropBoxDropEnd(box);
        }))
        return false;
    dropping = true;
    return true;
}

template <class BattleScene> void DropBox::openItemFor(BattleScene* scene, ss::Player* box, bool owned)
{
    openItem(scene->boxScene(), box, owned, [scene](ss::Player* opened) { scene->ssCallbackDropBoxOpenEnd(opened); });
}

template <class BattleScene> void DropBox::rewardOrLeave(BattleScene* scene, bool nothingNew, RewardStep& step)
{
    if (nothingNew || !BattleResults::payFirstClearBonus()) {
        scene->replaceSceneOnVictory();
        return;
    }
    step = RewardStep::Dropping;
    dropReward(scene->boxScene(), [scene](ss::Player* box) { scene->ssCallbackStageClearDropBoxDropEnd(box); });
}

template <class BattleScene> void DropBox::openRewardFor(BattleScene* scene, ss::Player* box, RewardStep& step)
{
    if (step != RewardStep::Dropping)
        return;
    step = RewardStep::Opening;
    openReward(
        scene->boxScene(), box, [scene](ss::Player* opened) { scene->ssCallbackStageClearDropBoxOpenEnd(opened); });
}
