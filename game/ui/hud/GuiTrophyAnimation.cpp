#include "game/ui/hud/GuiTrophyAnimation.h"

#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiChallengeUpdateAnimation.h"

GuiTrophyAnimation::GuiTrophyAnimation(KUIElement *parentElement)
    : GuiIconFlightAnimation(
          parentElement, "GuiTrophyAnimation", g_menuBar ? g_menuBar->GetTrophiesButton() : nullptr, 700,
          g_sidebar && g_sidebar->challengeAnimation && g_sidebar->challengeAnimation->inFlight) {}
