// Character profile element: the part of the saved "player" and "npc"
// elements that every character shares. For now reading and writing it do
// nothing; the saved-element work fills both in.
#include "game/characters/Character.h"

void Character::InitWithProfileXML(XMLData *) {}

void Character::SaveProfileXML(XMLData *) {}
