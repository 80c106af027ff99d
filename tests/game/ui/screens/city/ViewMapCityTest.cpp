// ViewMap in a small city: a "MAP" template with a sidebar, a menu bar, three
// map buildings, their tip anchors and the ambient sprites; the player at
// home on a line of waypoints, one person, the city managers and the
// fixture's fake clock. Covers the locks and hidden buttons of a new game,
// the map's tutorial steps, the markers' depth, the work after a building
// visit, the two updates, the ambience, the low-frame-rate offer, the
// building tips and the teardown.
#include "game/ui/screens/city/ViewMap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/framework/StringTable.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/screens/city/MapFixture.h"

namespace {

using chartest::EventLog;

class ViewMapCityTest : public maptest::MapFixture {};

// [SECTION] A new game

TEST_F(ViewMapCityTest, ANewGameDimsTheLockedButtonsAndHidesWhatTheTutorialHasNotShown) {
    ShowMap();
    KUIElement *progress = g_menuBar->GetProgressButton();
    EXPECT_EQ(progress->alpha, 0.25f);
    EXPECT_TRUE(progress->interactive) << "a locked button still answers a click with why";
    EXPECT_TRUE(map->progressLocked);
    for (const char *name : {"BTN_HUNGER", "BTN_RENT", "BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"})
        EXPECT_FALSE(SidebarButton(name)->visible) << name;
    EXPECT_EQ(g_menuBarHome.x, 300.0f);
    EXPECT_EQ(g_menuBarHome.y, 5.0f);
    EXPECT_EQ(map->dayNightState, 3);
    EXPECT_FALSE(Named("BTN_VACATION")->visible) << "developer controls stay hidden";
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (std::deque<std::string>{"game2", "game3", "game4"}));
    EXPECT_TRUE(SoundSystem::GetRepeat());
}

TEST_F(ViewMapCityTest, ADayBelowSixHidesTheRentButtonAndDaySixLeavesItAlone) {
    for (const auto &[day, rentShown] : {std::pair{5, false}, std::pair{6, true}}) {
        g_currentDay = day;
        ShowMap();
        EXPECT_EQ(SidebarButton("BTN_RENT")->visible, rentShown) << "day " << day;
        EXPECT_TRUE(SidebarButton("BTN_HUNGER")->visible) << "only day 0 hides the hunger button";
        EXPECT_FALSE(map->progressLocked);
        View::PopView(map);
        PendingGarbage::Flush();
    }
}

TEST_F(ViewMapCityTest, TheTrophiesButtonUnlocksOnTheFirstFrameAfterATrophyIsWon) {
    ShowMap();
    KUIElement *trophies = g_menuBar->GetTrophiesButton();
    ASSERT_TRUE(map->trophiesLocked);
    map->Update();
    EXPECT_TRUE(map->trophiesLocked);
    EXPECT_EQ(trophies->alpha, 0.25f);

    const auto &[trophyID, required] = *TrophyManager::RequiredCounts().begin();
    g_trophyManager->totals[trophyID] = required;
    map->Update();
    EXPECT_FALSE(map->trophiesLocked);
    EXPECT_TRUE(trophies->interactive);
    EXPECT_TRUE(trophies->isAnimating()) << "fades in to full alpha";
}

TEST_F(ViewMapCityTest, TheMayorsElectionAndANewFriendUnlockTheirButtons) {
    ShowMap();
    ASSERT_TRUE(map->politicsLocked);
    ASSERT_TRUE(map->friendsLocked);
    EventHandler::TriggerEvents(new EEvent("EVENT_MAYORAL_INTERFACE_UNLOCKED"));
    EventHandler::TriggerEvents(new EEvent("EVENT_MADE_NEW_FRIEND"));
    EXPECT_FALSE(map->politicsLocked);
    EXPECT_FALSE(map->friendsLocked);
    EXPECT_TRUE(g_menuBar->GetPoliticsButton()->interactive);
    EXPECT_TRUE(g_menuBar->GetFriendsButton()->interactive);
}

// [SECTION] Tutorial steps

