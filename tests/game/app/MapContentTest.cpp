// The city map over the staged default content, in both layouts: the map
// and its heads-up display as the main menu opens them, clicks on the
// buildings through the pointer, the screens the menu bar opens and the
// HUD's effects built from their templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIButton.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/Database.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAntic.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/hud/GuiPieWedge.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/PointerEvent.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::Click;
using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;





// Through the window's event path, as the window system delivers them: the
// pointer is at the event's point first. The toolkit re-sends the pointer's
// position when an animation ends, so an event away from the pointer would
// be undone by the next frame step.
void Send(int32_t type, int32_t x, int32_t y) {
    KInputDevice::setMousePosition(x, y);
    KUIElement::updateAll();
    KWindowEvent event = testsupport::PointerEvent(type, x, y);
    View::HandleWindowEvent(&event);
}

void PressEscape() {
    for (int32_t type : {KWindowEvent::kKeyDown, KWindowEvent::kKeyUp}) {
        KWindowEvent event;
        event.type = type;
        event.keyCode = KInputDevice::getKeyCode(VK_ESCAPE);
        View::HandleWindowEvent(&event);
    }
}

void ClickAt(int32_t x, int32_t y) {
    Send(KWindowEvent::kMouseMove, x, y);
    Send(KWindowEvent::kButtonDown, x, y);
    Send(KWindowEvent::kButtonUp, x, y);
}

// What the clicks raised: the building of each walk and the style of each
// popup.
std::vector<std::string> g_walks;
std::vector<std::string> g_popups;

const char *const kAmbient[] = {"A_SIREN",         "A_BIRDS",     "A_AIRPLANE",
                                "A_HOTAIRBALLOON", "A_MALL_SIGN", "A_PROTESTS"};

class MapContentTest : public apptest::StagedRunTest {
protected:
    void SetUp() override {
        StagedRunTest::SetUp();
        g_walks.clear();
        g_popups.clear();
    }

    int32_t ScreenWidth() const { return GetParam() ? 1600 : 1200; }

    // Runs the start-up to the new-profile screen, names the player and
    // opens the map from the menu with the avatar made; the map.
    ViewMap *OpenMap() {
        Prepare();
        for (int32_t i = 0; i < 1500 && TopName() != "ViewNewProfile"; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
        }
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return nullptr;
        RunFrames(10);
        naming->nameField->setText("Ann");
        if (!Click(naming, "BTN_CONFIRM")) return nullptr;
        RunFrames(2);
        if (TopName() != "ViewMain" || !g_player) return nullptr;
        g_player->initializedAvatar = true;
        // The tutorial's popups would hold the HUD's buttons: off here.
        if (g_tutorial) g_tutorial->enabled = false;
        // Only the map's own log lines count.
        KMiscTools::endLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
        RunFrames(2);
        return g_viewMap;
    }
    // The log's lines that report a missing name or a file not read.
    std::vector<std::string> Faults() {
        return LogLinesWith({"error", "cannot", "missing", "unreadable", "not found", "no template", " no "});
    }
    // The highest window row any shown part of the element covers.
    static float DrawnTop(KUIElement *element) {
        float top = 1e9f;
        if (!element->visible) return top;
        if (element->getWidth() > 0.0f && element->getHeight() > 0.0f) {
            for (const float y : {0.0f, element->getHeight()}) {
                float windowX = 0, windowY = 0;
                element->localToWindow(0, y, &windowX, &windowY);
                top = std::min(top, windowY);
            }
        }
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
            top = std::min(top, DrawnTop(child));
        return top;
    }
    static std::vector<GuiBuilding *> Buildings(ViewMap *map) {
        std::vector<GuiBuilding *> buildings;
        for (const auto &[name, element] : map->namedElements)
            if (element && element->hasClassTag("GuiBuilding")) buildings.push_back(static_cast<GuiBuilding *>(element));
        return buildings;
    }
    static void Listen() {
        EventHandler::appendStaticCallback("EVENT_GO_TO_BUILDING", [](EEvent *event) {
            auto *walk = dynamic_cast<EEventGuiBuilding *>(event);
            g_walks.push_back(walk && walk->building ? walk->building->GetBuildingID() : "?");
        });
        EventHandler::appendStaticCallback("EVENT_POPUP", [](EEvent *event) {
            auto *popup = dynamic_cast<EEventPopup *>(event);
            g_popups.push_back(popup ? popup->GetPopupId() : "?");
        });
    }
};

