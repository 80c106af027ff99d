// TravelManager: the trip that the travel agency offers for each kind of
// trip, and for how many days.
//
// Trip kinds: the category records of the travel agency ("bldg_travel"), in
// table order, each giving the first type code of its list (0 for an empty
// list); a kind's trips are all the records of that type, in table order.
//
// Each kind's trips are offered in a shuffled rotation: Upcoming holds the
// trips not yet offered, Recent the offered ones, oldest first; when Upcoming
// runs dry the older half of Recent goes back into it, so a trip returns
// only after at least half of the others were shown. From day 75 the agency
// offers the trips the player has not taken yet, outside the rotation.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"

class XMLData;

// One offer: a trip record id (empty: none) and the daily updates it still
// stands.
struct Trip {
    std::string tripID;
    int32_t expires = 0;

    bool operator==(const Trip &other) const = default;

    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("tripID", self.tripID);
        io.Value("expires", self.expires);
    }
};

class TravelManager : public ICityManager {
public:
    static constexpr int32_t kUntakenTripsFirstDay = 75;

    // Counts the trips of every kind into Total. A new game puts every
    // kind's trips into Upcoming, gives each kind an empty offer and draws
    // the first offers at once; a saved element is read instead.
    explicit TravelManager(XMLData *element = nullptr);
    ~TravelManager() override;

    // Empties the three maps and reads them back; a missing list leaves its
    // map empty.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        // A kind's trip ids as one "trips" element with its "type".
        auto kindLists = [](auto &lists, auto &kinds) {
            lists.Entries("trips", "type", kinds, [](auto &trips, auto &ids) { trips.List(ids); });
        };
        io.Child("upcoming", [&](auto &lists) { kindLists(lists, self.Upcoming); });
        io.Child("recent", [&](auto &lists) { kindLists(lists, self.Recent); });
        io.Child("current", [&](auto &current) {
            current.Entries("trip", "type", self.Current, [](auto &offer, auto &trip) { Trip::Fields(offer, trip); });
        });
    }
    void advanceDay() override;

    // The daily update of every kind's offer, in ascending type order.
    void updateTrips();

    // The trip records of a kind, in table order.
    static std::vector<std::string> TripsOfKind(int32_t kind);

    std::map<int32_t, std::vector<std::string>> Upcoming;
    std::map<int32_t, std::vector<std::string>> Recent;
    std::map<int32_t, Trip> Current;
    // The trips of all kinds, counted from the record table at every
    // construction; not saved.
    int32_t Total = 0;

private:
    void updateKind(int32_t kind);
    // A new offer of the trip for 1 to 3 days.
    void offer(int32_t kind, const std::string &tripID);
};

// The city's travel manager; null while no city exists.
extern TravelManager *g_travelManager;