TEST_F(ViewMapCityTest, TheMapsTutorialStepsTriggerAtTheirThresholds) {
    g_tutorial->setShown("EAT_ICON", true, true);
    map = new ViewMap();
    g_viewMap = map;
    ann->relationship = 500;
    player->partner = ann;

    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *step;
        bool triggered;
    };
    Challenge *challenge = g_orvantaManager->getChallenge("CHALLENGE_PLAIN_0");
    ASSERT_NE(challenge, nullptr);
    const Case cases[] = {
        {"2.99 on hand", [&] { player->SetMoney("onhand", 2.99f); }, "EAT_BELL", false},
        {"3.00 on hand, fed",
         [&] {
             player->SetMoney("onhand", 3.0f);
             player->hasEaten = true;
         },
         "EAT_BELL", false},
        {"3.00 on hand, hungry", [&] { player->hasEaten = false; }, "EAT_BELL", true},
        {"partner at 100", [&] { ann->relationship = 100; }, "PARTNER_UNHAPPY", false},
        {"partner at 99", [&] { ann->relationship = 99; }, "PARTNER_UNHAPPY", true},
        {"spouse at 99", [&] { player->married = true; }, "SPOUSE_UNHAPPY", true},
        {"day 11 of 10 + 2",
         [&] {
             challenge->opponentDays = 10;
             challenge->daysSinceStarted = 11;
             g_orvantaManager->activeChallenge = challenge;
         },
         "NEXT_TASK", false},
        {"day 12 of 10 + 2", [&] { challenge->daysSinceStarted = 12; }, "NEXT_TASK", true},
    };
    for (const Case &test : cases) {
        test.arrange();
        map->Update();
        EXPECT_EQ(Triggered(test.step), test.triggered) << test.what;
    }
    g_orvantaManager->activeChallenge = nullptr;
    player->partner = nullptr;
    delete map;
}

TEST_F(ViewMapCityTest, TheKidsReminderShowsWhenTiredWithKidsNotYetPickedUp) {
    ShowMap();
    KUIElement *icon = Named("goPickupKidsIcon");
    player->kids.emplace_back();
    struct Case {
        float energy;
        bool pickedUp;
        bool shown;
    };
        // At most 0.33 of the maximum of 1000.
    for (const Case &test : {Case{330.0f, false, true}, Case{330.0f, true, false}, Case{331.0f, false, false}}) {
        player->SetTrait("energy", test.energy);
        player->hasPickedUpKids = test.pickedUp;
        map->Update();
        EXPECT_EQ(icon->visible, test.shown) << test.energy << " " << test.pickedUp;
    }
}

// [SECTION] Markers

TEST_F(ViewMapCityTest, AMarkerOnADepthLineStaysBehindThatBuildingAndInFrontOfLockedOnes) {
    g_buildingManager->locks["BLDG_DINER"] = true;
    for (const char *open : {"BLDG_GYM", "BLDG_UNIVERSITY", "BLDG_POLICE"})
        g_buildingManager->locks[open] = false;
    ShowMap();
    KUIElement *diner = Named("bldg_diner");
    KUIElement *gym = Named("bldg_gym");
    KUIElement *university = Named("bldg_university");
    GuiMarker *marker = map->playerMarker;
    ASSERT_NE(marker, nullptr);
    auto next = [](KUIElement *element) { return KList<KUIElement>::nextOf(element); };

    struct Case {
        float foot;
        KUIElement *after;
    };
    // The locked diner's line is 0; the gym's is 400, the university's 500.
    for (const Case &test : {Case{400.0f, diner}, Case{401.0f, gym}, Case{500.0f, gym}, Case{0.0f, nullptr}}) {
        marker->setPosition(10.0f, test.foot - marker->getHeight() / 2.0f);
        marker->depthSortFlag = true;
        map->Update();
        if (test.after)
            EXPECT_EQ(next(test.after), marker) << test.foot;
        else
            EXPECT_EQ(map->container->children.head, marker) << test.foot;
        EXPECT_FALSE(marker->depthSortFlag);
    }
    (void)university;
}

