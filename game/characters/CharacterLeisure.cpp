// Character leisure: stadium games, eating, relaxing at home and the room's
// relax bonus. For now they have no effect; the leisure work fills them in.
#include "game/characters/Character.h"

void Character::WatchGame(bool, bool) {}

bool Character::Eat(Datum *) {
    return false;
}

void Character::Relax() {}

int32_t Character::GetExpectedRelaxBonus() {
    return 0;
}
