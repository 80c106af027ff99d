#include "game/ui/screens/milestones/ViewStats.h"

#include "game/sim/characters/Character.h"
#include "game/framework/XMLData.h"
#include "game/ui/screens/milestones/LeastScreen.h"

ViewStats::ViewStats(Character *shownCharacter, XMLData *storedPlayer)
    : View("ViewStats"), character(shownCharacter), stored(storedPlayer) {
    LoadTemplate("STATS");
}

ViewStats::~ViewStats() {
    // With a stored entry the character is that entry's snapshot, made for
    // this screen alone.
    if (stored) delete character;
    delete stored;
}

void ViewStats::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewStats::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}