// The player at home stands on the road over the mall's sign: the figure is
// drawn over the sign, not under its words; a marker away from it leaves
// the sign where it is.
TEST_F(ViewMapCityTest, AMarkerOnTheMallsSignIsDrawnOverIt) {
    ShowMap();
    KUIElement *sign = Named("A_MALL_SIGN");
    GuiMarker *marker = map->playerMarker;
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(sign->hasClassTag("Words"));
    sign->setSize(80.0f, 30.0f);
    sign->setPosition(630.0f, 250.0f);
    const auto drawnBefore = [](KUIElement *first, KUIElement *second) {
        for (KUIElement *at = first; at; at = KList<KUIElement>::nextOf(at))
            if (at == second) return true;
        return false;
    };
    marker->setPosition(300.0f, 100.0f);
    marker->depthSortFlag = true;
    map->Update();
    ASSERT_TRUE(drawnBefore(marker, sign)) << "away from the sign the marker keeps its place";
    marker->setPosition(640.0f, 260.0f - marker->getHeight() * 0.5f);
    marker->depthSortFlag = true;
    map->Update();
    EXPECT_TRUE(drawnBefore(sign, marker));
}

// A figure's name stands over its head, where a building in front of the
// figure would cover it: the names are drawn after every building, each
// over its marker wherever the marker is sorted, shown with it only.
TEST_F(ViewMapCityTest, MarkerNamesAreDrawnOverTheBuildingsAndFollowTheirMarkers) {
    for (const char *open : {"BLDG_GYM", "BLDG_UNIVERSITY", "BLDG_DINER"})
        g_buildingManager->locks[open] = false;
    ShowMap();
    GuiMarker *marker = map->playerMarker;
    ASSERT_NE(marker, nullptr);
    GuiText *name = marker->GetNameText();
    ASSERT_NE(name, nullptr);
    KUIElement *layer = name->getParent();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer, static_cast<KUIElement *>(marker));
    ASSERT_EQ(layer->getParent(), map->container);
    const auto drawnAfterEveryBuilding = [&] {
        bool reached = false;
        for (KUIElement *child = map->container->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child == layer) reached = true;
            if (reached && child->hasClassTag("GuiBuilding")) return false;
        }
        return reached;
    };
    // Behind the gym (on its line), in front of it, and at the top.
    for (const float foot : {400.0f, 401.0f, 0.0f}) {
        SCOPED_TRACE(foot);
        marker->setPosition(300.0f, foot - marker->getHeight() / 2.0f);
        marker->depthSortFlag = true;
        map->Update();
        EXPECT_TRUE(drawnAfterEveryBuilding());
        // Where the marker's own box would hold the name's middle, and its top.
        float markerX = 0, markerY = 0, nameX = 0, nameY = 0;
        marker->localToWindow(GuiMarker::kNameX + name->getWidth() / 2.0f, 0.0f, &markerX, &markerY);
        name->localToWindow(name->getWidth() / 2.0f, name->getTextHeight(), &nameX, &nameY);
        EXPECT_NEAR(nameX, markerX, 0.5f) << "over the marker";
        EXPECT_LE(nameY, markerY) << "above the marker";
        EXPECT_TRUE(name->visible);
    }
    GuiMarker *annMarker = map->markers[1];
    ASSERT_NE(annMarker->GetNameText(), nullptr);
    EXPECT_FALSE(annMarker->GetNameText()->visible) << "hidden with its marker";
    player->StartActivity("ACTIVITY_GYM", ann);
    map->Update();
    EXPECT_TRUE(annMarker->GetNameText()->visible);
}

TEST_F(ViewMapCityTest, APersonsMarkerShowsOnlyWhileThePersonWalksWithThePlayer) {
    ShowMap();
    ASSERT_EQ(map->markers.size(), 2u);
    GuiMarker *annMarker = map->markers[1];
    EXPECT_EQ(annMarker->GetCharacter(), ann);
    EXPECT_FALSE(annMarker->visible);
    player->StartActivity("ACTIVITY_GYM", ann);
    map->Update();
    EXPECT_TRUE(annMarker->visible);
    player->ClearActivity();
    map->Update();
    EXPECT_FALSE(annMarker->visible);
    EXPECT_TRUE(map->playerMarker->visible);
}

// [SECTION] After a building visit

