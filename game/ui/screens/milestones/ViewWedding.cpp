#include "game/ui/screens/milestones/ViewWedding.h"

#include <string>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiAvatar.h"

ViewWedding::ViewWedding() : MilestoneScreen("ViewWedding", "WEDDING", "EVENT_WEDDING_CONTINUE") {
    AddListener("EVENT_WEDDING_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    NPC *spouse = g_player ? g_player->partner : nullptr;
    SetText("TXT_BODY", "WEDDING_BODY", {spouse ? spouse->GetName() : std::string()});
    if (auto *avatar = ElementAs<GuiAvatar>("AVATAR_PLAYER", "GuiAvatar"); avatar && g_player)
        avatar->SetFromCharacter(*g_player, true);
    if (auto *avatar = ElementAs<GuiAvatar>("AVATAR_SPOUSE", "GuiAvatar"); avatar && spouse)
        avatar->SetFromCharacter(*spouse, true);
}
