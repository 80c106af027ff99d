#include "game/ui/panels/InterfaceMayor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/MayorCampaign.h"
#include "game/sim/city/MayorManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

namespace {

struct Candidate {
    Character *person = nullptr;
    int32_t popularity = 0;
};

} // namespace

InterfaceMayor::InterfaceMayor(KUIElement *parentElement) : Interface(parentElement, "bldg_mayor", "mayor") {
    Init();
}

InterfaceMayor::~InterfaceMayor() = default;

void InterfaceMayor::Init() {
    campaignQualified = false;
    UpdateCampaignStatus(true);
    popularityGrid = dynamic_cast<GuiGridArea *>(element("main", "GRID_POPULARITY"));

    if (auto *days = dynamic_cast<GuiText *>(element("main", "TXT_DAYS_REMAINING")); days && g_mayorManager) {
        if (g_mayorManager->daysUntilElection == 0)
            days->SetStringID("POLITICS_ELECTION_DAY");
        else
            days->SetStringValues(g_mayorManager->daysUntilElection, 0, 0);
    }
    if (auto *district = dynamic_cast<GuiText *>(element("main", "TXT_DISTRICT")); district && player) {
        auto *building = dynamic_cast<DatumBuilding *>(
            database ? database->GetDatum(player->GetCurrentBuildingID()) : nullptr);
        district->SetStringID("POLITICS_DISTRICT_NAME", building ? building->note : std::string(), "", "");
    }
    BuildPopularityGrid();
    EventHandler::appendMemberCallback("EVENT_POLITICS_CAMPAIGN", this, &InterfaceMayor::OnCampaign);
}

void InterfaceMayor::UpdateCampaignStatus(bool silent) {
    if (!player) return;
    std::vector<std::string> failures;
    if (!campaignQualified) failures = MayorCampaign::MissingConditions(player);
    KUIElement *button = element("main", "BTN_CAMPAIGN");
    auto *help = dynamic_cast<GuiText *>(element("main", "TXT_HELP_TEXT"));
    if (failures.empty()) {
        if (button) button->setVisible(true, false);
        if (help) help->SetStringID("POLITICS_HELP_TEXT_QUALIFIED");
        campaignQualified = true;
        if (!silent) EventHandler::TriggerEvents(new EEvent("EVENT_MAYORAL_CAMPAIGN_UNLOCKED"));
        return;
    }
    if (button) button->setVisible(false, false);
    failures.resize(3);
    if (help) help->SetStringID("POLITICS_HELP_TEXT_UNQUALIFIED", failures);
}

GuiText *InterfaceMayor::MakeText(const char *templateName) {
    auto found = templates.find(templateName);
    if (found == templates.end()) {
        DebugPrint(kChannelError, "InterfaceMayor: no template '%s'\n", templateName);
        return nullptr;
    }
    return new GuiText(this, found->second);
}

void InterfaceMayor::BuildPopularityGrid() {
    if (!player || !popularityGrid || !g_mayorManager) return;
    const std::string playerID = player->GetID();
    const std::string buildingID = player->GetCurrentBuildingID();
    if (popularityGrid->GetNumItems() > 0) popularityGrid->Clear(true);

    // A saved table may name someone who no longer exists: that entry is
    // left out, of the rows and of the total alike.
    std::vector<Candidate> candidates;
    int64_t total = 0;
    for (const auto &[personID, popularity] : g_mayorManager->getDistrictPopularity(buildingID)) {
        Character *person = Character::Find(personID);
        if (!person) {
            DebugPrint(kChannelError, "InterfaceMayor: the popularity table names nobody as '%s'\n",
                       personID.c_str());
            continue;
        }
        total += popularity;
        candidates.push_back(Candidate{person, popularity});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.popularity != b.popularity) return a.popularity > b.popularity;
        return a.person->GetName() < b.person->GetName();
    });

    for (const char *header : {"TEMPLATE_TXT_CANDIDATE_HEADER", "TEMPLATE_TXT_POPULARITY_HEADER"}) {
        if (GuiText *text = MakeText(header)) {
            popularityGrid->AddItem(text);
            popularityGrid->UpdateLayout();
        }
    }

    int32_t playerPopularity = g_mayorManager->getPopularity(playerID, buildingID);
    if (total == 0 || playerPopularity < 0) playerPopularity = 0;
    popularityGrid->setVisible(!candidates.empty(), false);

    // A total of 0 or below (all zero, or values cancelling out) has no
    // shares to give: every one is 0.
    auto share = [total](int32_t popularity) {
        return total > 0
                   ? static_cast<float>(static_cast<double>(popularity) * 100.0 / static_cast<double>(total))
                   : 0.0f;
    };
    bool playerShown = false;
    int32_t rows = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate &candidate = candidates[i];
        const bool isPlayer = candidate.person->GetID() == playerID;
        AddCandidateRow(candidate.person->GetName(), share(candidate.popularity), isPlayer);
        playerShown = playerShown || isPlayer;
        if (++rows < kRowsBeforePlayer) continue;
        if (!playerShown) {
            AddCandidateRow(player->GetName(), share(playerPopularity), true);
        } else if (i + 1 < candidates.size()) {
            const Candidate &seventh = candidates[i + 1];
            AddCandidateRow(seventh.person->GetName(), share(seventh.popularity), false);
        }
        return;
    }
    if (!candidates.empty() && !playerShown)
        AddCandidateRow(player->GetName(), share(playerPopularity), true);
}

void InterfaceMayor::AddCandidateRow(const std::string &candidateName, float share, bool isPlayer) {
    if (!popularityGrid) return;
    GuiText *nameText = MakeText("TEMPLATE_TXT_CANDIDATE");
    GuiText *shareText = MakeText("TEMPLATE_TXT_POPULARITY");
    if (nameText) {
        if (isPlayer)
            nameText->SetStringID("POLITICS_CANDIDATE_PLAYER", candidateName, "", "");
        else
            nameText->SetStringValues(candidateName, "", "");
        popularityGrid->AddItem(nameText);
        popularityGrid->UpdateLayout();
    }
    if (shareText) {
        if (isPlayer)
            shareText->SetStringID("POLITICS_POPULARITY_PLAYER", share, 0.0f, 0.0f);
        else
            shareText->SetStringValues(share, 0.0f, 0.0f);
        popularityGrid->AddItem(shareText);
        popularityGrid->UpdateLayout();
    }
}

float InterfaceMayor::PlayerShare() const {
    if (!player || !g_mayorManager) return 0.0f;
    const std::string buildingID = player->GetCurrentBuildingID();
    int64_t total = 0;
    for (const auto &[personID, popularity] : g_mayorManager->getDistrictPopularity(buildingID))
        if (Character::Find(personID)) total += popularity;
    const int32_t own = g_mayorManager->getPopularity(player->GetID(), buildingID);
    if (total <= 0 || own <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(own) * 100.0 / static_cast<double>(total));
}

void InterfaceMayor::OnCampaign(EEvent *) {
    if (!player) return;
    const float before = PlayerShare();
    if (MayorCampaign::CampaignHere(player) == MayorCampaign::Result::OutOfEnergy) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    BuildPopularityGrid();
    auto percent = [](float share) { return std::to_string(std::lround(share)); };
    GuiNotification::Notify("NOTIFY_CAMPAIGNED", true, percent(before), percent(PlayerShare()), "");
    ScreenStack::TriggerTutorial("MAYOR_LANDSCAPE");
}