TEST_P(MapContentTest, TheMapOpensWithItsWholeHudBuildingsInsideTheScreenAndNoFault) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(View::GetTopView(), map);
    EXPECT_NE(SoundSystem::GetCurrentMusic(), "mainmenu_loop");

    ASSERT_NE(g_sidebar, nullptr);
    std::set<std::string> sideNames;
    for (KUIElement *child = g_sidebar->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->getName()) sideNames.insert(child->getName());
    for (const char *name : {"AVATAR", "METER_HAPPY", "METER_TIME", "BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P",
                             "COUNTER_MONEY", "BTN_HUNGER", "BTN_RENT", "TIP_HAPPINESS", "TIP_TIME", "TIP_RENT",
                             "TIP_EAT", "TIP_ICP", "interface_Meters_icon_Time", "happyFace", "sickFace"})
        EXPECT_EQ(sideNames.count(name), 1u) << name;
    // The energy meter's word says what the meter shows, the word its
    // tooltip is titled with, and not what its line marks: a lone "max"
    // beside a clock reads as the meter's name.
    {
        std::string title = FontSystem::GetString("TIP_TIME_TITLE");
        for (char &c : title)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(FontSystem::GetString("SIDEBAR_MAX_TEXT"), title);
    }
    // The portrait stands inside its frame: nothing of it above the
    // frame's window, 10 below the sidebar's top edge.
    float sidebarTop = 0, sidebarLeft = 0;
    g_sidebar->localToWindow(0, 0, &sidebarLeft, &sidebarTop);
    ASSERT_NE(g_sidebar->avatar, nullptr);
    EXPECT_GE(DrawnTop(g_sidebar->avatar), sidebarTop + 10.0f) << "the portrait's head above its frame";
    ASSERT_NE(g_menuBar, nullptr);
    for (KUIElement *button : {g_menuBar->GetStatsButton(), g_menuBar->GetProgressButton(),
                               g_menuBar->GetFriendsButton(), g_menuBar->GetTrophiesButton(),
                               g_menuBar->GetPoliticsButton()})
        EXPECT_NE(button, nullptr);

    const std::vector<GuiBuilding *> buildings = Buildings(map);
    EXPECT_FALSE(buildings.empty());
    std::set<std::string> ids;
    for (GuiBuilding *building : buildings) {
        SCOPED_TRACE(building->GetBuildingID());
        ids.insert(building->GetBuildingID());
        float left = 0, top = 0, right = 0, bottom = 0;
        building->localToWindow(0, 0, &left, &top);
        KUIElement *picture = building->GetElement("BUILDING");
        ASSERT_NE(picture, nullptr);
        building->localToWindow(picture->getWidth(), picture->getHeight(), &right, &bottom);
        EXPECT_GE(left, 0.0f);
        EXPECT_GE(top, 0.0f);
        EXPECT_LE(right, static_cast<float>(ScreenWidth()));
        EXPECT_LE(bottom, 900.0f);
        std::string upper = building->GetBuildingID();
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(map->namedElements.count("TIP_" + upper), 1u) << "its tip anchor";
    }
    for (const char *shop : {"bldg_general", "bldg_clothes", "bldg_spa"})
        EXPECT_EQ(ids.count(shop), 0u) << shop << " stands in the mall";

    for (const auto &[name, element] : map->namedElements) {
        if (!element || !element->hasClassTag("GuiAntic")) continue;
        for (const char *ambient : kAmbient)
            EXPECT_NE(name, ambient) << "the map moves its ambient pictures itself";
    }
    for (const char *ambient : kAmbient)
        EXPECT_NE(map->namedElements.count(ambient), 0u) << ambient;
    RunFrames(30);
    PressEscape();
    RunFrames(3);
    EXPECT_EQ(TopName(), "ViewSettings") << "Escape pauses the game";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The vehicles that drive on the map (the bus, the cars and the garbage
// truck) keep to the streets: at no frame of their fixed tracks does one
// stand on a building's picture, in either layout.
TEST_P(MapContentTest, NoVehicleDrivesOverABuilding) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    const std::vector<GuiBuilding *> buildings = Buildings(map);
    ASSERT_FALSE(buildings.empty());
    const auto box = [](KUIElement *element) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        element->localToWindow(0, 0, &x0, &y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
        return std::array<float, 4>{x0, y0, x1, y1};
    };
    for (const char *name : {"A_TOOBUS", "A_CAR_HIGHWAY", "A_VAN_HIGHWAY", "A_GARBAGETRUCK"}) {
        SCOPED_TRACE(name);
        auto found = map->anticElements.find(name);
        ASSERT_NE(found, map->anticElements.end());
        auto *antic = dynamic_cast<GuiAntic *>(found->second);
        ASSERT_NE(antic, nullptr);
        ASSERT_EQ(antic->sprites.count("anything"), 1u);
        GuiSprite *vehicle = antic->sprites["anything"];
        ASSERT_GT(vehicle->GetFrameCount(), 1);
        for (int32_t frame = 0; frame < vehicle->GetFrameCount(); ++frame) {
            vehicle->GotoFrame(frame);
            antic->UpdatePath();
            KUIElement::updateAll();
            const auto [x0, y0, x1, y1] = box(vehicle);
            if (x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(ScreenWidth()) || y0 >= 900.0f) continue;
            for (GuiBuilding *building : buildings) {
                const auto [bx0, by0, bx1, by1] = box(building->GetElement("BUILDING"));
                EXPECT_FALSE(x0 < bx1 && bx0 < x1 && y0 < by1 && by0 < y1)
                    << "at its frame " << vehicle->GetNextFrame() << " (" << x0 << "," << y0 << ")-(" << x1 << ","
                    << y1 << ") over " << building->GetBuildingID();
            }
        }
    }
}

