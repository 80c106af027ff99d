// The travel agency's offers: the first draw of a new game, the rotation of
// each kind's trips, the untaken trips late in the game, and the saved lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

using List = std::vector<std::string>;

constexpr int32_t kTrain = 800;
constexpr int32_t kCruise = 801;

// Three trains, one cruise, an empty category (kind 0) and an airplane that
// belongs to another building.
const std::string kTable = kJobNone + Record("category", "CAT_TRAIN", {}, "train\tbldg_travel") +
                           Record("category", "CAT_SHIP", {}, "cruise\tbldg_travel") +
                           Record("category", "CAT_EMPTY", {}, "\tbldg_travel") +
                           Record("category", "CAT_PLANE", {}, "airplane\tbldg_cars") +
                           Record("train", "TRAIN_A", {-10}) + Record("train", "TRAIN_B", {-10}) +
                           Record("train", "TRAIN_C", {-10}) + Record("cruise", "CRUISE_A", {-10}) +
                           Record("airplane", "PLANE_A", {-10});

class TravelManagerTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kTable);
    }
    // The train kind's lists and an offer that is due.
    static void SetTrains(List upcoming, List recent, std::string current = "") {
        TravelManager &t = *g_travelManager;
        t.Upcoming[kTrain] = std::move(upcoming);
        t.Recent[kTrain] = std::move(recent);
        t.Current[kTrain] = Trip{std::move(current), 0};
    }
    // Makes the train offer due, then updates.
    static Trip NextTrain() {
        g_travelManager->Current[kTrain].expires = 0;
        g_travelManager->updateTrips();
        return g_travelManager->Current[kTrain];
    }
};

TEST_F(TravelManagerTest, NewGameCountsEveryTripAndDrawsTheFirstOffers) {
    TravelManager &t = *g_travelManager;
    EXPECT_EQ(t.Total, 4);
    EXPECT_EQ(TravelManager::TripsOfKind(kTrain), (List{"TRAIN_A", "TRAIN_B", "TRAIN_C"}));

    const Trip train = t.Current[kTrain];
    EXPECT_GE(train.expires, 1);
    EXPECT_LE(train.expires, 3);
    EXPECT_EQ(t.Recent[kTrain], List{train.tripID});
    List upcoming = {"TRAIN_A", "TRAIN_B", "TRAIN_C"};
    std::erase(upcoming, train.tripID);
    EXPECT_EQ(t.Upcoming[kTrain], upcoming) << "the rest, in table order";

    EXPECT_EQ(t.Current[kCruise].tripID, "CRUISE_A");
    EXPECT_EQ(t.Current.count(0), 1u);
    EXPECT_EQ(t.Current[0], Trip());
    EXPECT_EQ(t.Current.count(802), 0u) << "the airplane is no trip of the agency";
}

TEST_F(TravelManagerTest, OfferStandsUntilItsCountIsDown) {
    TravelManager &t = *g_travelManager;
    SetTrains({"TRAIN_B"}, {"TRAIN_A"});
    t.Current[kTrain] = Trip{"TRAIN_A", 1};
    t.updateTrips();
    EXPECT_EQ(t.Current[kTrain], (Trip{"TRAIN_A", 0}));
    t.updateTrips();
    EXPECT_EQ(t.Current[kTrain].tripID, "TRAIN_B");
    EXPECT_GE(t.Current[kTrain].expires, 1);
    EXPECT_LE(t.Current[kTrain].expires, 3);
}

TEST_F(TravelManagerTest, TwoTripsAlternateAfterTheFirstPass) {
    TravelManager &t = *g_travelManager;
    SetTrains({"TRAIN_B"}, {"TRAIN_A"});
    EXPECT_EQ(NextTrain().tripID, "TRAIN_B");
    // Recent [A, B]: the older half goes back.
    EXPECT_EQ(t.Upcoming[kTrain], List{"TRAIN_A"});
    EXPECT_EQ(t.Recent[kTrain], List{"TRAIN_B"});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NextTrain().tripID, "TRAIN_A");
        EXPECT_EQ(NextTrain().tripID, "TRAIN_B");
    }

    // Three trips: Recent [x, y, z] gives back only x.
    SetTrains({"TRAIN_C"}, {"TRAIN_A", "TRAIN_B"});
    NextTrain();
    EXPECT_EQ(t.Upcoming[kTrain], List{"TRAIN_A"});
    EXPECT_EQ(t.Recent[kTrain], (List{"TRAIN_B", "TRAIN_C"}));
}

