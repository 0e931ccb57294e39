// Temporary until the skill use lands: the end of an actor's run back, as far as the
// resolution needs it to hand the turn on.
#include "battle/Fight.h"

#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

using namespace engine;

// Puts a living actor back at its home and into its stay animation. A dead one is left where it
// lies, but the turn is handed on in both cases.
void Fight::ssCallbackRunBackEnd(ss::Player* actor, bool isParty, int index)
{
    static const Vec2 kPartyHomes[] = { { 0.33f, 0.84f }, { 0.33f, 0.70f }, { 0.13f, 0.91f }, { 0.13f, 0.77f } };
    static const Vec2 kEnemyHomes[] = { { 0.645f, 0.77f }, { 0.865f, 0.84f }, { 0.865f, 0.70f }, { 0.645f, 0.91f } };
    const bool alive = checkAlive(isParty, index);
    // Each home table has four places, so this range check keeps the lookup in bounds. Homes are
    // fractions of the visible size: party index 0 on a view 640 wide stands at x = 0.33 * 640 =
    // 211.2.
    if (alive && index >= 0 && index < 4) {
        const Size visible = Director::getInstance()->getVisibleSize();
        const Vec2 home = isParty ? kPartyHomes[index] : kEnemyHomes[index];
        actor->setPosition(home.x * visible.width, home.y * visible.height);
        const std::string ssid = std::to_string(
            isParty ? Common::getInstance()->mUserCharaStatuses[index]["SSID"] : mEnemyCharaStatuses[index]["SSID"]);
        actor->play("chara" + ssid + "/stay", 0, 0);
        actor->setStep(1.0f);
    }
    if (isParty) {
        if (_rengekiNum <= 0)
            passTurnAfter(1.26f, true);
        mUserCharaBusyFlags[index] = false;
        return;
    }
    // An enemy's action gives the turn back 1.12 s later, by setting the turn type to 0.
    runAction(Sequence::create(DelayTime::create(1.12f), CallFunc::create([this] {
        currentTurnType = 0;
        showIcon();
    }),
        nullptr));
}
