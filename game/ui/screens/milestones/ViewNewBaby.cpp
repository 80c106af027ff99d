#include "game/ui/screens/milestones/ViewNewBaby.h"

#include <string>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiAvatar.h"

ViewNewBaby::ViewNewBaby(bool isBoy)
    : MilestoneScreen("ViewNewBaby", "NEW_BABY", "EVENT_NEW_BABY_CONTINUE"), boy(isBoy) {
    AddListener("EVENT_NEW_BABY_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    NPC *spouse = g_player ? g_player->partner : nullptr;
    const std::string kids = g_player ? std::to_string(g_player->GetKidCount()) : "0";
    SetText("TXT_BODY", boy ? "NEW_BABY_BOY" : "NEW_BABY_GIRL", {spouse ? spouse->GetName() : std::string(), kids});
    if (auto *avatar = ElementAs<GuiAvatar>("AVATAR_PLAYER", "GuiAvatar"); avatar && g_player)
        avatar->SetFromCharacter(*g_player, true);
    if (auto *avatar = ElementAs<GuiAvatar>("AVATAR_SPOUSE", "GuiAvatar"); avatar && spouse)
        avatar->SetFromCharacter(*spouse, true);
}
