#include "game/ui/screens/milestones/ViewPolitics.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/MayorCampaign.h"
#include "game/sim/city/MayorManager.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"

namespace {

// The lines the screen has for the leading candidates and for the missing
// campaign conditions.
constexpr int32_t kRaceLines = 3;
constexpr int32_t kConditionLines = 3;

std::string PoliticsNumber(int32_t value) {
    return TessalyExtensions::FormatNumber(value, false);
}

// The district's name as players know it: the building record's district
// name, else its display name, else the id.
std::string DistrictName(const std::string &district) {
    auto *record = g_database ? dynamic_cast<DatumBuilding *>(g_database->GetDatum(district)) : nullptr;
    if (!record) return district;
    return record->note.empty() ? record->GetName() : record->note;
}

bool IsPlayerID(const std::string &personID) {
    return g_player && personID == g_player->GetID();
}

std::string PersonName(const std::string &personID) {
    if (IsPlayerID(personID)) return FontSystem::GetString("POLITICS_SCREEN_YOU");
    Character *person = personID.empty() ? nullptr : Character::Find(personID);
    return person ? person->GetName() : FontSystem::GetString("POLITICS_SCREEN_NOBODY");
}

// The player's share of a district's popularity, in whole percent; 0 when
// nobody has any.
int32_t PlayerShare(const std::map<std::string, int32_t> &table) {
    if (!g_player) return 0;
    double total = 0.0;
    double mine = 0.0;
    for (const auto &[personID, amount] : table) {
        if (amount <= 0) continue;
        total += amount;
        if (personID == g_player->GetID()) mine = amount;
    }
    return total > 0.0 ? static_cast<int32_t>(mine * 100.0 / total) : 0;
}

} // namespace

