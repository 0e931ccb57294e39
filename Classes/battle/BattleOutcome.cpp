#include "battle/Battle.h"

#include "engine/base/Log.h"

using namespace engine;

// The endings come with the older scene's outcome; until then a battle only stops.

void Battle::setVictoryOrDefeat(bool victory, bool escaped)
{
    log("Battle: ends, victory %d, escaped %d", victory ? 1 : 0, escaped ? 1 : 0);
    mIconShowFlag = false;
    unschedule(schedule_selector(Battle::update));
}

void Battle::setFooter() { }

void Battle::checkTutorial(bool) { }