// Between its drives a vehicle waits where its track starts or ends (its
// first frame until its first drive, its last one after each): there it is
// out of sight, off the screen or wholly under the town's sign, unless it
// is shown only while it drives, so that no vehicle stands still in a lane
// of the highway while the others drive.
TEST_P(MapContentTest, AVehicleWaitsForItsNextDriveOutOfSight) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    const auto box = [](KUIElement *element) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        element->localToWindow(0, 0, &x0, &y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
        return std::array<float, 4>{x0, y0, x1, y1};
    };
    auto sign = map->namedElements.find("SPR_TITLE");
    ASSERT_NE(sign, map->namedElements.end());
    KUIElement::updateAll();
    const auto [sx0, sy0, sx1, sy1] = box(sign->second);
    for (const char *name : {"A_TOOBUS", "A_CAR_HIGHWAY", "A_VAN_HIGHWAY", "A_GARBAGETRUCK"}) {
        SCOPED_TRACE(name);
        auto found = map->anticElements.find(name);
        ASSERT_NE(found, map->anticElements.end());
        auto *antic = dynamic_cast<GuiAntic *>(found->second);
        ASSERT_NE(antic, nullptr);
        GuiSprite *vehicle = antic->sprites["anything"];
        ASSERT_NE(vehicle, nullptr);
        if (antic->mode == GuiAntic::kModePlayHide) {
            EXPECT_FALSE(vehicle->visible) << "shown before its first drive";
            continue;
        }
        for (const int32_t frame : {0, vehicle->GetFrameCount() - 1}) {
            vehicle->GotoFrame(frame);
            antic->UpdatePath();
            KUIElement::updateAll();
            const auto [x0, y0, x1, y1] = box(vehicle);
            const bool offScreen = x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(ScreenWidth()) || y0 >= 900.0f;
            const bool underTheSign = x0 >= sx0 && x1 <= sx1 && y0 >= sy0 && y1 <= sy1;
            EXPECT_TRUE(offScreen || underTheSign)
                << "waiting at its frame " << frame << " at (" << x0 << "," << y0 << ")-(" << x1 << "," << y1
                << "); the sign covers (" << sx0 << "," << sy0 << ")-(" << sx1 << "," << sy1 << ")";
        }
    }
}

// The words on the sidebar's meters (happy, sad, max) are as large as the
// figures below them, so that they read at the layout's scale, and each
// stands whole in its box, on the sidebar's plate and clear of the other
// meter.
// Every vehicle moves farther a step than a walker does, so that owning one
// makes every trip from home cheaper in energy, the more so the dearer the
// vehicle. (Vehicles slower than walking once made a bought board cost a
// trip's energy three times over.)
TEST_P(MapContentTest, EveryVehicleMakesEveryTripCheaperThanWalking) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(g_player->vehicle.id.empty());
    std::vector<std::string> buildings;
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING])
        if (record->id != g_player->currentBuildingID) buildings.push_back(record->id);
    std::map<std::string, int32_t> walking;
    for (const std::string &id : buildings)
        walking[id] = g_player->GetTravelEnergy(id);
    const std::string farthest =
        std::max_element(walking.begin(), walking.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    ASSERT_GT(walking[farthest], 0);

    std::vector<Datum *> vehicles = g_database->recordsByType[DATUM_TYPE_VEHICLE];
    ASSERT_FALSE(vehicles.empty());
    std::sort(vehicles.begin(), vehicles.end(), [](Datum *a, Datum *b) { return a->money < b->money; });
    int32_t dearer = 0;
    for (Datum *vehicle : vehicles) {
        SCOPED_TRACE(vehicle->id);
        g_player->BuyVehicle(false, Item(vehicle->id, RGB4()));
        for (const std::string &id : buildings)
            EXPECT_LE(g_player->GetTravelEnergy(id), walking[id]) << "to " << id;
        const int32_t far = g_player->GetTravelEnergy(farthest);
        EXPECT_LT(far, walking[farthest]);
        EXPECT_GE(far, dearer) << "a cheaper vehicle travels cheaper than a dearer one";
        dearer = far;
    }
}

TEST_P(MapContentTest, TheMetersWordsReadAsLargeAsTheFiguresAndStandClear) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(g_sidebar, nullptr);
    GuiMeter *happy = g_sidebar->happyMeter;
    GuiMeter *time = g_sidebar->timeMeter;
    ASSERT_TRUE(happy && time);
    auto *figureButton = dynamic_cast<GuiButton *>(g_sidebar->elements["BTN_ICP_I"]);
    ASSERT_NE(figureButton, nullptr);
    auto *figure = dynamic_cast<GuiText *>(figureButton->GetElement("label"));
    ASSERT_NE(figure, nullptr);
    float sidebarLeft = 0, sidebarTop = 0;
    g_sidebar->localToWindow(0, 0, &sidebarLeft, &sidebarTop);
    // The plate inside the sidebar picture's golden frame.
    const float plateLeft = sidebarLeft + 8.0f;
    auto windowX = [](KUIElement *element, float x) {
        float wx = 0, wy = 0;
        element->localToWindow(x, 0, &wx, &wy);
        return wx;
    };
    int32_t marks = 0;
    for (GuiMeter *meter : {happy, time}) {
        GuiMeter *other = meter == happy ? time : happy;
        const float otherLeft = windowX(other, 0.0f);
        const float otherRight = windowX(other, other->getWidth());
        const float barLeft = windowX(meter, meter->getWidth() - GuiSidebar::kMeterBarWidth);
        for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->hasClassTag("GuiText")) continue;
            auto *mark = static_cast<GuiText *>(child);
            const std::string words = mark->getText() ? mark->getText() : "";
            SCOPED_TRACE(words);
            ++marks;
            EXPECT_GE(mark->getTextHeight(), figure->getTextHeight()) << "smaller than the figures";
            const float wordsWidth = mark->measureTextWidth(words.c_str());
            EXPECT_LE(wordsWidth, mark->getWidth()) << "wider than its box";
            // Set against the box's right side.
            const float right = windowX(mark, mark->getWidth());
            const float left = right - wordsWidth;
            EXPECT_GE(left, plateLeft) << "off the sidebar's plate";
            EXPECT_LE(right, barLeft) << "over its meter's bar";
            EXPECT_TRUE(right <= otherLeft || left >= otherRight) << "over the other meter";
        }
    }
    EXPECT_EQ(marks, 3);
}

