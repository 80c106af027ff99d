#include "game/hud/GuiTrophyAnimation.h"

#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"
#include "game/hud/GuiChallengeUpdateAnimation.h"

GuiTrophyAnimation::GuiTrophyAnimation(KUIElement *parentElement)
    : GuiIconFlightAnimation(
          parentElement, "GuiTrophyAnimation", g_menuBar ? g_menuBar->GetTrophiesButton() : nullptr, 700,
          g_sidebar && g_sidebar->challengeAnimation && g_sidebar->challengeAnimation->inFlight) {}
