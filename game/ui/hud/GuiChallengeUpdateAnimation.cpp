#include "game/ui/hud/GuiChallengeUpdateAnimation.h"

#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTrophyAnimation.h"

GuiChallengeUpdateAnimation::GuiChallengeUpdateAnimation(KUIElement *parentElement)
    : GuiIconFlightAnimation(
          parentElement, "GuiChallengeUpdateAnimation", g_menuBar ? g_menuBar->GetProgressButton() : nullptr,
          600, g_sidebar && g_sidebar->trophyAnimation && g_sidebar->trophyAnimation->inFlight) {}
