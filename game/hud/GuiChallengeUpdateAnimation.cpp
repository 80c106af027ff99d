#include "game/hud/GuiChallengeUpdateAnimation.h"

#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"
#include "game/hud/GuiTrophyAnimation.h"

GuiChallengeUpdateAnimation::GuiChallengeUpdateAnimation(KUIElement *parentElement)
    : GuiIconFlightAnimation(
          parentElement, "GuiChallengeUpdateAnimation", g_menuBar ? g_menuBar->GetProgressButton() : nullptr,
          600, g_sidebar && g_sidebar->trophyAnimation && g_sidebar->trophyAnimation->inFlight) {}
