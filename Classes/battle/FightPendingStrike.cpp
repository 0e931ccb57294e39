// temporary until the resolution lands: the least of the status rules the turn engine calls.
#include "battle/Fight.h"

bool Fight::checkMovable(int, int)
{
    return true;
}

void Fight::operateStatusSkill(int, int, int)
{
}

void Fight::reduceSkillBDTurns(int, int)
{
}