ViewPolitics::ViewPolitics() : MilestoneScreen("ViewPolitics", "POLITICS", "EVENT_POLITICS_CONTINUE") {
    AddListener("EVENT_POLITICS_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    AddListener("EVENT_POLITICS_SCREEN_CAMPAIGN", this, &ViewPolitics::OnCampaign);
    districtGrid = ElementAs<GuiGridArea>("GRID_DISTRICTS", "GuiGridArea");
    Refresh();
}

void ViewPolitics::Refresh() {
    ShowDistricts();
    ShowRace();
    ShowEdict();
    ShowCampaign();
}

void ViewPolitics::ShowDistricts() {
    votes.clear();
    districtCount = 0;
    if (districtGrid && districtGrid->GetNumItems() > 0) districtGrid->Clear(true);
    if (!g_mayorManager) return;
    XMLData *row = nullptr;
    if (auto found = localTemplates.find("TEMPLATE_ROW_DISTRICT"); found != localTemplates.end()) row = found->second;
    // The leaders of the day are stored as the night would store them; on
    // the eve of the election the night keeps them as they stand, and so
    // does the screen.
    if (g_mayorManager->daysUntilElection != 0) g_mayorManager->updateBuildingLeaders();
    // Every district but the mall's shops shows its stored leader and votes
    // for the person it favours now, as the election would count it.
    for (const auto &[district, leader] : g_mayorManager->leaders) {
        if (MayorManager::isMallShop(district)) continue;
        const std::string favourite = g_mayorManager->updateDistrictLeader(district);
        if (!favourite.empty()) ++votes[favourite];
        ++districtCount;
        if (!districtGrid || !row) continue;
        auto table = g_mayorManager->popularity.find(district);
        const int32_t share = table == g_mayorManager->popularity.end() ? 0 : PlayerShare(table->second);
        auto *line = new GuiButton(districtGrid, row);
        line->SetStringID("TXT_DISTRICT", "POLITICS_SCREEN_DISTRICT", DistrictName(district), "", "");
        line->SetStringID("TXT_LEADER", IsPlayerID(leader) ? "POLITICS_SCREEN_LEADER_YOU" : "POLITICS_SCREEN_LEADER",
                          PersonName(leader), "", "");
        line->SetStringID("TXT_SHARE", "POLITICS_SCREEN_SHARE", share, 0, 0);
        districtGrid->AddItem(line);
    }
    if (districtGrid) districtGrid->UpdateLayout();
}

void ViewPolitics::ShowRace() {
    if (!g_mayorManager) {
        SetText("TXT_MAYOR", "POLITICS_SCREEN_NO_RACE", {});
        for (const char *line : {"TXT_ELECTION", "TXT_STANDING", "TXT_RACE_1", "TXT_RACE_2", "TXT_RACE_3"})
            SetShown(line, false);
        return;
    }
    if (g_mayorManager->isPlayerMayor())
        SetText("TXT_MAYOR", "POLITICS_SCREEN_MAYOR_YOU", {});
    else
        SetText("TXT_MAYOR", "POLITICS_SCREEN_MAYOR", {PersonName(g_mayorManager->getMayorID())});
    const int32_t days = g_mayorManager->daysUntilElection;
    if (days == 0)
        SetText("TXT_ELECTION", "POLITICS_ELECTION_DAY", {});
    else
        SetText("TXT_ELECTION", days == 1 ? "POLITICS_SCREEN_DAY" : "POLITICS_SCREEN_DAYS", {PoliticsNumber(days)});

    std::vector<std::pair<std::string, int32_t>> ranked(votes.begin(), votes.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (int32_t i = 0; i < kRaceLines; ++i) {
        const std::string line = "TXT_RACE_" + std::to_string(i + 1);
        const bool shown = i < static_cast<int32_t>(ranked.size());
        SetShown(line, shown);
        if (!shown) continue;
        const auto &[personID, count] = ranked[static_cast<size_t>(i)];
        const char *stringID = IsPlayerID(personID) ? (count == 1 ? "POLITICS_SCREEN_VOTE_YOU" : "POLITICS_SCREEN_VOTES_YOU")
                                                    : (count == 1 ? "POLITICS_SCREEN_VOTE" : "POLITICS_SCREEN_VOTES");
        SetText(line, stringID, {PersonName(personID), PoliticsNumber(count)});
    }
    auto own = g_player ? votes.find(g_player->GetID()) : votes.end();
    const int32_t mine = own == votes.end() ? 0 : own->second;
    SetText("TXT_STANDING", "POLITICS_SCREEN_STANDING", {PoliticsNumber(mine), PoliticsNumber(districtCount)});
}

void ViewPolitics::ShowEdict() {
    const std::string edictID = g_mayorManager ? g_mayorManager->getCurrentEdictID() : std::string();
    const Edict edict = g_mayorManager ? g_mayorManager->getEdict(edictID) : Edict();
    if (edict.nameID.empty() || !FontSystem::GetStringNode(edict.nameID)) {
        SetText("TXT_EDICT_NAME", "POLITICS_SCREEN_NO_EDICT", {});
        SetShown("TXT_EDICT_DETAIL", false);
        return;
    }
    SetText("TXT_EDICT_NAME", "POLITICS_SCREEN_EDICT", {FontSystem::GetString(edict.nameID)});
    const bool detailed = FontSystem::GetStringNode(edict.detailID) != nullptr;
    SetShown("TXT_EDICT_DETAIL", detailed);
    if (detailed) SetText("TXT_EDICT_DETAIL", "POLITICS_SCREEN_EDICT_DETAIL", {FontSystem::GetString(edict.detailID)});
}

void ViewPolitics::ShowCampaign() {
    const std::vector<std::string> missing =
        g_mayorManager ? MayorCampaign::MissingConditions(g_player) : std::vector<std::string>();
    const bool qualified = g_mayorManager && g_player && missing.empty();
    SetShown("BTN_CAMPAIGN", qualified);
    if (!g_mayorManager || !g_player) {
        SetShown("TXT_CAMPAIGN", false);
    } else if (qualified) {
        const std::string here = g_player->GetCurrentBuildingID();
        const std::string district = MayorManager::getDistrictOfBuilding(here);
        auto table = g_mayorManager->popularity.find(district);
        const int32_t share = table == g_mayorManager->popularity.end() ? 0 : PlayerShare(table->second);
        SetText("TXT_CAMPAIGN", "POLITICS_SCREEN_CAMPAIGN_HERE", {DistrictName(district), PoliticsNumber(share)});
    } else {
        SetText("TXT_CAMPAIGN", "POLITICS_SCREEN_CAMPAIGN_NEEDS", {});
    }
    for (int32_t i = 0; i < kConditionLines; ++i) {
        const std::string line = "TXT_CONDITION_" + std::to_string(i + 1);
        const bool shown = i < static_cast<int32_t>(missing.size());
        SetShown(line, shown);
        if (shown) SetText(line, "POLITICS_SCREEN_CONDITION", {missing[static_cast<size_t>(i)]});
    }
}

void ViewPolitics::OnCampaign(EEvent *) {
    if (!active || !g_mayorManager) return;
    if (!MayorCampaign::MissingConditions(g_player).empty()) return;
    if (MayorCampaign::CampaignHere(g_player) == MayorCampaign::Result::OutOfEnergy) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    Refresh();
}