TEST_F(TravelManagerTest, KindWithOneTripKeepsOfferingIt) {
    TravelManager &t = *g_travelManager;
    EXPECT_TRUE(t.Upcoming[kCruise].empty());
    EXPECT_EQ(t.Recent[kCruise], List{"CRUISE_A"});
    for (int i = 0; i < 6; ++i)
        t.updateTrips();
    EXPECT_EQ(t.Current[kCruise], (Trip{"CRUISE_A", 0}));
    EXPECT_EQ(t.Recent[kCruise], List{"CRUISE_A"});
}

TEST_F(TravelManagerTest, LateInTheGameOnlyUntakenTripsOutsideTheRotation) {
    TravelManager &t = *g_travelManager;
    g_player->tripExperiences = {"TRAIN_A", "CRUISE_A"};
    g_currentDay = 75;
    SetTrains({"TRAIN_A"}, {"TRAIN_C", "TRAIN_B"});
    bool sawB = false, sawC = false;
    for (int i = 0; i < 30; ++i) {
        const Trip trip = NextTrain();
        EXPECT_NE(trip.tripID, "TRAIN_A");
        sawB |= trip.tripID == "TRAIN_B";
        sawC |= trip.tripID == "TRAIN_C";
        EXPECT_GE(trip.expires, 1);
        EXPECT_LE(trip.expires, 3);
    }
    EXPECT_TRUE(sawB && sawC);
    EXPECT_EQ(t.Upcoming[kTrain], List{"TRAIN_A"});
    EXPECT_EQ(t.Recent[kTrain], (List{"TRAIN_C", "TRAIN_B"}));

    // Every train taken: the rotation again.
    g_player->tripExperiences = {"TRAIN_A", "TRAIN_B", "TRAIN_C"};
    EXPECT_EQ(NextTrain().tripID, "TRAIN_A");
    EXPECT_EQ(t.Upcoming[kTrain], List{"TRAIN_C"});
    EXPECT_EQ(t.Recent[kTrain], (List{"TRAIN_B", "TRAIN_A"}));

    // Before day 75 the rotation, taken trips or not.
    g_player->tripExperiences.clear();
    g_currentDay = 74;
    SetTrains({"TRAIN_A"}, {});
    EXPECT_EQ(NextTrain().tripID, "TRAIN_A");
}

TEST_F(TravelManagerTest, SavedListsKeepTheirOrderAndTypesAreDecimal) {
    TravelManager &t = *g_travelManager;
    SetTrains({"TRAIN_C", "TRAIN_A"}, {"TRAIN_B"}, "TRAIN_B");
    t.Current[kTrain].expires = 2;

    XMLData root;
    root.SetName("game");
    t.save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "travel");
    ASSERT_NE(element, nullptr);
    XMLData *trips = element->GetChild("upcoming")->GetChildWithProperty("trips", "type", "800");
    ASSERT_NE(trips, nullptr);
    EXPECT_EQ(XMLData::GetStringVector(trips), (List{"TRAIN_C", "TRAIN_A"}));
    ASSERT_NE(element->GetChild("current")->GetChildWithProperty("trip", "type", "800"), nullptr);

    // Read back from text, as a saved game is.
    std::unique_ptr<XMLData> reread(ParseXML(root.Write(0)));
    TravelManager loaded(reread->GetChildWithProperty("manager", "type", "travel"));
    EXPECT_EQ(loaded.Total, 4);
    EXPECT_EQ(loaded.Upcoming, t.Upcoming);
    EXPECT_EQ(loaded.Recent, t.Recent);
    EXPECT_EQ(loaded.Current, t.Current);
    EXPECT_EQ(loaded.Upcoming[kTrain], (List{"TRAIN_C", "TRAIN_A"}));
    EXPECT_EQ(loaded.Current[kTrain], (Trip{"TRAIN_B", 2}));

    // Missing lists leave their maps empty; the first offers are not drawn.
    std::unique_ptr<XMLData> bare(ParseXML("<manager type=\"travel\"/>"));
    TravelManager empty(bare.get());
    EXPECT_TRUE(empty.Upcoming.empty());
    EXPECT_TRUE(empty.Recent.empty());
    EXPECT_TRUE(empty.Current.empty());
    EXPECT_EQ(empty.Total, 4);
}

} // namespace
