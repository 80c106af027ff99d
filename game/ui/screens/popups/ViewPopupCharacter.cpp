#include "game/ui/screens/popups/ViewPopupCharacter.h"

#include <algorithm>
#include <utility>

#include "game/sim/characters/NPC.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"

namespace {

constexpr float kBestRelationship = 2000.0f;

} // namespace

ViewPopupCharacter::ViewPopupCharacter(std::string popupStyle, std::string title, std::string body,
                                       std::string soundName, Character *shown,
                                       std::vector<std::string> popupValues)
    : ViewPopup(std::move(popupStyle), std::move(title), std::move(body), std::move(soundName),
                std::move(popupValues)),
      character(shown) {
    ViewPopupCharacter::BuildPopup();
}

void ViewPopupCharacter::BuildPopup() {
    if (!character) return;
    if (KUIElement *avatar = Required("AVATAR_CHARACTER", "GuiAvatar")) {
        static_cast<GuiAvatar *>(avatar)->SetHeadFromCharacter(*character);
        // The head alone, its eyes on its face.
        static_cast<GuiAvatar *>(avatar)->PlaceHeadAlone();
    }

    // The player is no NPC: head and colours only.
    auto *person = dynamic_cast<NPC *>(character);
    if (!person) return;
    KUIElement *meter = Named("MTR_HOW_WELL_FRIENDS");
    if (meter && meter->hasClassTag("GuiMeter")) {
        const float level = std::min(static_cast<float>(person->relationship) / kBestRelationship, 1.0f);
        static_cast<GuiMeter *>(meter)->SetValue(level, true, false);
    }
    KUIElement *status = Named("RELATIONSHIP_STATUS");
    if (status && status->hasClassTag("GuiText"))
        static_cast<GuiText *>(status)->SetStringValues(
            std::vector<std::string>{person->GetRelationshipStatus()});
}