TEST_P(MapContentTest, AClickAtADoorWalksThereOrExplainsTheLockAndBareGroundDoesNothing) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    Listen();
    XMLData *popups = g_gameData ? g_gameData->GetChild("popups") : nullptr;
    ASSERT_NE(popups, nullptr);
    int32_t unlocked = 0, locked = 0;
    for (GuiBuilding *building : Buildings(map)) {
        const std::string id = building->GetBuildingID();
        SCOPED_TRACE(id);
        g_walks.clear();
        g_popups.clear();
        KUIElement *picture = building->GetElement("BUILDING");
        ASSERT_NE(picture, nullptr);
        float doorX = 0, doorY = 0;
        building->localToWindow(picture->getWidth() / 2, picture->getHeight() - 6, &doorX, &doorY);
        const bool isLocked = g_buildingManager && g_buildingManager->isLocked(id);
        ClickAt(static_cast<int32_t>(doorX), static_cast<int32_t>(doorY));
        if (isLocked) {
            KUIElement *lock = building->GetElement("LOCK");
            ASSERT_NE(lock, nullptr);
            EXPECT_TRUE(lock->visible);
            EXPECT_EQ(g_walks, std::vector<std::string>{});
            // A home that is not yet for rent raises no popup of its own.
            ASSERT_LE(g_popups.size(), 1u);
            if (g_popups.empty()) continue;
            ++locked;
            EXPECT_EQ(g_popups[0].rfind("LOCKED_", 0), 0u) << g_popups[0];
            EXPECT_NE(popups->GetChildWithProperty("popup", "name", g_popups[0].c_str()), nullptr) << g_popups[0];
            RunFrames(10);
            EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
            RunFrames(3);
        } else {
            ++unlocked;
            EXPECT_EQ(g_walks, std::vector<std::string>{id});
            EXPECT_EQ(g_popups, std::vector<std::string>{});
        }
        ASSERT_EQ(View::GetTopView(), map);
    }
    EXPECT_GT(unlocked, 0);
    EXPECT_GT(locked, 0);

    // Between the streets, right of the sidebar: no building there.
    g_walks.clear();
    g_popups.clear();
    ClickAt(GetParam() ? 470 : 270, 405);
    RunFrames(2);
    EXPECT_EQ(g_walks, std::vector<std::string>{});
    EXPECT_EQ(g_popups, std::vector<std::string>{});
    EXPECT_EQ(View::GetTopView(), map);
}

// A locked building answers wherever the pointer is on it, its lock and the
// gaps of its greyed picture (between the wheel's spokes) included: the
// pointer resting there brings the tip that names it and says what opens
// it, and a click the locked notice.
TEST_P(MapContentTest, ALockedBuildingNamesItselfAndWhatOpensItAnywhereOnIt) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    Listen();
    int32_t checked = 0;
    for (GuiBuilding *building : Buildings(map)) {
        const std::string id = building->GetBuildingID();
        if (!g_buildingManager || !g_buildingManager->isLocked(id) || building->IsHomeBuilding()) continue;
        SCOPED_TRACE(id);
        KUIElement *lock = building->GetElement("LOCK");
        KUIElement *mask = building->GetElement("CLICK");
        ASSERT_TRUE(lock && mask);
        std::vector<std::pair<float, float>> points;
        float x = 0, y = 0;
        lock->localToWindow(lock->getWidth() / 2, lock->getHeight() / 2, &x, &y);
        points.emplace_back(x, y);
        // A gap of the picture: a point of the mask's box its pixels leave
        // clear, nearest the middle.
        bool gap = false;
        for (float dy = 0; dy < mask->getHeight() / 2 && !gap; dy += 4)
            for (float dx = 0; dx < mask->getWidth() / 2 && !gap; dx += 4)
                if (!mask->onHit(mask->getWidth() / 2 + dx, mask->getHeight() / 2 + dy)) {
                    mask->localToWindow(mask->getWidth() / 2 + dx, mask->getHeight() / 2 + dy, &x, &y);
                    points.emplace_back(x, y);
                    gap = true;
                }
        for (const auto &[pointX, pointY] : points) {
            SCOPED_TRACE("at " + std::to_string(int(pointX)) + "," + std::to_string(int(pointY)));
            Send(KWindowEvent::kMouseMove, 5, 5);
            RunFrames(5);
            Send(KWindowEvent::kMouseMove, int32_t(pointX), int32_t(pointY));
            RunFrames(60);
            const NotificationText tip = GuiTip::GetShownText();
            EXPECT_EQ(tip.titleId, "TIP_BUILDING_LOCKED");
            ASSERT_GE(tip.values.size(), 4u);
            EXPECT_FALSE(tip.values[0].empty()) << "the building's name";
            EXPECT_FALSE(tip.values[3].empty()) << "what opens it";
            g_popups.clear();
            g_walks.clear();
            ClickAt(int32_t(pointX), int32_t(pointY));
            EXPECT_EQ(g_walks, std::vector<std::string>{});
            ASSERT_EQ(g_popups.size(), 1u);
            EXPECT_EQ(g_popups[0].rfind("LOCKED_", 0), 0u) << g_popups[0];
            RunFrames(10);
            EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
            RunFrames(3);
            ASSERT_EQ(View::GetTopView(), map);
            ++checked;
        }
    }
    EXPECT_GT(checked, 4);
}