TEST_F(ViewMapCityTest, ClosingABuildingScreenSavesAndHandsTheScoreToARunningActivityOnce) {
    ProfileManager::AddProfile("Ann");
    ProfileManager::SetCurrentPlayer("Ann");
    ShowMap();
    EventLog log({"EVENT_POPUP_CHARACTER"});
    auto visit = [] {
        std::filesystem::remove(ProfileManager::GetFilePath());
        View::PushView(new View("ViewBuilding"), false);
        View::PopView(View::GetTopView());
        PendingGarbage::Flush();
        return std::filesystem::exists(ProfileManager::GetFilePath());
    };

    g_player->visitScore = 17;
    EXPECT_TRUE(visit()) << "saved";
    EXPECT_EQ(g_player->visitScore, 17) << "no activity: the score stays";
    EXPECT_EQ(g_alertBar->getParent(), map->container);

    player->StartActivity("ACTIVITY_GYM", ann);
    EXPECT_TRUE(visit());
    EXPECT_EQ(g_player->visitScore, 17) << "the activity's screen has not opened";
    EXPECT_EQ(log.Count("EVENT_POPUP_CHARACTER"), 0u);

    player->activityBuildingOpen = true;
    g_player->visitScore = 25;
    EXPECT_TRUE(visit());
    EXPECT_EQ(g_player->visitScore, 0);
    EXPECT_EQ(log.Count("EVENT_POPUP_CHARACTER"), 1u);
    EXPECT_TRUE(player->currentActivity.empty());
    g_player->visitScore = 8;
    visit();
    EXPECT_EQ(log.Count("EVENT_POPUP_CHARACTER"), 1u) << "handed over once";

    g_savesEnabled = false;
    EXPECT_FALSE(visit()) << "saving disabled";
    g_savesEnabled = true;
    std::filesystem::remove(ProfileManager::GetFilePath());
    View::PushView(new View("ViewStats"), false);
    View::PopView(View::GetTopView());
    PendingGarbage::Flush();
    EXPECT_FALSE(std::filesystem::exists(ProfileManager::GetFilePath())) << "only building screens save";
}

// [SECTION] The two updates

class CountingMap : public ViewMap {
public:
    void TimedUpdate() override {
        ++timed;
        ViewMap::TimedUpdate();
    }
    void Update() override {
        ++updates;
        ViewMap::Update();
    }
    int timed = 0;
    int updates = 0;
};

TEST_F(ViewMapCityTest, TheTimedUpdateRunsUnderAnotherScreenAndTheUpdateOnlyOnTop) {
    auto *counting = new CountingMap();
    map = counting;
    g_viewMap = counting;
    View::PushView(counting, false);
    auto frame = [] {
        View::UpdateViewStack();
        KUIElement::updateAll();
    };
    frame();
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(counting->timed, 1);
    const int32_t hint = g_menuBar->hintCounter;
    View::PushView(new View("ViewStats"), true);
    frame();
    frame();
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(counting->timed, 3);
    EXPECT_EQ(g_menuBar->hintCounter, hint) << "the covered map's update does not run";
}

// [SECTION] Ambience and the low-frame-rate offer

TEST_F(ViewMapCityTest, WithEffectsOffNothingStartsAndTheOfferIsNeverMade) {
    settings.effects = false;
    ShowMap();
    EventLog log({"EVENT_POPUP"});
    EXPECT_TRUE(map->clouds.empty());
    map->sirenTimer = map->birdTimer = map->airplaneTimer = map->balloonTimer = 1;
    EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
    for (int frame = 0; frame < 3; ++frame)
        map->Update();
    EXPECT_TRUE(map->clouds.empty());
    for (const char *name : {"A_SIREN", "A_BIRDS", "A_AIRPLANE", "A_HOTAIRBALLOON"})
        EXPECT_FALSE(Named(name)->visible) << name;
    EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
}

