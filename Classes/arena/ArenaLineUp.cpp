#include "arena/Arena.h"

// The header and the line-ups come with the arena's battles; until then the set-up
// calls these and they add nothing.

void Arena::setHeader() {}

void Arena::setEnemyCharacters() {}

void Arena::setVsIcon() {}

void Arena::setUserCharaIcons() {}

void Arena::setPVPEnemyCharacters() {}