TEST_P(MapContentTest, StatisticsOpenOverTheMapAndEscapeLeadsBackToItThenToTheMenu) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(g_menuBar && g_menuBar->GetStatsButton());
    KUIMessage message;
    message.code = KUIButton::kMessageClick;
    message.element = g_menuBar->GetStatsButton();
    GuiButton::HandleMessage(&message);
    RunFrames(2);
    ASSERT_NE(View::GetTopView(), map);
    EXPECT_EQ(TopName(), "ViewStats");
    PressEscape();
    RunFrames(3);
    ASSERT_EQ(View::GetTopView(), map);
    ASSERT_NE(g_sidebar, nullptr);
    EXPECT_TRUE(g_sidebar->visible);
    ASSERT_NE(g_menuBar, nullptr);
    EXPECT_FLOAT_EQ(g_menuBar->getX(), g_menuBarHome.x);
    EXPECT_FLOAT_EQ(g_menuBar->getY(), g_menuBarHome.y);

    PressEscape();
    RunFrames(3);
    EXPECT_EQ(TopName(), "ViewSettings") << "Escape on the map pauses the game";
}

// The menu bar shows the open challenge detail's words and, in turn, its
// hint, or between challenges the next one's name: every one of the data,
// with its values, fits the bar's box inside the bar's frame, which runs
// along the box's top and bottom edges, and ends as a sentence does.
TEST_P(MapContentTest, EveryQuestLineFitsTheMenuBar) {
    // How far the frame's gold line reaches into the box, above and below.
    constexpr float kBarFrameInBox = 5.0f;
    ASSERT_NE(OpenMap(), nullptr);
    ASSERT_TRUE(g_menuBar && g_orvantaManager);
    std::function<GuiText *(KUIElement *)> find = [&](KUIElement *at) -> GuiText * {
        for (KUIElement *child = at->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child->getName() && std::string(child->getName()) == "TXT_INFO" && child->hasClassTag("GuiText"))
                return static_cast<GuiText *>(child);
            if (GuiText *found = find(child)) return found;
        }
        return nullptr;
    };
    GuiText *info = find(g_menuBar);
    ASSERT_NE(info, nullptr);
    std::string cut, unstopped;
    size_t lines = 0;
    const auto fits = [&](const std::string &what) {
        ++lines;
        const std::string words = info->getText() ? info->getText() : "";
        if (!words.empty() && words.back() != '.' && words.back() != '!')
            unstopped += what + ": \"" + words + "\"\n";
        // The measures hold the outline on both sides, which may reach past
        // the box as a shadow does.
        const float slack = 1.0f + 2.0f * info->outlineThickness;
        if (info->getLayoutWidth() > info->getWidth() + slack ||
            info->getTextHeight() > info->getHeight() - 2.0f * kBarFrameInBox + slack)
            cut += what + ": \"" + info->getText() + "\" needs " + std::to_string(int(info->getLayoutWidth())) +
                   "x" + std::to_string(int(info->getTextHeight())) + "\n";
    };
    for (const auto &quest : g_orvantaManager->quests)
        for (const auto &challenge : quest->challenges)
            for (const auto &detail : challenge->details) {
                const std::vector<std::string> values = detail->getDescriptionValues();
                const std::pair<const char *, std::string> shown[] = {{"MAP_MENUBAR_HINT", detail->description},
                                                                      {"MAP_MENUBAR_HINT_EXTRA", detail->hint}};
                for (const auto &[id, words] : shown) {
                    if (words.empty()) continue;
                    info->SetStringID(id, std::vector<std::string>{FontSystem::GetString(words, values)});
                    fits(words);
                }
            }
    for (const auto &quest : g_orvantaManager->quests)
        for (const auto &challenge : quest->challenges) {
            info->SetStringID("MAP_MENUBAR_NEXT",
                              std::vector<std::string>{FontSystem::GetString(challenge->getName())});
            fits(challenge->getName());
        }
    // The bar's own lines: the hunger warning and the lack of a challenge.
    for (const char *id : {"MAP_MENUBAR_HUNGRY", "MAP_MENUBAR_NONE"}) {
        info->SetStringID(id);
        fits(id);
    }
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(cut, "");
    EXPECT_EQ(unstopped, "") << "lines without a full stop beside the bar's others";
}