// The nearest, largest clouds stay within the size their pictures are drawn
// for: no cloud is scaled past 1.25 of its picture.
TEST_F(ViewMapCityTest, NoCloudIsDrawnLargerThanItsPicture) {
    ShowMap();
    // Enough clouds that the nearest row and the largest draw meet.
    for (int32_t i = 0; i < 20000; ++i)
        map->SpawnCloud(true);
    float largest = 0.0f;
    for (const MapCloud &cloud : map->clouds)
        largest = std::max(largest, std::max(cloud.sprite->scaleX, cloud.sprite->scaleY));
    EXPECT_LE(largest, 1.25f);
    EXPECT_GT(largest, 1.0f) << "the nearest clouds are still drawn larger";
}

TEST_F(ViewMapCityTest, WithEffectsOnTheMapScattersCloudsAndFlashesTheSirenOnlyWhileThePoliceIsOpen) {
    g_buildingManager->locks["BLDG_POLICE"] = true;
    ShowMap();
    EXPECT_EQ(map->clouds.size(), 4u);
    for (const MapCloud &cloud : map->clouds) {
        EXPECT_GE(cloud.x, 0.0f);
        EXPECT_GT(cloud.speed, 0.0f);
    }
    GuiSprite *siren = static_cast<GuiSprite *>(Named("A_SIREN"));
    map->sirenTimer = 1;
    map->Update();
    EXPECT_FALSE(siren->visible) << "the police is locked";
    EXPECT_GE(map->sirenTimer, 1200);

    g_buildingManager->locks["BLDG_POLICE"] = false;
    map->sirenTimer = 1;
    map->Update();
    EXPECT_TRUE(siren->visible);
    EXPECT_TRUE(siren->IsPlaying());
    EXPECT_GE(map->sirenTimer, 150);
    EXPECT_LE(map->sirenTimer, 180);
    map->sirenTimer = 1;
    map->Update();
    EXPECT_FALSE(siren->visible) << "a flashing siren stops at its next expiry";

    EXPECT_EQ(map->clouds.front().x > 0.0f, true);
    EXPECT_TRUE(Named("A_MALL_SIGN")->visible == !g_buildingManager->isLocked("bldg_mall"));
}

TEST_F(ViewMapCityTest, CloudsLeaveAtTheLogicalWidth) {
    settings.effects = false;
    for (const bool wide : {false, true}) {
        g_widescreen = wide;
        const float width = wide ? 1600.0f : 1200.0f;
        ShowMap();
        map->SpawnCloud(false);
        ASSERT_EQ(map->clouds.size(), 1u);
        map->clouds[0].x = width - 1.0f;
        map->clouds[0].speed = 1.0f;
        map->Update();
        ASSERT_EQ(map->clouds.size(), 1u) << "at x " << width << " it is still there";
        EXPECT_EQ(map->clouds[0].sprite->getX(), width);
        map->Update();
        EXPECT_TRUE(map->clouds.empty()) << "past x " << width;
        View::PopView(map);
        PendingGarbage::Flush();
    }
}

TEST_F(ViewMapCityTest, TheBalloonDriftsRightAndBobsAroundItsRow) {
    ShowMap();
    map->balloonTimer = 1;
    map->Update();
    KUIElement *balloon = Named("A_HOTAIRBALLOON");
    EXPECT_TRUE(balloon->visible);
    const int32_t row = map->balloonBaseY;
    EXPECT_GE(row, 10);
    EXPECT_LE(row, 50);
    EXPECT_NEAR(balloon->getX(), -100.0f + 1.4f, 1e-4f);
    map->balloonTimer = 51;
    const float x = balloon->getX();
    map->Update();
    EXPECT_NEAR(balloon->getX(), x + 1.4f, 1e-4f);
    EXPECT_NEAR(balloon->getY(), row + 15.0f, 1e-3f) << "timer 50: the top of the bob";
}

TEST_F(ViewMapCityTest, TheOfferIsMadeOnceAndADeclinedOfferNeverReturns) {
    ShowMap();
    EventLog log({"EVENT_POPUP"});
    EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
    map->Update();
    map->Update();
    ASSERT_EQ(log.Count("EVENT_POPUP"), 1u);
    auto *offer = log.Last<EEventPopup>("EVENT_POPUP");
    EXPECT_EQ(offer->GetPopupId(), "CHOICE_FPS");
    EXPECT_EQ(offer->GetTitle(), "POPUP_LOW_FPS_TITLE");
    EXPECT_EQ(offer->GetBody(), "POPUP_LOW_FPS_BODY");

    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_CANCEL_FPS"));
    EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
    map->Update();
    EXPECT_EQ(log.Count("EVENT_POPUP"), 1u);
    EXPECT_TRUE(settings.effects);
}

