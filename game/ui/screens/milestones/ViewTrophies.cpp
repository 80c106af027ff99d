#include "game/ui/screens/milestones/ViewTrophies.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/city/TrophyManager.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/GuiLockedTrophy.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"

namespace {

// A locked trophy's silhouette: black at a quarter opacity.
constexpr float kSilhouetteAlpha = 0.25f;
// A won trophy's picture is fitted to this square of its plaque's board,
// where a locked one's silhouette stands.
constexpr int32_t kTrophyPictureSize = 50;

void SetButtonText(KUIElement *button, const char *child, const std::string &stringID,
                   const std::vector<std::string> &values) {
    auto *gui = dynamic_cast<GuiButton *>(button);
    KUIElement *element = gui ? gui->GetElement(child) : nullptr;
    if (element && element->hasClassTag("GuiText")) static_cast<GuiText *>(element)->SetStringID(stringID, values);
}

} // namespace

ViewTrophies::ViewTrophies() : MilestoneScreen("ViewTrophies", "TROPHIES", "EVENT_TROPHIES_CONTINUE") {
    AddListener("EVENT_TROPHIES_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    AddListener("EVENT_TROPHY_VIEW_DETAILS", this, &ViewTrophies::OnViewDetails);
    grid = ElementAs<GuiGridArea>("GRID_TROPHIES", "GuiGridArea");
    SetShown("TXT_DETAILS_NAME", false);
    SetShown("TXT_DETAILS_BODY", false);
    SetShown("TXT_DETAILS_PROGRESS", false);
    if (!grid || !g_database) return;
    auto wonTemplate = localTemplates.find("TEMPLATE_BTN_TROPHY");
    auto lockedTemplate = localTemplates.find("TEMPLATE_BTN_TROPHY_LOCKED");
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_TROPHY]) {
        if (!record) continue;
        const std::string id = record->GetID();
        const bool won = g_trophyManager && g_trophyManager->hasTrophy(id);
        GuiButton *button = nullptr;
        if (won) {
            auto *card = new GuiItemButton(grid, wonTemplate != localTemplates.end() ? wonTemplate->second : nullptr);
            card->iconSize = kTrophyPictureSize;
            card->SetItem(id);
            button = card;
        } else {
            auto *locked = new GuiLockedTrophy(
                grid, lockedTemplate != localTemplates.end() ? lockedTemplate->second : nullptr);
            if (locked->icon) {
                locked->icon->AddFrame(PicturePath(id).c_str(), 1, false, 0);
                static_cast<KUIImage *>(locked->icon)->setColor(0.0f, 0.0f, 0.0f, kSilhouetteAlpha);
            }
            if (locked->background)
                static_cast<KUIImage *>(locked->background)->setColor(0.0f, 0.0f, 0.0f, kSilhouetteAlpha);
            button = locked;
        }
        SetButtonText(button, "TXT_NAME", "TROPHY_CASE_NAME", {record->GetName()});
        SetButtonText(button, "TXT_PROGRESS", "TROPHY_CASE_PROGRESS", {std::to_string(ProgressPercent(id))});
        button->SetClickEvent(new EEventString("EVENT_TROPHY_VIEW_DETAILS", id));
        // The pointer over a trophy shows its details as a click does.
        button->SetRolloverEvent(new EEventString("EVENT_TROPHY_VIEW_DETAILS", id));
        grid->AddItem(button);
        trophies.push_back(id);
        trophyOf[button] = id;
    }
    grid->UpdateLayout();
}

std::string ViewTrophies::PicturePath(const std::string &trophyID) {
    std::string lower = trophyID;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "images/items/" + lower + ".png";
}

int32_t ViewTrophies::ProgressPercent(const std::string &trophyID) {
    const float progress = g_trophyManager ? g_trophyManager->getProgress(trophyID) : 0.0f;
    return static_cast<int32_t>(std::floor(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
}

void ViewTrophies::OnElementHover(KUIMessage *message, bool over) {
    if (!over || !message) return;
    // The message may be about a part of the button: its nearest trophy.
    for (const KUIElement *element = message->element; element; element = element->parent) {
        auto found = trophyOf.find(element);
        if (found == trophyOf.end()) continue;
        if (found->second != detailsShown)
            EventHandler::TriggerEvents(new EEventString("EVENT_TROPHY_VIEW_DETAILS", found->second));
        return;
    }
}

void ViewTrophies::OnViewDetails(EEvent *event) {
    const std::string id = static_cast<EEventString *>(event)->GetString();
    Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
    if (!record) return;
    detailsShown = id;
    const bool won = g_trophyManager && g_trophyManager->hasTrophy(id);
    SetText("TXT_DETAILS_NAME", "TROPHY_CASE_DETAILS_NAME", {record->GetName()});
    SetText("TXT_DETAILS_BODY", "TROPHY_CASE_DETAILS_BODY", {record->GetDescription()});
    SetText("TXT_DETAILS_PROGRESS", won ? "TROPHY_CASE_DETAILS_WON" : "TROPHY_CASE_DETAILS_PROGRESS",
            {std::to_string(ProgressPercent(id))});
    SetShown("TXT_DETAILS_NAME", true);
    SetShown("TXT_DETAILS_BODY", true);
    SetShown("TXT_DETAILS_PROGRESS", true);
}
