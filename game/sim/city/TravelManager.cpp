#include "game/sim/city/TravelManager.h"

#include <algorithm>
#include <set>

#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

TravelManager *g_travelManager = nullptr;

namespace {

// The kinds in the category records' table order (a kind named twice comes
// twice).
std::vector<int32_t> TripKinds() {
    std::vector<int32_t> kinds;
    if (!g_database) return kinds;
    for (Datum *record : g_database->GetCategoryRecords("bldg_travel")) {
        auto *category = dynamic_cast<DatumCategory *>(record);
        kinds.push_back(category && !category->types.empty() ? category->types.front() : 0);
    }
    return kinds;
}

// A random index below a positive count, from the game's generator.
size_t RandomIndex(size_t count) {
    return static_cast<size_t>(TessalyExtensions::Rand()) % count;
}

} // namespace

TravelManager::TravelManager(XMLData *element) {
    const std::vector<int32_t> kinds = TripKinds();
    for (int32_t kind : kinds) {
        const std::vector<std::string> trips = TripsOfKind(kind);
        Total += static_cast<int32_t>(trips.size());
        if (!element) {
            Upcoming[kind] = trips;
            Current[kind] = Trip();
        }
    }
    if (element)
        load(element);
    else
        updateTrips();
}

TravelManager::~TravelManager() = default;

std::vector<std::string> TravelManager::TripsOfKind(int32_t kind) {
    std::vector<std::string> trips;
    if (!g_database) return trips;
    auto found = g_database->recordsByType.find(kind);
    if (found == g_database->recordsByType.end()) return trips;
    for (Datum *record : found->second)
        if (record) trips.push_back(record->GetID());
    return trips;
}

void TravelManager::load(XMLData *element) {
    Upcoming.clear();
    Recent.clear();
    Current.clear();
    ReadSavedFields(element, *this);
}

void TravelManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "travel"), *this);
}

void TravelManager::advanceDay() {
    updateTrips();
}

void TravelManager::updateTrips() {
    // Every kind any of the maps knows, so that a saved game missing one of
    // its lists still gets offers.
    std::set<int32_t> kinds;
    for (const auto &entry : Current)
        kinds.insert(entry.first);
    for (const auto &entry : Upcoming)
        kinds.insert(entry.first);
    for (const auto &entry : Recent)
        kinds.insert(entry.first);
    for (int32_t kind : kinds)
        updateKind(kind);
}

void TravelManager::offer(int32_t kind, const std::string &tripID) {
    Trip &trip = Current[kind];
    trip.tripID = tripID;
    trip.expires = TessalyExtensions::RandomInt(1, 3);
    DebugPrint(kChannelDebug, "   Adding Type %i Trip %s  (%i days)", kind, tripID.c_str(), trip.expires);
}

void TravelManager::updateKind(int32_t kind) {
    Trip &current = Current[kind];
    if (current.expires != 0) {
        --current.expires;
        return;
    }

    if (g_currentDay >= kUntakenTripsFirstDay) {
        std::vector<std::string> untaken = TripsOfKind(kind);
        if (g_player) {
            const std::vector<std::string> &taken = g_player->tripExperiences;
            std::erase_if(untaken, [&taken](const std::string &trip) {
                return std::find(taken.begin(), taken.end(), trip) != taken.end();
            });
        }
        if (!untaken.empty()) {
            offer(kind, untaken[RandomIndex(untaken.size())]);
            return;
        }
    }

    std::vector<std::string> &upcoming = Upcoming[kind];
    std::vector<std::string> &recent = Recent[kind];
    if (!upcoming.empty()) {
        const size_t pick = RandomIndex(upcoming.size());
        const std::string trip = upcoming[pick];
        upcoming.erase(upcoming.begin() + static_cast<std::ptrdiff_t>(pick));
        recent.push_back(trip);
        offer(kind, trip);
    }
    if (upcoming.empty()) {
        const auto half = static_cast<std::ptrdiff_t>(recent.size() / 2);
        upcoming.assign(recent.begin(), recent.begin() + half);
        recent.erase(recent.begin(), recent.begin() + half);
    }
}