// [SECTION] Building tips

TEST_F(ViewMapCityTest, HoveringABuildingShowsItsTipWithTheWalksEnergy) {
    for (const char *open : {"BLDG_GYM", "BLDG_UNIVERSITY"})
        g_buildingManager->locks[open] = false;
    ShowMap();
    EventLog log({"EVENT_TOOLTIP_SHOW", "EVENT_TOOLTIP_HIDE"});
    struct Case {
        const char *building;
        const char *anchor;
        const char *tip;
        bool withEnergy;
    };
    for (const Case &test : {Case{"bldg_gym", "TIP_BLDG_GYM", "TIP_BUILDING", true},
                             Case{"bldg_university", nullptr, "TIP_BUILDING_NO_DISTANCE", false}}) {
        log.Clear();
        Hover(Named(test.building), true);
        auto *shown = log.Last<EEventTip>("EVENT_TOOLTIP_SHOW");
        ASSERT_NE(shown, nullptr) << test.building;
        EXPECT_EQ(shown->target, test.anchor ? Named(test.anchor) : nullptr);
        EXPECT_EQ(shown->text.titleId, test.tip);
        const std::string id = TessalyExtensions::ToUpper(test.building);
        EXPECT_EQ(shown->text.bodyId, id);
        std::vector<std::string> values = {id + " name", "", ""};
        // The way's energy beside the energy left, in the meter's units.
        if (test.withEnergy) {
            values.push_back(std::to_string(player->GetTravelEnergy(id)));
            values.push_back(std::to_string(static_cast<int32_t>(player->GetTrait("energy"))));
        }
        EXPECT_EQ(shown->text.values, values);
        Hover(Named(test.building), false);
        EXPECT_EQ(log.Count("EVENT_TOOLTIP_HIDE"), 1u);
    }
    EXPECT_GE(player->GetTravelEnergy("BLDG_GYM"), 1);
}

// A way the energy left will not cover ends the day on the way: the tip
// says so before the click, with the same values. The way home needs no
// such word, as the day ends there anyway.
TEST_F(ViewMapCityTest, ABuildingsTipSaysWhenTheWalkThereWouldEndTheDay) {
    g_buildingManager->locks["BLDG_GYM"] = false;
    ShowMap();
    EventLog log({"EVENT_TOOLTIP_SHOW"});
    const int32_t cost = player->GetTravelEnergy("BLDG_GYM");
    ASSERT_GE(cost, 1);
    struct Case {
        const char *what;
        float energy;
        const char *home;
        const char *tip;
    } cases[] = {
        {"one to spare", float(cost) + 1.0f, "bldg_apartment", "TIP_BUILDING"},
        {"short by a little", float(cost) + 0.9f, "bldg_apartment", "TIP_BUILDING_TOO_FAR"},
        {"the way home", 0.5f, "bldg_gym", "TIP_BUILDING"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        player->home = test.home;
        player->SetTrait("energy", test.energy);
        log.Clear();
        Hover(Named("bldg_gym"), true);
        auto *shown = log.Last<EEventTip>("EVENT_TOOLTIP_SHOW");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text.titleId, test.tip);
        EXPECT_EQ(shown->text.values, (std::vector<std::string>{"BLDG_GYM name", "", "", std::to_string(cost),
                                                                std::to_string(int32_t(test.energy))}));
        Hover(Named("bldg_gym"), false);
    }
    player->home = "bldg_apartment";
}

