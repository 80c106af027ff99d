// NPC: the saved "npc" node, the daily advance and campaigning for mayor.
//
// The node holds the common character element, "chattedToday" and a
// "relationships" child with the relationship's "value" and the bool maps
// "bestDate" and "worstDate". Everything else of an NPC comes again from its
// template.
#include "game/sim/characters/NPC.h"

#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SavedFields.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {

// The mayor manager's count on the day the votes are counted.
constexpr int32_t kVoteCountingDay = 9;
constexpr float kCampaignChance = 0.5f;
// In a district the NPC leads already.
constexpr float kLeaderCampaignChance = 0.05f;

} // namespace

// [SECTION] Saved node

void NPC::save(XMLData *root) {
    if (!root) return;
    DebugPrint(kChannelNPC, "Saving NPC %s\n", name.c_str());
    XMLData *element = root->AddChild("npc");
    SaveProfileXML(element);
    SavedFieldWriter writer(element);
    NPCFields(writer, *this);
}

void NPC::InitWithProfileXML(XMLData *element) {
    if (!element) return;
    Character::InitWithProfileXML(element);
    chattedToday = false;
    SavedFieldReader reader(element);
    NPCFields(reader, *this);
}

// [SECTION] The day

void NPC::AdvanceDay() {
    if (g_player && g_player->partner == this) {
        // Straight off the value: no clamping, no friend update, no fly-away.
        relationship = TessalyExtensions::ClampToInt32(static_cast<int64_t>(relationship) -
                                                       GetParameter("dailyLoveloss"));
        ResetDateFlags();
    }
    PlaceAt(home);
    SetTrait("energy", GetTrait("energymax"));
    chattedToday = false;
    activityToday = false;
    scheduleIndex = TessalyExtensions::RandomInt(0, 3) == 0 ? 1 : 0;
    const std::optional<int32_t> daysUntilElection = CityServices::Get().DaysUntilElection();
    if (!daysUntilElection || *daysUntilElection != kVoteCountingDay) Campaign();
    Character::AdvanceDay();
}

void NPC::Campaign() {
    int32_t visits = GetMayorality();
    if (visits <= 0 || !database || !CityServices::Get().DaysUntilElection()) return;
    auto found = database->recordsByType.find(DATUM_TYPE_BUILDING);
    // Without a building no visit could ever be made.
    if (found == database->recordsByType.end() || found->second.empty()) return;
    const std::vector<Datum *> buildings = found->second;

    while (visits > 0) {
        for (Datum *building : buildings) {
            if (visits <= 0) break;
            const float chance = CityServices::Get().DistrictLeader(building->id) == id ? kLeaderCampaignChance
                                                                                       : kCampaignChance;
            if (TessalyExtensions::RandomFloat(0.0f, 1.0f) < chance) {
                CampaignAt(building->id);
                --visits;
            }
        }
    }
}

void NPC::ResetDateFlags() {
    for (auto &entry : bestDate)
        entry.second = false;
    for (auto &entry : worstDate)
        entry.second = false;
}
