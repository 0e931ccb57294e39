#include "battle/Fight.h"

#include "battle/FightWidgets.h"

#include "Common.h"

#include "engine/time/Actions.h"
#include "sskit/Player.h"

using namespace engine;

void Fight::ssCallbackAttackEnd(ss::Player* player, int)
{
    const int slot = player ? player->getTag() : -1;
    if (player && checkAlive(true, slot))
        player->play(FightWidgets::memberAnimation(slot, "stay"), 0, 0);
    if (_rengekiNum <= 0)
        passTurnAfter(1.26f, true);
    mUserCharaBusyFlags[slot] = false;
}