// A locked building's tip says it is locked and what opens it, from its
// record's unlock number and the challenges completed so far.
TEST_F(ViewMapCityTest, ALockedBuildingsTipSaysWhatOpensIt) {
    auto *gym = dynamic_cast<DatumBuilding *>(g_database->GetDatum("BLDG_GYM"));
    ASSERT_NE(gym, nullptr);
    const int32_t done = g_orvantaManager->getNumCompletedChallenges();
    ShowMap();
    EventLog log({"EVENT_TOOLTIP_SHOW"});
    struct Case {
        int32_t unlockNumber;
        bool locked;
        const char *tip;
        const char *reason;
        const char *count;
    };
    const Case cases[] = {
        {done + 3, true, "TIP_BUILDING_LOCKED", "TIP_LOCKED_CHALLENGES", "3"},
        {-1, true, "TIP_BUILDING_LOCKED", "TIP_LOCKED_FIRST_CHALLENGE_START", "0"},
        {-2, true, "TIP_BUILDING_LOCKED", "TIP_LOCKED_FIRST_JOB", "0"},
        // Its challenges are done, yet it is held locked: no count to give.
        {done, true, "TIP_BUILDING_LOCKED", "TIP_LOCKED_LATER", "0"},
        // Open in the city: the walk's tip, though the map still shows it
        // locked.
        {done + 3, false, "TIP_BUILDING", nullptr, nullptr},
    };
    auto *shown = static_cast<GuiBuilding *>(Named("bldg_gym"));
    shown->SetLocked(true);
    for (const Case &test : cases) {
        gym->unlockNumber = test.unlockNumber;
        g_buildingManager->locks["BLDG_GYM"] = test.locked;
        log.Clear();
        Hover(Named("bldg_gym"), true);
        auto *tip = log.Last<EEventTip>("EVENT_TOOLTIP_SHOW");
        ASSERT_NE(tip, nullptr) << test.tip;
        EXPECT_EQ(tip->text.titleId, test.tip);
        EXPECT_EQ(tip->target, Named("TIP_BLDG_GYM"));
        if (test.reason) {
            // The reason's text as the table words it, the count filled.
            const std::vector<std::string> values = {"BLDG_GYM name", "", "",
                                                     FontSystem::GetString(test.reason, {test.count})};
            EXPECT_EQ(tip->text.values, values) << test.reason;
        }
        Hover(Named("bldg_gym"), false);
    }
}

TEST_F(ViewMapCityTest, ABuildingReachedThroughAnotherWaypointShowsNoTipButStillHidesIt) {
    ShowMap();
    EventLog log({"EVENT_TOOLTIP_SHOW", "EVENT_TOOLTIP_HIDE"});
    Hover(Named("bldg_police"), true);
    Hover(Named("bldg_police"), false);
    EXPECT_EQ(log.Count("EVENT_TOOLTIP_SHOW"), 0u);
    EXPECT_EQ(log.Count("EVENT_TOOLTIP_HIDE"), 1u);
}

TEST_F(ViewMapCityTest, OnlyThePlayersPrizeReattachesTheUniversitysTip) {
    ShowMap();
    auto *university = static_cast<GuiButton *>(Named("bldg_university"));
    university->SetRolloverEvent(new EEvent("EVENT_SOMETHING_ELSE"));
    EventLog log({"EVENT_SOMETHING_ELSE", "EVENT_MOUSEOVER_BUILDING"});
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", ann));
    Hover(university, true);
    EXPECT_EQ(log.Count("EVENT_SOMETHING_ELSE"), 1u);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", player));
    Hover(university, true);
    auto *hovered = log.Last<EEventString>("EVENT_MOUSEOVER_BUILDING");
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(hovered->GetString(), "BLDG_UNIVERSITY");
}

// [SECTION] Teardown

TEST_F(ViewMapCityTest, DestroyingTheMapLeavesTheHudGlobalsAndTheMapNull) {
    ShowMap();
    map->Update();
    GuiBuilding *gym = map->GetBuilding("bldg_gym");
    gym->SetSelected(true);
    View::ClearViewStack();
    PendingGarbage::Flush();
    EXPECT_EQ(g_sidebar, nullptr);
    EXPECT_EQ(g_alertBar, nullptr);
    EXPECT_EQ(g_menuBar, nullptr);
    EXPECT_EQ(g_viewMap, nullptr);
    EXPECT_EQ(GuiBuilding::GetSelected(), nullptr);
    EXPECT_TRUE(SoundSystem::GetCurrentMusic().empty());
}

} // namespace