TEST_P(MapContentTest, EveryHudEffectFindsItsTemplate) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);

    // Each attention puller flies to its target and bursts there.
    std::vector<GuiAttentionPuller *> pullers;
    for (const char *name : {"ATTENTION_HAPPY", "ATTENTION_ENERGY", "ATTENTION_MONEY", "ATTENTION_CHARM",
                             "ATTENTION_PRACTICALITY", "ATTENTION_INTELLIGENCE"}) {
        SCOPED_TRACE(name);
        XMLData *shape = GuiFactory::GetTemplate(name);
        ASSERT_NE(shape, nullptr);
        auto *puller = new GuiAttentionPuller(shape, View::gameLayer, 600, 600, 100, 300, 0, 500);
        EXPECT_NE(puller->GetSprite(), nullptr);
        EXPECT_GE(puller->GetStarType(), 0);
        EXPECT_LT(puller->GetStarType(), 14);
        EXPECT_TRUE(puller->IsFlying());
        pullers.push_back(puller);
    }
    RunFrames(30);
    for (GuiAttentionPuller *puller : pullers) {
        EXPECT_FALSE(puller->IsFlying()) << "landed";
        delete puller;
    }

    // Every flyaway kind shows its amount.
    for (int32_t kind = 0; kind < GuiFlyaway::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        auto *flyaway = new GuiFlyaway(View::gameLayer, kind);
        ASSERT_NE(flyaway->GetText(), nullptr);
        flyaway->GetText()->SetStringValues("+7", "", "");
        const char *shown = flyaway->GetText()->getText();
        EXPECT_NE(std::string(shown ? shown : "").find("+7"), std::string::npos);
        delete flyaway;
    }

    // The pie: 36 buttons, each with its challenge and the tip, and twelve
    // wedges with their quests, each lit box centred under its label and
    // wide enough to back its name at full size, which grows about its
    // middle when lit and, grown, stays on the pie's back.
    auto *pie = new GuiChallengePie(View::gameLayer, nullptr);
    ASSERT_NE(pie->GetElement("TIP_CHALLENGE"), nullptr);
    const KUIElement *back = pie->GetElement("SPR_PIE_BACK");
    ASSERT_NE(back, nullptr);
    for (int32_t category = 1; category <= 12; ++category) {
        SCOPED_TRACE(category);
        EXPECT_NE(pie->GetElement("cWedge_" + std::to_string(category)), nullptr);
        KUIElement *wedge = pie->GetElement("Wedge_" + std::to_string(category));
        ASSERT_TRUE(wedge && wedge->hasClassTag("GuiPieWedge"));
        EXPECT_NE(static_cast<GuiPieWedge *>(wedge)->GetQuest(), nullptr);
        GuiText *label = static_cast<GuiPieWedge *>(wedge)->GetLabel();
        const GuiSprite *lit = static_cast<GuiPieWedge *>(wedge)->GetWedge();
        ASSERT_TRUE(label && lit);
        const float litWidth = lit->getWidth() * lit->scaleX, litHeight = lit->getHeight() * lit->scaleY;
        EXPECT_NEAR(label->getX() + label->getWidth() * 0.5f, lit->getX() + litWidth * 0.5f, 1.0f);
        EXPECT_NEAR(label->getY() + label->getHeight() * 0.5f, lit->getY() + litHeight * 0.5f, 1.0f);
        // Lit, the box backs the whole grown name: no letter stands past
        // its ends or above or below it, and it keeps inside the label's
        // box, which the layout keeps clear of the buttons.
        const char *name = label->getText();
        ASSERT_TRUE(name && *name);
        const float nameWidth = label->measureTextWidth(name);
        const float middle = label->getX() + label->getWidth() * 0.5f;
        EXPECT_LE(lit->getX(), middle - nameWidth * 0.5f) << name;
        EXPECT_GE(lit->getX() + litWidth, middle + nameWidth * 0.5f) << name;
        EXPECT_LE(lit->getY(), label->getY() + 0.5f) << name;
        EXPECT_GE(lit->getY() + litHeight, label->getY() + label->getHeight() - 0.5f) << name;
        EXPECT_GE(lit->getX(), label->getX() - 0.5f) << name;
        EXPECT_LE(lit->getX() + litWidth, label->getX() + label->getWidth() + 0.5f) << name;
        // The grown label's box, in the pie's own coordinates.
        const float left = wedge->getX() + label->getX(), top = wedge->getY() + label->getY();
        EXPECT_GE(left, back->getX());
        EXPECT_GE(top, back->getY());
        EXPECT_LE(left + label->getWidth(), back->getX() + back->getWidth());
        EXPECT_LE(top + label->getHeight(), back->getY() + back->getHeight());
        for (int32_t step = 1; step <= 3; ++step) {
            KUIElement *button = pie->GetElement("BTN_" + std::to_string(category) + "_" + std::to_string(step));
            ASSERT_TRUE(button && button->hasClassTag("GuiPieButton")) << step;
            EXPECT_NE(static_cast<GuiPieButton *>(button)->GetChallenge(), nullptr) << step;
        }
    }
    // One label grown under the pointer keeps clear of every other label at
    // rest (each scaled about its middle), so that a grown name never
    // stands over its neighbour's.
    struct LabelBox {
        float x0, y0, x1, y1;
    };
    auto labelBox = [pie](int32_t category, float scale) {
        auto *wedge = static_cast<GuiPieWedge *>(pie->GetElement("Wedge_" + std::to_string(category)));
        const GuiText *label = wedge->GetLabel();
        const float middleX = wedge->getX() + label->getX() + label->getWidth() * 0.5f;
        const float middleY = wedge->getY() + label->getY() + label->getHeight() * 0.5f;
        const float halfW = label->getWidth() * scale * 0.5f, halfH = label->getHeight() * scale * 0.5f;
        return LabelBox{middleX - halfW, middleY - halfH, middleX + halfW, middleY + halfH};
    };
    for (int32_t grown = 1; grown <= 12; ++grown) {
        const LabelBox big = labelBox(grown, 1.0f);
        for (int32_t other = 1; other <= 12; ++other) {
            if (other == grown) continue;
            const LabelBox rest = labelBox(other, GuiPieWedge::kRestScale);
            const bool apart = big.x1 <= rest.x0 || rest.x1 <= big.x0 || big.y1 <= rest.y0 || rest.y1 <= big.y0;
            EXPECT_TRUE(apart) << "wedge " << grown << "'s label grown (" << big.x0 << "," << big.y0 << ")-("
                               << big.x1 << "," << big.y1 << ") covers wedge " << other << "'s at rest (" << rest.x0
                               << "," << rest.y0 << ")-(" << rest.x1 << "," << rest.y1 << ")";
        }
    }
    delete pie;
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A finished goal's mark (its slice overlay, turned into place) stays on
// the goal's own buttons: every pixel it draws, in each of the twelve turned
// copies, lies within the pie's back and within one of the goal's own
// buttons, and outside every other goal's button and every quest label
// (at rest and grown to full size). The buttons themselves show the
// finished look (see GuiPieButtonTest).
TEST_P(MapContentTest, EachFinishedGoalsMarkStaysOnItsOwnButtons) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto *pie = new GuiChallengePie(View::gameLayer, nullptr);
    // Every mark shown, as for goals all finished: a hidden element's
    // place is not worked out.
    for (int32_t category = 1; category <= 12; ++category)
        if (KUIElement *overlay = pie->GetElement("cWedge_" + std::to_string(category))) overlay->setVisible(true, false);
    KUIElement::updateAll();
    struct PlaceBox {
        float left, top, right, bottom;
        bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };
    auto boxOf = [](KUIElement *frame, float x, float y, float w, float h) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        frame->localToWindow(x, y, &x0, &y0);
        frame->localToWindow(x + w, y + h, &x1, &y1);
        return PlaceBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    };
    KUIElement *back = pie->GetElement("SPR_PIE_BACK");
    ASSERT_NE(back, nullptr);
    const PlaceBox board = boxOf(back, 0, 0, back->getWidth(), back->getHeight());
    std::vector<std::pair<std::string, PlaceBox>> labels;
    for (int32_t category = 1; category <= 12; ++category) {
        KUIElement *wedge = pie->GetElement("Wedge_" + std::to_string(category));
        ASSERT_TRUE(wedge && wedge->hasClassTag("GuiPieWedge"));
        GuiText *label = static_cast<GuiPieWedge *>(wedge)->GetLabel();
        ASSERT_NE(label, nullptr);
        labels.emplace_back("label " + std::to_string(category) + " at rest",
                            boxOf(label, 0, 0, label->getWidth(), label->getHeight()));
        labels.emplace_back("label " + std::to_string(category) + " grown",
                            boxOf(wedge, label->getX(), label->getY(), label->getWidth(), label->getHeight()));
    }
    XMLData *shape = GuiFactory::GetTemplate("CHALLENGE_PIE");
    ASSERT_NE(shape, nullptr);
    for (int32_t category = 1; category <= 12; ++category) {
        SCOPED_TRACE(category);
        const std::string overlayName = "cWedge_" + std::to_string(category);
        KUIElement *overlay = pie->GetElement(overlayName);
        ASSERT_NE(overlay, nullptr);
        std::string path;
        for (int i = 0; i < shape->GetChildCount(); ++i)
            if (XMLData *child = shape->ChildAt(i); child && child->PropertyEquals("name", overlayName.c_str()))
                if (XMLData *file = child->GetChild("file")) path = std::string(ORVANTA_STAGED_DATA) + "/" + file->GetValue();
        const std::string bytes = testsupport::readFile(path);
        KImage picture;
        ASSERT_TRUE(picture.decodeImage(KImage::detectFormat(path.c_str()),
                                        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
            << path;
        std::vector<PlaceBox> own;
        std::vector<std::pair<std::string, PlaceBox>> others;
        for (int32_t goal = 1; goal <= 12; ++goal)
            for (int32_t step = 1; step <= 3; ++step) {
                KUIElement *button = pie->GetElement("BTN_" + std::to_string(goal) + "_" + std::to_string(step));
                ASSERT_NE(button, nullptr);
                const PlaceBox box = boxOf(button, 0, 0, 36, 36);
                if (goal == category)
                    own.push_back(box);
                else
                    others.emplace_back("goal " + std::to_string(goal) + " button " + std::to_string(step), box);
            }
        int32_t drawn = 0, faults = 0;
        for (int32_t py = 0; py < picture.getHeight(); ++py)
            for (int32_t px = 0; px < picture.getWidth(); ++px) {
                const uint32_t pixel = picture.getPixels()[static_cast<size_t>(py) * picture.getWidth() + px];
                if (reinterpret_cast<const uint8_t *>(&pixel)[3] == 0) continue;
                ++drawn;
                float x = 0, y = 0;
                overlay->localToWindow(px + 0.5f, py + 0.5f, &x, &y);
                std::vector<std::string> wrong;
                if (!board.Holds(x, y)) wrong.emplace_back("off the pie's back");
                if (std::none_of(own.begin(), own.end(), [&](const PlaceBox &box) { return box.Holds(x, y); }))
                    wrong.emplace_back("off its own buttons");
                for (const auto &[name, box] : others)
                    if (box.Holds(x, y)) wrong.push_back("over " + name);
                for (const auto &[name, box] : labels)
                    if (box.Holds(x, y)) wrong.push_back("over " + name);
                for (const std::string &fault : wrong)
                    if (++faults <= 5) ADD_FAILURE() << "pixel " << px << "," << py << " " << fault;
            }
        EXPECT_GT(drawn, 0) << path;
        EXPECT_EQ(faults, 0);
    }
    delete pie;
}

// A finished goal's slice reads as finished: its opaque pixels, on average,
// in the colour of a finished challenge's button, nearer to it than to a
// locked button's grey or to the pie's back, so that it does not read as a
// stray grey shape.
TEST_P(MapContentTest, AFinishedGoalsSliceIsInTheFinishedColour) {
    struct Colour {
        double r = 0, g = 0, b = 0;
    };
    auto meanOf = [](const std::string &file) -> Colour {
        const std::string path = std::string(ORVANTA_STAGED_DATA) + "/" + file;
        const std::string bytes = testsupport::readFile(path);
        KImage picture;
        EXPECT_TRUE(picture.decodeImage(KImage::detectFormat(path.c_str()),
                                        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
            << path;
        Colour mean;
        int64_t count = 0;
        for (int64_t i = 0; i < int64_t(picture.getWidth()) * picture.getHeight(); ++i) {
            const uint32_t pixel = picture.getPixels()[i];
            const auto *rgba = reinterpret_cast<const uint8_t *>(&pixel);
            if (rgba[3] < 255) continue;
            mean.r += rgba[0];
            mean.g += rgba[1];
            mean.b += rgba[2];
            ++count;
        }
        EXPECT_GT(count, 0) << path;
        if (count > 0) {
            mean.r /= double(count);
            mean.g /= double(count);
            mean.b /= double(count);
        }
        return mean;
    };
    auto distance = [](const Colour &a, const Colour &b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    const Colour finished = meanOf("images/pie/button_complete.png");
    const Colour locked = meanOf("images/pie/button_locked.png");
    const Colour back = meanOf("images/pie/pieBack.png");
    for (int32_t shape = 1; shape <= 6; ++shape) {
        const std::string file = "images/pie/sliceDone" + std::to_string(shape) + ".png";
        SCOPED_TRACE(file);
        const Colour slice = meanOf(file);
        EXPECT_LT(distance(slice, finished), distance(slice, locked));
        EXPECT_LT(distance(slice, finished), distance(slice, back));
        // Green leads, as in the finished button.
        EXPECT_GT(slice.g, slice.r);
        EXPECT_GT(slice.g, slice.b);
    }
}

// A board, bicycle or scooter shows its rider on the map: the marker stands
// the bottom of the vehicle's picture on the road and seats the rider on its
// top. So each of their pictures is drawn from near its top edge to near its
// bottom one; rows left empty above would float the rider over the vehicle,
// below they would lift the vehicle off the road.
TEST_P(MapContentTest, ARiddenVehiclesPictureReachesFromItsTopToItsBottom) {
    ViewMap *map = OpenMap();
    ASSERT_NE(map, nullptr);
    int32_t checked = 0;
    for (Datum *vehicle : g_database->recordsByType[DATUM_TYPE_VEHICLE]) {
        if (!GuiMarker::IsRiddenInTheOpen(vehicle->id)) continue;
        SCOPED_TRACE(vehicle->id);
        XMLData *asset = g_database->GetPalette(vehicle->id);
        XMLData *sprites = asset ? asset->GetChild("sprites") : nullptr;
        XMLData *base = sprites ? sprites->GetChild("spritecolor") : nullptr;
        XMLData *file = base ? base->GetChild("file") : nullptr;
        ASSERT_NE(file, nullptr);
        const std::string path = std::string(ORVANTA_STAGED_DATA) + "/" + file->GetValue();
        const std::string bytes = testsupport::readFile(path);
        KImage picture;
        ASSERT_TRUE(picture.decodeImage(KImage::detectFormat(path.c_str()),
                                        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
            << path;
        int32_t top = picture.getHeight(), bottom = -1;
        for (int32_t py = 0; py < picture.getHeight(); ++py)
            for (int32_t px = 0; px < picture.getWidth(); ++px) {
                const uint32_t pixel = picture.getPixels()[static_cast<size_t>(py) * picture.getWidth() + px];
                if (reinterpret_cast<const uint8_t *>(&pixel)[3] == 0) continue;
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        const float height = float(picture.getHeight());
        EXPECT_LE(float(top), 0.15f * height) << "empty rows over the vehicle, of " << height;
        EXPECT_GE(float(bottom + 1), 0.92f * height) << "empty rows under the vehicle, of " << height;
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MapContentTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? std::string("Wide") : std::string("Narrow");
                         });

} // namespace
