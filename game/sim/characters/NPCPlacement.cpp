// NPC: placing every NPC in the building where it is found now, and the
// prison's weighted choice of the NPC to arrest. Both walk g_npcs in key
// order.
#include "game/sim/characters/NPC.h"

#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {

// The schedules decide nothing before this many completed challenges.
constexpr int32_t kChallengesForSchedules = 3;

} // namespace

void NPC::PlaceAll(NPC *excluded) {
    const std::optional<int32_t> completed = CityServices::Get().CompletedChallenges();
    const bool useSchedules = g_player && completed && *completed >= kChallengesForSchedules;
    // Placing moves no one in or out of the registry; the copy only keeps
    // the walk independent of that.
    const std::map<std::string, NPC *> all = g_npcs;
    for (const auto &[key, npc] : all) {
        if (CityServices::Get().Prisoner() == npc) {
            npc->PlaceAt("BLDG_POLICE");
            continue;
        }
        if (npc == excluded) continue;

        std::string building;
        if (useSchedules) {
            const int32_t energy = TessalyExtensions::TruncateToInt32(g_player->GetTrait("energy"));
            for (const ScheduleEntry &entry : npc->schedules[npc->scheduleIndex ? 1 : 0]) {
                if (entry.start >= energy && entry.end < energy) {
                    building = entry.location;
                    break;
                }
            }
        }
        if (building.empty())
            building = g_player && g_player->married && g_player->partner == npc ? g_player->home : npc->home;
        npc->PlaceAt(building);
    }
}

NPC *NPC::PickCriminal() {
    if (g_totalCriminality <= 0) {
        DebugPrint(kChannelNPC, "   City currently has no criminal element\n");
        return nullptr;
    }
    int32_t r = TessalyExtensions::Rand() % g_totalCriminality;
    for (const auto &[key, npc] : g_npcs) {
        DebugPrint(kChannelNPC, "   Checking '%s' against criminality factor %i\n", npc->name.c_str(), r);
        const int32_t criminality = npc->GetParameter("criminality");
        if (r < criminality) return npc;
        r = TessalyExtensions::ClampToInt32(static_cast<int64_t>(r) - criminality);
    }
    // Only when the total no longer matches the NPCs (one deleted on its own).
    return nullptr;
}
