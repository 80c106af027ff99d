// The gallery of a played game, for a person's review (not a check: `make
// gallery` runs it, the test suites leave it out). The run is a smoke walk
// on a full-screen window of the layout's own size, so that each presented
// frame is the logical screen pixel for pixel:
//  - the main menu, then the map, with the avatar made and the tutorial off;
//  - every building of the map, clicked on the map and walked to, so that
//    its screen comes from the map's own factory with its room, shopkeeper
//    and panels; each tab of its row selected and each panel its buttons
//    lead to opened (the visits' tour: the mall's stores, the pawn shop's
//    lists, the home's panels); the player sleeps when out of energy, so the
//    visits take the first days of the game; a screen that comes over the
//    map between visits (a night, a morning, news) is drawn too;
//  - on each screen and panel, the pointer rests on each button until its
//    tooltip has faded in;
//  - then on the map each tutorial tip (shown by the map as the tutorial
//    shows it); the milestone screens, reached through the menu bar and the
//    panels after test hooks that skip weeks of routine; each popup style,
//    raised by the game's popup event; the first election won, with its
//    elected popup and the edicts chosen at city hall; a house and a couch
//    bought (a test hook gives their price) for what only an owner sees;
//    last the goal screen and the game's ending with its outro.
// Each picture is taken once the window has stopped changing (or after a
// bound for screens that never rest, like the map's walkers). Each is
// drawn as the game gives it: a value slot the game left unfilled ("{0}")
// shows in the picture, and the draw check that runs through the walk
// fails the run on it.
// Output in the build folder: gallery/<layout>/<place>__<screen>.png, the
// lists <layout>.txt (place, screen, file) and <layout>-expected.txt (every
// popup style, tooltip, tip and building the data holds), and index.html
// grouping both layouts' pictures by place. The pictures' check at the end
// of this file looks them over afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/GameData.h"
#include "game/framework/Item.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/ScreenWalk.h"
#include "tests/game/app/SmokeVisits.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/TestSupport.h"

namespace {


// Frames a screen may take to come to rest; the map's walkers never do.
constexpr int32_t kGalleryRestFrames = 240;
// Frames a tooltip may take to fade in once the pointer rests.
constexpr int32_t kTooltipFrames = 40;
// The place of the tips the game raises on a challenge's victory screen.
constexpr const char *kOnTheVictory = "victory";
// Buttons hovered per screen: a store's shelf repeats one tooltip.
constexpr size_t kHoversPerScreen = 48;

// The milestone and information screens the gallery must show.
const char *const kMilestonesDrawn[] = {
    "ViewWedding",  "ViewNewBaby", "ViewTrophies",   "ViewStats",   "ViewNewspaper",
    "ViewPolitics", "ViewMorning", "ViewGuide",      "ViewGraduation", "ViewVacation",
    "ViewFriends",  "ViewOutro",   "ViewCompletedOrvanta"};

// The screens of milestones and news, by class.
const std::set<std::string> &MilestoneClasses() {
    static const std::set<std::string> classes = {
        "ViewCompletedOrvanta", "ViewFriends", "ViewGraduation",      "ViewGuide",
        "ViewMorning",          "ViewNewBaby", "ViewNewspaper",       "ViewOutro",
        "ViewPolitics",         "ViewSleep",   "ViewStats",           "ViewTrophies",
        "ViewVacation",         "ViewWedding", "ViewChallengeVictory"};
    return classes;
}

std::string GalleryFileName(const std::string &text) {
    std::string file;
    for (char c : text)
        file += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    return file;
}

bool ShownOnScreen(const KUIElement *element) {
    for (const KUIElement *at = element; at; at = at->getParent())
        if (!at->visible) return false;
    return true;
}

class GalleryTest : public smoke::SmokeVisits {
protected:
    struct Picture {
        std::string place, screen, file;
    };

    void SetUp() override {
        smoke::SmokeVisits::SetUp();
        // Every frame presented, so that the last one is the screen now.
        Orvanta2::SetPresentEvery(1);
    }

    std::string Layout() const { return GetParam() ? "wide" : "narrow"; }
    std::filesystem::path Folder() const { return std::filesystem::path(ORVANTA_STAGED_DATA) / "gallery"; }

    static bool AnythingMoves(KUIElement *element) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->visible) continue;
            if (child->isAnimating() || AnythingMoves(child)) return true;
        }
        return false;
    }

    // Steps until the window shows the same picture three frames running,
    // or no element moves, fades or scales for ten frames; at most
    // kGalleryRestFrames.
    void Settle() {
        const auto &frames = testsupport::headless().frames;
        std::vector<uint32_t> last;
        int32_t same = 0, calm = 0;
        for (int32_t i = 0; i < kGalleryRestFrames; ++i) {
            if (!Step()) return;
            if (!frames.empty()) {
                if (frames.back().pixels == last) {
                    ++same;
                } else {
                    same = 0;
                    last = frames.back().pixels;
                }
            }
            calm = AnythingMoves(KUIElement::s_root) ? 0 : calm + 1;
            if (i >= 10 && (same >= 3 || calm >= 10)) return;
        }
    }

    bool Pictured(const std::string &place, const std::string &screen) const {
        return taken.count(place + "\t" + screen) != 0;
    }

    // The window as it is now, saved once under its place and screen.
    void Snap(const std::string &place, const std::string &screen) {
        if (!taken.insert(place + "\t" + screen).second) return;
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) {
            failures.push_back(place + " " + screen + ": no frame");
            return;
        }
        const KWindowSystemHeadless::Frame &frame = frames.back();
        std::vector<uint32_t> rgba;
        rgba.reserve(frame.pixels.size());
        for (uint32_t pixel : frame.pixels)
            rgba.push_back(KImage::packPixel(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255));
        const std::string file =
            Layout() + "/" + GalleryFileName(place) + "__" + GalleryFileName(screen) + ".png";
        if (!guitest::WritePng((Folder() / file).string(), frame.width, frame.height, rgba)) {
            failures.push_back(place + " " + screen + ": not written");
            return;
        }
        pictures.push_back({place, screen, file});
    }

    // The screen on top, named by its place.
    void SnapTop() {
        View *top = TopView();
        if (!top) return;
        const std::string name = top->GetClassName();
        if (auto *popup = dynamic_cast<ViewPopup *>(top)) {
            if (Pictured("popups", popup->GetStyle())) return;
            Settle();
            Snap("popups", popup->GetStyle());
        } else if (auto *building = dynamic_cast<ViewBuilding *>(top)) {
            const std::string panel =
                building->currentPanel ? smoke::PanelClass(building->currentPanel) : "room";
            if (Pictured("building " + building->buildingId, panel)) return;
            Settle();
            Snap("building " + building->buildingId, panel);
        } else if (top == g_viewMap) {
            const std::string day = "day " + std::to_string(g_currentDay);
            if (Pictured("map", day)) return;
            Settle();
            Snap("map", day);
        } else {
            const std::string place = MilestoneClasses().count(name) ? "milestones" : "front";
            if (Pictured(place, name)) return;
            Settle();
            Snap(place, name);
            // The tutorial's steps for the first and second challenge won
            // come on this screen.
            if (name == "ViewChallengeVictory")
                for (const std::vector<std::string> &row : screenwalk::TutorialRows())
                    if (TipPlace(row[1]) == kOnTheVictory && TopView() == top) DrawTip(row);
        }
    }

    // Answers whatever comes over the map (popups, nights, mornings, news),
    // drawing each screen the first time it comes, until the map is on top.
    ::testing::AssertionResult BackToMapDrawing(smoke::VisitsReport &report) {
        for (int32_t i = 0; i < 400; ++i) {
            // On the map, a while for what the day brings next (a walk
            // home ends in the night).
            if (g_viewMap && TopView() == g_viewMap &&
                !StepUntil([] { return TopView() != g_viewMap; }, kGalleryRestFrames / 2))
                break;
            SnapTop();
            if (!AnswerOne(report)) Step(5);
        }
        SnapTop();
        return BackToMap(report);
    }

    void Hover(int32_t x, int32_t y) {
        setMouse(x, y);
        KWindowSystem::get()->postMessage(window->getWindowHandle(), WM_MOUSEMOVE, 0, kPackPoint(x, y));
    }

    static void ShownButtons(KUIElement *element, std::vector<KUIElement *> &out) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->visible) continue;
            if (child->hasClassTag("GuiButton")) out.push_back(child);
            ShownButtons(child, out);
        }
    }

    // The pointer rests on each shown button of the window in turn; each
    // tooltip that fades in is drawn the first time.
    void DrawTooltips() {
        std::vector<KUIElement *> buttons;
        ShownButtons(KUIElement::s_root, buttons);
        View *top = TopView();
        size_t hovered = 0;
        for (KUIElement *button : buttons) {
            if (hovered >= kHoversPerScreen || TopView() != top) break;
            KUIElement::updateAll();
            if (!ShownOnScreen(button)) continue;
            // A map building's box also holds its sickness cloud, twice its
            // width: the pointer rests on the building's own picture.
            KUIElement *aim = button;
            if (button->hasClassTag("GuiBuilding"))
                if (KUIElement *picture = static_cast<GuiButton *>(button)->GetElement("BUILDING")) aim = picture;
            float x = 0, y = 0;
            aim->localToWindow(aim->getWidth() / 2.0f, aim->getHeight() / 2.0f, &x, &y);
            if (x < 0 || y < 0 || x >= float(LogicalWidth()) || y >= screenwalk::kScreenHeight) continue;
            ++hovered;
            // The pointer leaves first and any tooltip shown goes: a tip
            // left shown from before (a card that came under the resting
            // pointer) would pass for this button's.
            Hover(1, 1);
            StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kTooltipFrames);
            Hover(int32_t(x), int32_t(y));
            const bool shown = StepUntil(
                // A tip waits a moment before it fades in: it is drawn
                // once it has faded in whole.
                [] {
                    return GuiTip::s_shownTip && ShownOnScreen(GuiTip::s_shownTip) &&
                           !AnythingMoves(GuiTip::s_shownTip) && !GuiTip::s_shownTip->isAnimating() &&
                           GuiTip::s_shownTip->effectiveAlpha >= 0.99f;
                },
                kTooltipFrames);
            if (!shown || !GuiTip::s_shownTip) continue;
            const std::string name = GuiTip::GetShownText().titleId;
            if (name.empty() || Pictured("tooltips", name)) continue;
            Step(5);
            Snap("tooltips", name);
        }
        Hover(1, 1);
        Step(10);
    }

    // From the map into the building, through each tab of its row and each
    // panel its buttons lead to (the visits' own tour), and back to the map.
    ::testing::AssertionResult DrawBuilding(const std::string &id, smoke::VisitsReport &report) {
        if (auto inside = GoInto(id, report); !inside) return inside;
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen) return ::testing::AssertionFailure() << id << ": no building screen on top";
        SnapTop();
        DrawTooltips();
        if (auto explored = Explore(screen, report); !explored) return explored << " (" << id << ")";
        return BackToMapDrawing(report);
    }

    // Each panel at rest is drawn, and its buttons hovered, the first time.
    void PanelAtRest(ViewBuilding *screen) override {
        const std::string panel =
            screen->currentPanel ? smoke::PanelClass(screen->currentPanel) : std::string("room");
        // The mall's stores share one panel class: each store is hovered.
        const std::string store = screen->currentPanel ? screen->currentPanel->buildingId : std::string();
        if (!panelsHovered.insert(screen->buildingId + "\t" + panel + "\t" + store).second) return;
        SnapTop();
        DrawTooltips();
        if (panel == "InterfaceCityhall") DrawJobDetails(screen);
    }

    // The job board's details column, opened as a player opens it: a click
    // on the first job of the list.
    void DrawJobDetails(ViewBuilding *screen) {
        KUIElement *job = FindShown("btn_cityhall_JOB_DISHWASHER", screen->currentPanel);
        if (!job || !ClickAt(job, job->getWidth() / 2.0f, job->getHeight() / 2.0f)) {
            failures.push_back("building " + screen->buildingId + ": no job to open its details");
            return;
        }
        Hover(1, 1);
        Settle();
        Snap("building " + screen->buildingId, "InterfaceCityhall job details");
    }

    void BeforeAnswer() override { SnapTop(); }

    // Where the game raises a tip that does not come over the map: the
    // building its step happens in; "work" is the player's workplace and
    // "home" the player's home. The rest come over the map: the map's own
    // steps, and the news the day brings wherever the player is.
    static std::string TipPlace(const std::string &id) {
        static const std::map<std::string, std::string> places = {
            {"WELCOME_2", "bldg_selfhelp"},       {"WELCOME_3", "bldg_selfhelp"},
            {"WELCOME_4", "bldg_selfhelp"},       {"CHALLENGE_FREE_1", "bldg_selfhelp"},
            {"CHALLENGE_FREE_2", "bldg_selfhelp"}, {"CHALLENGE_COMPLETE_3", "bldg_selfhelp"},
            {"GET_JOB_2", "bldg_cityhall"},       {"GET_JOB_2_AND_A_HALF", "bldg_cityhall"},
            {"CITY_HALL", "bldg_cityhall"},       {"MAYOR_CAMPAIGN", "bldg_cityhall"},
            {"MAYOR_LANDSCAPE", "bldg_cityhall"}, {"GET_JOB_4", "bldg_mall"},
            {"MALL", "bldg_mall"},                {"PETS", "bldg_mall"},
            {"SPA", "bldg_mall"},                 {"GENERAL", "bldg_mall"},
            {"FURNITURE", "bldg_mall"},           {"ELECTRONICS", "bldg_mall"},
            {"CLOTHES", "bldg_mall"},             {"DINER", "bldg_diner"},
            {"EAT_1", "bldg_diner"},              {"FIRST_CHAT", "bldg_diner"},
            {"COLLEGE", "bldg_college"},          {"COURSE_ENROLLED", "bldg_college"},
            {"COURSE_REMINDER", "bldg_college"},  {"WORK_JOB_1", "work"},
            {"WORK_JOB_2", "work"},               {"JOB_DIFFICULT", "work"},
            {"JOB_EXPERT_1", "work"},             {"JOB_EXPERT_2", "work"},
            {"SICK_NO_WORK", "work"},             {"HOME", "home"},
            {"RELAX", "home"},                    {"EARLY_BED", "home"},
            {"OUTFIT_CHANGE", "home"},            {"CARS", "bldg_cars"},
            {"BANK", "bldg_bank"},                {"FAIRGROUNDS", "bldg_fairgrounds"},
            {"STADIUM", "bldg_stadium"},          {"TRAVEL", "bldg_travel"},
            {"RESTAURANT", "bldg_restaurant"},    {"UNIVERSITY", "bldg_university"},
            {"DAYCARE", "bldg_daycare"},          {"HOSPITAL", "bldg_hospital"},
            {"PAWNSHOP", "bldg_pawnshop"},        {"POLICE", "bldg_police"},
            {"GYM", "bldg_gym"},
        };
        if (id == "CHALLENGE_COMPLETE_1" || id == "CHALLENGE_COMPLETE_2") return kOnTheVictory;
        const auto found = places.find(id);
        if (found == places.end()) return "map";
        if (found->second == "home") return g_player ? g_player->home : "map";
        if (found->second == "work") {
            const std::string job = g_player ? TessalyExtensions::ToLower(g_player->GetJobBuildingID()) : "";
            return job.empty() ? "bldg_diner" : job;
        }
        return found->second;
    }

    // Shows one tip on the screen on top as the game's trigger does (the
    // screen's own arrangements: what it locks, points at or copies), draws
    // it once it rests and closes it with the tutorial's close event.
    void DrawTip(const std::vector<std::string> &row) {
        View *top = TopView();
        if (!top) return;
        const bool wide = GetParam();
        top->ShowTutorialPopup(row[1], row[8], std::atoi(row[wide ? 2 : 4].c_str()),
                               std::atoi(row[wide ? 3 : 5].c_str()), std::atoi(row[6].c_str()),
                               std::atoi(row[7].c_str()), std::atoi(row[12].c_str()));
        Settle();
        Snap("tips", row[1]);
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
        Step(20);
    }

    // The avatar creator as the menu's button opens it, drawn at rest; the
    // gallery's game plays with the tutorial off, which shows no tip, so
    // the creator's two tips are shown over it as the tutorial shows them
    // (DrawTip); then Done closes it (a new player goes on to the map).
    void DrawAvatarCreator() {
        if (auto clicked = ClickNamed("BTN_AVATAR"); !clicked) {
            failures.push_back("front ViewAvatar: " + std::string(clicked.message()));
            return;
        }
        if (!StepUntilTop("ViewAvatar", kGalleryRestFrames)) {
            failures.push_back("front ViewAvatar: did not open; " + Top());
            return;
        }
        View *creator = TopView();
        Settle();
        Snap("front", "ViewAvatar");
        for (const std::vector<std::string> &row : screenwalk::TutorialRows())
            if (row[1] == "AVATAR_CREATOR" || row[1] == "AVATAR_CREATOR_2") DrawTip(row);
        Settle();
        if (auto done = ClickNamed("BTN_DONE", creator); !done) {
            failures.push_back("front ViewAvatar: " + std::string(done.message()));
            return;
        }
        if (!StepUntil([creator] { return TopView() != creator; }, kGalleryRestFrames))
            failures.push_back("front ViewAvatar: stays; " + Top());
    }

    // Each tip of the tutorial's table on the screen of its step: over the
    // map, or in the building its step happens in.
    void DrawTips(smoke::VisitsReport &report) {
        // A test hook that skips the job board's application (its details
        // are drawn at city hall): the work steps are drawn at the
        // player's workplace, with its work tab and panel.
        if (g_player && !g_player->HasJob() && g_database)
            g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        std::map<std::string, std::vector<std::vector<std::string>>> byPlace;
        for (const std::vector<std::string> &row : screenwalk::TutorialRows())
            byPlace[TipPlace(row[1])].push_back(row);
        for (auto &[place, rows] : byPlace) {
            // The tips drawn where they came in play (the avatar creator's,
            // a challenge's victory screen's) are not drawn again; the
            // victory's when it did not come are drawn over the map.
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [this](const auto &row) { return Pictured("tips", row[1]); }),
                       rows.end());
            if (rows.empty()) continue;
            if (auto back = BackToMap(report); !back) {
                failures.push_back("tips at " + place + ": " + back.message());
                return;
            }
            if (place == "map" || place == kOnTheVictory) {
                for (const auto &row : rows)
                    DrawTip(row);
                continue;
            }
            StepUntil([] { return g_viewMap && g_viewMap->enabled; }, kGalleryRestFrames * 2);
            if (auto inside = GoInto(place, report); !inside) {
                failures.push_back("tips at " + place + ": " + inside.message());
                continue;
            }
            auto *building = dynamic_cast<ViewBuilding *>(TopView());
            for (const auto &row : rows) {
                if (TopView() != building) break;
                // The shift's step stands on the work panel: its tab is
                // clicked first, as the step before it asks.
                if (row[1] == "WORK_JOB_2" && building->tabRow && building->tabRow->tabBar)
                    if (GuiTab *work = building->tabRow->tabBar->FindTab(TabController::kTabWork)) {
                        ClickAt(work, work->getWidth() / 2.0f, work->getHeight() / 2.0f);
                        Settle();
                    }
                DrawTip(row);
            }
            // The work steps hold the player at work until a shift is
            // worked: the tab row is given back as the shift would.
            if (building && TopView() == building && building->tabRow) {
                building->tabRow->SetEnabled(true);
                if (building->tabRow->tabBar)
                    if (GuiTab *leave = building->tabRow->tabBar->FindTab(TabController::kTabLeave))
                        leave->tabEnabled = true;
            }
            if (auto left = LeaveToMap(report); !left)
                failures.push_back("tips at " + place + ": " + std::string(left.message()));
        }
    }

    // The milestone screen the step should bring, drawn once it rests and
    // closed with its continue button; false (and a failure) when it did not
    // come.
    bool DrawMilestone(const std::string &viewClass, const std::function<bool()> &bring) {
        if (!bring()) {
            failures.push_back("milestones " + viewClass + ": the step failed under " + Top());
            return false;
        }
        if (!StepUntilTop(viewClass, kGalleryRestFrames * 2)) {
            failures.push_back("milestones " + viewClass + ": did not come; " + Top());
            return false;
        }
        SnapTop();
        return true;
    }

    // Continue on the screen on top, then the popups that follow, until the
    // screen is gone.
    bool ContinueFrom(const std::string &viewClass) {
        View *screen = TopView();
        if (!ClickShown("BTN_CONTINUE")) return false;
        if (!StepUntil([screen] { return TopView() != screen; }, kGalleryRestFrames)) {
            failures.push_back("milestones " + viewClass + ": its continue button left it on top");
            return false;
        }
        return true;
    }

    // The milestone and information screens, each drawn from the played
    // game. Test hooks skip the weeks of routine each would take, as the
    // milestone walks do: a friend made at once, the mornings a marriage
    // and a child wait for counted on the player, the strategy guide and a
    // trip's price given, the mayor's first election marked held, a degree
    // and a research prize announced as the simulation announces them.
    // Everything else goes through the menu bar's buttons and the panels.
    void DrawMilestones(smoke::VisitsReport &report) {
        if (auto back = BackToMapDrawing(report); !back) {
            failures.push_back(std::string("milestones: ") + back.message());
            return;
        }
        NPC *ada = NPC::FindByID("npc_ada");
        if (!ada || !g_player || !g_mayorManager || !g_database) {
            failures.push_back("milestones: no npc_ada, player, mayor manager or database");
            return;
        }
        ada->AdjustRelationship(400);
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
        Step(2);
        DressForTheWedding();
        if (!DrawMilestone("ViewFriends", [this] { return bool(ClickShown("BTN_FRIENDS")); })) return;
        if (!ClickShown("BTN_DATE")) failures.push_back("milestones ViewFriends: no date button");
        Step(2);
        g_player->daysSinceDating = 3;
        if (!DrawMilestone("ViewWedding", [this] { return bool(ClickShown("BTN_MARRY")); })) return;
        if (!ContinueFrom("ViewWedding")) return;
        AcceptPopups();
        if (!ContinueFrom("ViewFriends")) return;
        if (auto back = BackToMapDrawing(report); !back) return;
        ada->AdjustRelationship(200);
        g_player->home = "bldg_condo";
        g_player->daysSinceMarriage = 3;
        g_player->daysSinceLastBirth = 3;
        if (!ClickShown("BTN_FRIENDS") || !StepUntilTop("ViewFriends", kGalleryRestFrames)) {
            failures.push_back("milestones ViewNewBaby: the friends screen did not open again");
            return;
        }
        if (!DrawMilestone("ViewNewBaby", [this] { return bool(ClickShown("BTN_CHILD")); })) return;
        if (!ContinueFrom("ViewNewBaby")) return;
        AcceptPopups();
        if (!ContinueFrom("ViewFriends")) return;
        if (auto back = BackToMapDrawing(report); !back) return;

        // The menu bar's screens, each closed back to the map.
        // The first election held as the election marks it: the map
        // unlocks its politics button.
        g_mayorManager->setFirstElectionOccurred();
        g_player->AddItemCopy("ITEM_STRATEGY_GUIDE", true, RGB4());
        Step(2);
        const struct {
            const char *button;
            const char *event;
            const char *viewClass;
        } fromTheMap[] = {{"BTN_TROPHIES", "EVENT_SHOW_TROPHIES_FROM_MAP", "ViewTrophies"},
                          {"BTN_STATS", "", "ViewStats"},
                          {"BTN_POLITICS", "", "ViewPolitics"},
                          {"BTN_HELP", "EVENT_GUIDE_CLICKED", "ViewGuide"}};
        for (const auto &[button, event, viewClass] : fromTheMap) {
            const std::string name = button, raised = event;
            const bool drawn = DrawMilestone(viewClass, [this, name, raised] {
                if (FindShown(name)) return bool(ClickShown(name));
                if (raised.empty()) return false;
                EventHandler::TriggerEvents(new EEvent(raised));
                return true;
            });
            if (!drawn) continue;
            ContinueFrom(viewClass);
            if (auto back = BackToMapDrawing(report); !back) return;
        }

        // Announced by the simulation: a research prize in the newspaper, a
        // degree.
        DrawMilestone("ViewNewspaper", [] {
            EventHandler::TriggerEvents(
                new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER_KNOBEL", "NEWS_RESEARCH_2", "Dr. Rita Sun"));
            return true;
        });
        ContinueFrom("ViewNewspaper");
        if (auto back = BackToMapDrawing(report); !back) return;
        // A challenge under way (a test hook: as the self-help centre's
        // accept makes one), so that the night's end brings the morning.
        if (g_orvantaManager && !g_orvantaManager->activeChallenge)
            g_orvantaManager->setActiveChallenge(g_orvantaManager->getChallenge("CHALLENGE_STARTING_0"));
        DrawMilestone("ViewMorning", [] {
            EventHandler::TriggerEvents(new EEventBool("EVENT_SHOW_MORNING_SCREEN", true));
            return true;
        });
        ContinueFrom("ViewMorning");
        if (auto back = BackToMapDrawing(report); !back) return;
        const auto &degrees = g_database->recordsByType[DATUM_TYPE_UNIV];
        DrawMilestone("ViewGraduation", [&degrees] {
            if (degrees.empty()) return false;
            ScreenListener::PushGraduation(degrees.front()->id);
            return true;
        });
        ContinueFrom("ViewGraduation");
        if (auto back = BackToMapDrawing(report); !back) return;

        // A trip bought at the travel agency.
        g_player->AdjustMoney("onhand", 20000.0f, false);
        // The map takes no click while it announces the buildings a step
        // unlocked: the player waits for the announcement's end, and clicks
        // again when a click came too early.
        StepUntil([] { return g_viewMap && g_viewMap->enabled; }, kGalleryRestFrames * 2);
        auto inside = GoInto("bldg_travel", report);
        if (!inside) {
            Settle();
            inside = GoInto("bldg_travel", report);
        }
        if (!inside) {
            failures.push_back(std::string("milestones ViewVacation: ") + inside.message());
            return;
        }
        Step(30);
        AcceptPopups();
        if (DrawMilestone("ViewVacation", [this] {
                if (!ClickShown("TRAIN_BUTTON")) return false;
                Step(30);
                return bool(ClickShown("BTN_OK"));
            }))
            ContinueFrom("ViewVacation");
        if (auto left = LeaveToMap(report); !left) failures.push_back(std::string("milestones: ") + left.message());
        BackToMapDrawing(report);
    }

    // The player elected mayor at the first election, as the daily advance
    // holds it (test hooks: every district's vote given to the player and
    // the days up to the election skipped). The newspaper and the elected
    // popup come; its OK walks the player to city hall, where the first
    // edict on offer is chosen by a click and the player leaves by the
    // leave tab, as a player does.
    void DrawElection(smoke::VisitsReport &report) {
        if (auto back = BackToMapDrawing(report); !back) {
            failures.push_back(std::string("election: ") + back.message());
            return;
        }
        if (!g_mayorManager || !g_database || !g_player) return;
        for (Datum *building : g_database->recordsByType[DATUM_TYPE_BUILDING])
            g_mayorManager->getDistrictPopularity(building->id)["PLAYER"] = 1000000;
        // Skips the routine days up to the next election (a test hook): the
        // first falls on day 8, the next every ten days on.
        const int32_t today = std::max(g_currentDay, 8);
        g_currentDay = 8 + (today - 8 + 9) / 10 * 10;
        g_mayorManager->advanceDay();
        if (!g_mayorManager->isPlayerMayor()) {
            failures.push_back("election: the player was not elected");
            return;
        }
        const auto electedOnTop = [] {
            auto *popup = dynamic_cast<ViewPopup *>(TopView());
            return popup && popup->GetStyle() == "JUST_ELECTED";
        };
        for (int32_t i = 0; i < 200 && !electedOnTop(); ++i) {
            SnapTop();
            if (!AnswerOne(report)) Step(5);
        }
        if (!electedOnTop()) {
            failures.push_back("popups JUST_ELECTED: did not come; " + Top());
            return;
        }
        SnapTop();
        auto *popup = dynamic_cast<ViewPopup *>(TopView());
        StepUntil([popup] { return TopView() != popup || popup->IsOpeningOver(); }, kGalleryRestFrames);
        if (!ClickShown("BTN_OK")) {
            failures.push_back("popups JUST_ELECTED: no OK to click");
            return;
        }
        if (!StepUntilTop("ViewBuildingCityhall", kGalleryRestFrames * 10)) {
            failures.push_back("building bldg_cityhall InterfaceEdicts: the elected mayor did not reach city hall; " +
                               Top());
            return;
        }
        SnapTop();
        DrawTooltips();
        if (!ClickShown("BTN_EDICT0") || !StepUntil([] { return !g_player->settingEdicts; }, kGalleryRestFrames)) {
            failures.push_back("building bldg_cityhall InterfaceEdicts: choosing the first edict did not end the "
                               "choice");
            return;
        }
        if (auto left = LeaveToMap(report); !left)
            failures.push_back("building bldg_cityhall InterfaceEdicts: " + std::string(left.message()));
        BackToMapDrawing(report);
    }

    // Every quest complete (a test hook: the whole game's challenges marked
    // won): the goal screen comes over the map once a quest is announced;
    // its continue ends the game. Then the last day's ending as the last
    // morning brings it: the ending popup, the completion and the outro.
    void DrawTheEnd(smoke::VisitsReport &report) {
        if (!g_orvantaManager || !g_player) return;
        Quest *lastQuest = nullptr;
        for (const auto &quest : g_orvantaManager->quests) {
            for (const auto &challenge : quest->challenges) {
                challenge->locked = false;
                challenge->result = Challenge::kFinishedFirst;
                challenge->unlockAnimationDone = true;
                challenge->finishedAnimationDone = true;
            }
            lastQuest = quest.get();
        }
        // The goal screen waits for the map: what the announcement brings
        // first is drawn and answered.
        if (DrawMilestone("ViewCompletedOrvanta", [this, lastQuest, &report] {
                if (!lastQuest) return false;
                EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_COMPLETE", lastQuest));
                for (int32_t i = 0; i < 40 && Top() != "ViewCompletedOrvanta"; ++i) {
                    SnapTop();
                    if (dynamic_cast<ViewBuilding *>(TopView()))
                        LeaveToMap(report);
                    else if (!AnswerOne(report))
                        Step(10);
                }
                return true;
            }))
            ContinueFrom("ViewCompletedOrvanta");
        BackToMapDrawing(report);
        EventHandler::TriggerEvents(new EEventPopup(
            "EVENT_POPUP", "GAME_ENDING", "GAME_ENDING_TITLE", "GAME_ENDING_BODY",
            std::vector<std::string>{TessalyExtensions::FormatNumber(g_player->score, true)}, ""));
        Player::EndGame(g_player, false);
        for (int32_t i = 0; i < 40 && Top() != "ViewOutro"; ++i) {
            SnapTop();
            if (!AnswerOne(report)) Step(5);
        }
        if (Top() != "ViewOutro") {
            failures.push_back("milestones ViewOutro: the game's ending left " + Top());
            return;
        }
        SnapTop();
    }

    // The home of each tier as its owner sees it from the room tab: bare,
    // then with a piece in every place its room has. Test hooks skip the
    // weeks of earning, moving and shopping: the player's home is set (the
    // mansion is the house with its living room built) and one piece of
    // every furnishing record per place is given and placed; the pieces
    // leave the room again afterwards and the home is given back.
    void DrawHomes(smoke::VisitsReport &report) {
        if (!g_player || !g_database) {
            failures.push_back("homes: no player or database");
            return;
        }
        const std::string ownHome = g_player->home;
        // The pieces given; a room with fewer places of a kind puts the
        // extra ones out, so each visit places them all again.
        std::vector<int32_t> placed;
        const auto drawHomes = [&](const std::string &state) {
            for (const char *tier : {"bldg_apartment", "bldg_condo", "bldg_house", "bldg_mansion"}) {
                for (int32_t key : placed) {
                    g_player->RemoveItemFromRoom(key);
                    g_player->AddItemToRoom(key);
                }
                const bool mansion = std::string(tier) == "bldg_mansion";
                g_player->home = mansion ? "bldg_house" : tier;
                if (mansion) {
                    Progress built(1);
                    built.current = 1;
                    g_player->upgrades["UPGRADE_LIVINGROOM"] = built;
                }
                if (auto inside = GoInto(g_player->home, report); !inside) {
                    failures.push_back(std::string("homes ") + tier + " " + state + ": " + inside.message());
                } else {
                    Settle();
                    Snap("homes", std::string(tier) + " " + state);
                    if (auto out = LeaveToMap(report); !out)
                        failures.push_back(std::string("homes ") + tier + ": " + out.message());
                }
                if (mansion) g_player->upgrades.erase("UPGRADE_LIVINGROOM");
                if (auto back = BackToMap(report); !back) {
                    failures.push_back(std::string("homes ") + tier + ": " + back.message());
                    return;
                }
            }
        };
        drawHomes("bare");
        // The furnishing types; two of a kind for the rooms with two places of it.
        std::vector<int32_t> types = {DATUM_TYPE_DOG, DATUM_TYPE_CAT, DATUM_TYPE_FISH};
        for (int32_t type = DATUM_TYPE_COUCH; type <= DATUM_TYPE_LAPTOP; ++type)
            if (type != DATUM_TYPE_WALLUNIT_UNDERLAY) types.push_back(type);
        for (int32_t type : types) {
            const int32_t copies = type == DATUM_TYPE_COUCH || type == DATUM_TYPE_LPLANT ? 2 : 1;
            for (Datum *record : g_database->recordsByType[type])
                for (int32_t i = 0; i < copies; ++i) {
                    placed.push_back(
                        g_player->AddItemCopy(record->id, true, g_database->GetPaletteColor(record->id, 0)));
                }
        }
        drawHomes("furnished");
        for (int32_t key : placed)
            g_player->RemoveItemFromRoom(key);
        g_player->home = ownHome;
    }

    // What only an owner sees: the house bought at its door, a piece of
    // furniture bought in the mall; then the owned house's panels (its
    // upgrades, the decorate list) and, on the map, the sidebar's rent
    // button, which says there is no rent. A test hook gives the price of
    // both, which a new player saves over weeks of pay.
    void DrawOwnedHome(smoke::VisitsReport &report) {
        Datum *house = g_database && g_player ? g_database->GetDatum("LIVE_BUY_HOUSE") : nullptr;
        if (!house) {
            failures.push_back("owned home: no house to buy");
            return;
        }
        constexpr float kFurnitureMoney = 1000.0f;
        g_player->AdjustMoneyWithStats("onhand", float(-house->money) + kFurnitureMoney, false, false);
        if (auto bought = BuyTheHouse(report); !bought) {
            failures.push_back("owned home: " + std::string(bought.message()));
            return;
        }
        if (auto bought = BuyFurniture(report); !bought) {
            failures.push_back("owned home: " + std::string(bought.message()));
            return;
        }
        if (auto drawn = DrawBuilding("bldg_house", report); !drawn) {
            failures.push_back("owned home: " + std::string(drawn.message()));
            return;
        }
        DrawTooltips();
    }

    ::testing::AssertionResult BuyTheHouse(smoke::VisitsReport &report) {
        if (auto inside = GoInto("bldg_house", report); !inside) return inside;
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen) return ::testing::AssertionFailure() << "no house screen on top";
        if (auto shown = WaitForPanel(screen, "InterfaceRelocation"); !shown) return shown;
        if (auto clicked = ClickPanelButton(screen, "BTN_BUY"); !clicked) return clicked;
        Step(30);
        AcceptPopups();
        if (g_player->renting || g_player->GetHome() != "bldg_house")
            return ::testing::AssertionFailure() << "the house was not bought";
        return BackToMapDrawing(report);
    }

    // A couch from the furniture store: its colour accepted into the cart,
    // then the cart bought.
    ::testing::AssertionResult BuyFurniture(smoke::VisitsReport &report) {
        if (auto inside = GoInto("bldg_mall", report); !inside) return inside;
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen) return ::testing::AssertionFailure() << "no mall screen on top";
        if (auto shown = WaitForPanel(screen, "InterfaceMall"); !shown) return shown;
        // The mall announces the stores opened since the last visit; a
        // store's button answers once its announcement is over.
        StepUntil([screen] {
            KUIElement *store = FindShown("BTN_STORE2", screen->currentPanel);
            return store && store->getState() != 0;
        }, 3000);
        if (auto clicked = ClickPanelButton(screen, "BTN_STORE2"); !clicked) return clicked;
        if (auto shown = WaitForPanel(screen, "InterfaceStoreCategories"); !shown) return shown;
        if (auto picked = ClickFirstCard(screen); !picked) return picked;
        if (auto shown = WaitForPanel(screen, "InterfaceStore"); !shown) return shown;
        // A piece that stands in the room (the wall's paint, the cheapest,
        // is put on at once).
        std::vector<GuiItemButton *> cards;
        smoke::AllShown<GuiItemButton>(screen->currentPanel, cards);
        GuiItemButton *couch = nullptr;
        for (GuiItemButton *card : cards) {
            Datum *record = g_database->GetDatum(card->GetItemRecord().id);
            if (record && record->type == DATUM_TYPE_COUCH) {
                couch = card;
                break;
            }
        }
        if (!couch) return ::testing::AssertionFailure() << "no couch in the furniture store";
        const std::string piece = couch->GetItemRecord().id;
        const size_t owned = g_player->CollectOwnedItems()->size();
        if (auto picked = Click(couch); !picked) return picked;
        if (auto shown = WaitForPanel(screen, "InterfaceColor"); !shown) return shown;
        if (auto accepted = ClickPanelButton(screen, "BTN_ACCEPT"); !accepted) return accepted;
        if (auto shown = WaitForPanel(screen, "InterfaceStoreCategories"); !shown) return shown;
        if (auto clicked = ClickPanelButton(screen, "BTN_BUY"); !clicked) return clicked;
        StepUntil([&piece] { return g_player->HasItem(piece); }, kGalleryRestFrames);
        AcceptPopups();
        if (!g_player->HasItem(piece))
            return ::testing::AssertionFailure() << "the checkout did not sell " << piece << " ($"
                                                 << g_player->GetMoney("onhand") << " in hand)";
        if (g_player->CollectOwnedItems()->size() != owned + 1)
            return ::testing::AssertionFailure() << piece << " bought, but not among the pieces to place";
        return BackToMapDrawing(report);
    }

    // The popups whose texts hold values, raised with the event and the
    // values their callers in the game give them, taken from the played
    // state: a building's unlock and lock (its name, description and the
    // challenges still to do), the alerts' popups (the values their alerts
    // carry: the rent owed, a sale's discount and store, the score and
    // place), a friend's call, the new jobs, a challenger's race, a failed
    // application and an outing's result. False for the other styles.
    bool RaiseAsTheGameDoes(const std::string &style, NPC *someone) {
        const auto startsWith = [&style](const char *prefix) { return style.rfind(prefix, 0) == 0; };
        const auto buildingOf = [&style](size_t prefix) {
            return g_database ? g_database->GetDatum(TessalyExtensions::ToLower(style.substr(prefix))) : nullptr;
        };
        const auto raise = [&style](const char *title, const char *body, std::vector<std::string> values) {
            EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", style, title, body, std::move(values), ""));
        };
        if (startsWith("UNLOCK_")) {
            Datum *record = buildingOf(7);
            raise("BUILDING_FRESHLY_UNLOCKED_TITLE", "", {record ? record->GetName() : style.substr(7)});
            return true;
        }
        if (startsWith("LOCKED_")) {
            Datum *record = buildingOf(7);
            if (!record) return false;
            auto *building = dynamic_cast<DatumBuilding *>(record);
            const int32_t unlockAt = building ? building->unlockNumber : 0;
            std::vector<std::string> values = {record->GetName(), record->GetDescription()};
            const char *body = "LOCKED_BUILDING_BODY";
            if (unlockAt == -1) {
                body = "LOCKED_BUILDING_BODY_FIRST_CHALLENGE_START";
            } else if (unlockAt == -2) {
                body = "LOCKED_BUILDING_BODY_FIRST_JOB";
            } else {
                const int32_t done = g_orvantaManager ? g_orvantaManager->getNumCompletedChallenges() : 0;
                values.push_back(std::to_string(std::max(1, unlockAt - done)));
            }
            raise("LOCKED_BUILDING_TITLE", body, values);
            return true;
        }
        if (startsWith("ALERT_RENT_")) {
            raise("", "", {std::to_string(g_player ? std::abs(g_player->GetRent()) : 0)});
            return true;
        }
        if (style == "ALERT_SALE") {
            Datum *store = g_database ? g_database->GetDatum("bldg_general") : nullptr;
            raise("", "", {"20", store ? store->GetName() : std::string()});
            return true;
        }
        const std::string score = TessalyExtensions::FormatNumber(g_player ? g_player->score : 0, true);
        if (style == "ALERT_HIGHSCORE") {
            raise("", "", {score, TessalyExtensions::FormatNumber(2, false)});
            return true;
        }
        if (style == "ALERT_HIGHSCORE_TOP") {
            raise("", "", {score});
            return true;
        }
        if (style == "ALERT_NEWJOB" && g_database) {
            std::vector<std::string> jobs;
            // Jobs of a building, as the jobs the player comes to qualify
            // for are.
            for (Datum *record : g_database->recordsByType[DATUM_TYPE_JOB]) {
                auto *job = dynamic_cast<DatumJob *>(record);
                if (jobs.size() < 2 && job && g_database->GetDatum(job->GetBuildingID())) jobs.push_back(job->id);
            }
            EventHandler::TriggerEvents(new EEventPopupNewJobs("EVENT_POPUP_NEW_JOBS", style, jobs));
            return true;
        }
        if (!someone) return false;
        if (style == "ALERT_PHONE") {
            // A friend's call about a sale, as the sale's phone alert holds it.
            Datum *store = g_database ? g_database->GetDatum("bldg_general") : nullptr;
            EventHandler::TriggerEvents(new EEventPopupCharacter(
                "EVENT_POPUP_CHARACTER", style, "", "ALERT_PHONE_SALE",
                {someone->GetName(), store ? store->GetName() : std::string(), "20"}, "", someone));
            return true;
        }
        if (style == "CHOICE_AVATAR_YESNO") {
            Challenge *race =
                g_orvantaManager ? g_orvantaManager->getChallenge("CHALLENGE_STARTING_0") : nullptr;
            EventHandler::TriggerEvents(new EEventPopupCharacter(
                "EVENT_POPUP_CHARACTER", style, "OPPONENT_CHOICE_TITLE", "OPPONENT_CHOICE_BODY",
                {someone->GetName(), std::to_string(race ? race->rewardWithOpponent : 0)}, "", someone));
            return true;
        }
        if (style == "POST_ACTIVITY") {
            EventHandler::TriggerEvents(new EEventPopupCharacter("EVENT_POPUP_CHARACTER", style,
                                                                 "DO_ACTIVITY_HEADER", "DO_ACTIVITY_BODY",
                                                                 {someone->PickResponse("okDate")}, "", someone));
            return true;
        }
        if (style == "JOB_APPLICATION_FAILURE" && g_database && g_player) {
            // The job board's answer to a job whose charisma the player
            // lacks.
            const int32_t charisma = int32_t(g_player->GetTrait("charisma"));
            for (Datum *record : g_database->recordsByType[DATUM_TYPE_JOB]) {
                auto *job = dynamic_cast<DatumJob *>(record);
                if (!job || job->charisma <= charisma) continue;
                raise("JOB_APPLICATION_FAILURE_TITLE", "JOB_APPLICATION_FAILURE_BODY",
                      {FontSystem::GetString("JOB_APPLICATION_FAILURE_AMOUNT_CHARISMA",
                                             {std::to_string(job->charisma), std::to_string(charisma)})});
                return true;
            }
        }
        return false;
    }

    // Every popup style of the data not met in play, raised by the popup
    // event over the map with the title and message the game raises it
    // with (the styles whose template holds its own texts take none); the
    // game's ending last, since it ends the game. Each is closed with its
    // accept button, or else with the game's cancel event.
    void DrawPopups(smoke::VisitsReport &report) {
        struct Raised {
            const char *title;
            const char *body;
            bool aboutSomeone;
        };
        static const std::map<std::string, Raised> raised = {
            {"STANDARD", {"NEVER_PAY_RENT_TITLE", "NEVER_PAY_RENT_BODY", false}},
            {"CHOICE_YESNO", {"ABANDON_CART_TITLE", "ABANDON_CART_BODY", false}},
            {"CHOICE_AVATAR_YESNO", {"OPPONENT_CHOICE_TITLE", "OPPONENT_CHOICE_BODY", true}},
            {"CHOICE_FPS", {"POPUP_LOW_FPS_TITLE", "POPUP_LOW_FPS_BODY", false}},
            {"JOB_APPLICATION_FAILURE",
             {"JOB_APPLICATION_FAILURE_TITLE", "JOB_APPLICATION_FAILURE_BODY", false}},
            {"POST_ACTIVITY", {"DO_ACTIVITY_HEADER", "DO_ACTIVITY_BODY", true}},
            {"GAME_ENDING", {"GAME_ENDING_TITLE", "GAME_ENDING_BODY", false}},
        };
        std::vector<std::string> styles;
        if (XMLData *popups = g_gameData ? g_gameData->GetChild("popups") : nullptr)
            for (XMLData *popup = popups->FirstChild(); popup; popup = popups->NextChild())
                if (popup->GetName() == "popup") styles.push_back(popup->GetProperty("name"));
        // The game's ending leaves for the map its own way: last.
        std::stable_partition(styles.begin(), styles.end(),
                              [](const std::string &s) { return s != "GAME_ENDING"; });
        NPC *someone = NPC::FindByID("npc_ada");
        for (const auto &[id, npc] : g_npcs)
            if (npc && !someone) someone = npc;
        for (const std::string &style : styles) {
            // The elected popup comes with the election (DrawElection).
            if (Pictured("popups", style) || style == "GAME_ENDING" || style == "JUST_ELECTED") continue;
            if (style != "GAME_ENDING") {
                if (auto back = BackToMapDrawing(report); !back) {
                    failures.push_back("popups " + style + ": " + back.message());
                    return;
                }
            }
            if (!RaiseAsTheGameDoes(style, someone)) {
                const auto known = raised.find(style);
                const Raised texts = known != raised.end() ? known->second : Raised{"", "", false};
                if (texts.aboutSomeone && someone)
                    EventHandler::TriggerEvents(new EEventPopupCharacter(
                        "EVENT_POPUP_CHARACTER", style, texts.title, texts.body, {}, "", someone));
                else
                    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", style, texts.title, texts.body,
                                                                std::vector<std::string>{}, ""));
            }
            if (!StepUntil([] { return dynamic_cast<ViewPopup *>(TopView()) != nullptr; }, 60)) {
                failures.push_back("popups " + style + ": did not open");
                continue;
            }
            SnapTop();
            if (style == "GAME_ENDING") return;
            auto *popup = dynamic_cast<ViewPopup *>(TopView());
            // A close during the popup's first growth is dropped.
            StepUntil([popup] { return TopView() != popup || popup->IsOpeningOver(); }, kGalleryRestFrames);
            if (!AcceptPopup() && TopView() == popup) {
                EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_CANCEL"));
                Step(10);
            }
            if (TopView() == popup) {
                failures.push_back("popups " + style + ": would not close");
                return;
            }
        }
    }

    // What the data holds that the gallery must show.
    void WriteExpected() {
        std::string list;
        for (const std::string &id : Buildings())
            list += "building\t" + id + "\n";
        if (XMLData *popups = g_gameData ? g_gameData->GetChild("popups") : nullptr)
            for (XMLData *popup = popups->FirstChild(); popup; popup = popups->NextChild())
                if (popup->GetName() == "popup") list += "popups\t" + popup->GetProperty("name") + "\n";
        if (XMLData *tips = g_gameData ? g_gameData->GetChild("tooltips") : nullptr)
            for (XMLData *tip = tips->FirstChild(); tip; tip = tips->NextChild())
                if (tip->GetName() == "tooltip") list += "tooltips\t" + tip->GetProperty("name") + "\n";
        for (const std::vector<std::string> &row : screenwalk::TutorialRows())
            list += "tips\t" + row[1] + "\n";
        for (const char *screen : kMilestonesDrawn)
            list += std::string("milestones\t") + screen + "\n";
        EXPECT_TRUE(testsupport::writeFile((Folder() / (Layout() + "-expected.txt")).string(), list));
    }

    // The lists of this layout, and the page over both layouts' lists.
    void WriteIndex() {
        std::string list;
        for (const Picture &p : pictures)
            list += p.place + "\t" + p.screen + "\t" + p.file + "\n";
        EXPECT_TRUE(testsupport::writeFile((Folder() / (Layout() + ".txt")).string(), list));
        auto rank = [](const std::string &place) {
            static const char *const order[] = {"front",  "map",  "building", "milestones",
                                                "popups", "tips", "tooltips"};
            for (int32_t i = 0; i < 7; ++i)
                if (place.rfind(order[i], 0) == 0) return i;
            return 7;
        };
        std::string page =
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvanta 2 gallery</title>"
            "<style>body{font-family:sans-serif;background:#222;color:#eee}a{color:#9cf}"
            "figure{display:inline-block;margin:6px}img{width:400px;border:1px solid #555}"
            "</style></head><body>\n<h1>Orvanta 2: a played game, screen by screen</h1>\n";
        for (const char *each : {"wide", "narrow"}) {
            std::map<std::pair<int32_t, std::string>, std::vector<std::pair<std::string, std::string>>>
                places;
            std::istringstream lines(
                testsupport::readFile((Folder() / (std::string(each) + ".txt")).string()));
            for (std::string line; std::getline(lines, line);) {
                std::istringstream fields(line);
                std::string place, screen, file;
                if (!std::getline(fields, place, '\t') || !std::getline(fields, screen, '\t') ||
                    !std::getline(fields, file))
                    continue;
                places[{rank(place), place}].emplace_back(screen, file);
            }
            page += std::string("<h2>") +
                    (std::string(each) == "wide" ? "Wide (1600 x 900)" : "Narrow (1200 x 900)") + "</h2>\n";
            for (const auto &[key, shots] : places) {
                page += "<h3>" + key.second + "</h3>\n";
                for (const auto &[screen, file] : shots)
                    page += "<figure><a href=\"" + file + "\"><img src=\"" + file + "\" alt=\"" + screen +
                            "\" loading=\"lazy\"></a><figcaption>" + screen + "</figcaption></figure>\n";
            }
        }
        page += "</body></html>\n";
        EXPECT_TRUE(testsupport::writeFile((Folder() / "index.html").string(), page));
    }

    // One step of the gallery on a new game's map, for a quick look at its
    // pictures without the whole run.
    void DrawOneStepOfANewGame(const std::function<void(smoke::VisitsReport &)> &step, const char *label) {
        std::filesystem::create_directories(Folder() / Layout());
        ASSERT_TRUE(StartOnTheMap("Ann"));
        smoke::VisitsReport report;
        step(report);
        EXPECT_EQ(Failures(), "");
        for (const Picture &picture : pictures)
            std::printf("%s picture: %s\n", label, (Folder() / picture.file).string().c_str());
    }

    // What went wrong in the run, a line each.
    std::string Failures() const {
        std::string faults;
        for (const std::string &failure : failures)
            faults += failure + "\n";
        return faults;
    }

    std::vector<Picture> pictures;
    std::set<std::string> taken;
    std::vector<std::string> failures;
    // The building and panel pairs whose buttons were hovered.
    std::set<std::string> panelsHovered;
};

TEST_P(GalleryTest, DISABLED_DrawsEveryScreenOfAPlayedGame) {
    std::filesystem::remove_all(Folder() / Layout());
    std::filesystem::create_directories(Folder() / Layout());
    ASSERT_TRUE(StartOnTheMap("Ann", [this] {
        Settle();
        Snap("front", "ViewMain");
        DrawAvatarCreator();
    }));
    WriteExpected();
    smoke::VisitsReport report;
    SnapTop();
    DrawTooltips();
    for (const std::string &id : Buildings()) {
        const auto drawn = DrawBuilding(id, report);
        EXPECT_TRUE(drawn) << id;
        if (!drawn) break;
    }
    DrawHomes(report);
    DrawTips(report);
    DrawMilestones(report);
    DrawPopups(report);
    DrawElection(report);
    DrawOwnedHome(report);
    DrawTheEnd(report);
    WriteIndex();
    EXPECT_EQ(Failures(), "");
    std::printf("gallery: %zu pictures on day %d in %s\n", pictures.size(), g_currentDay,
                (Folder() / Layout()).string().c_str());
}

TEST_P(GalleryTest, DISABLED_DrawsTheOwnedHome) {
    DrawOneStepOfANewGame([this](smoke::VisitsReport &report) { DrawOwnedHome(report); }, "owned home");
}

TEST_P(GalleryTest, DISABLED_DrawsEveryHomeBareAndFurnished) {
    DrawOneStepOfANewGame([this](smoke::VisitsReport &report) { DrawHomes(report); }, "home");
}

// [The pictures' check] Over the pictures a gallery run wrote: a picture
// whose most common colour covers more than kPlainShare of the screen is
// plain (black, or a backdrop with little on it) and fails unless it is
// listed below with its reason; and every building, popup style, tip and
// tooltip the data holds has its picture.
constexpr double kPlainShare = 0.60;

struct PlainScreen {
    const char *place;
    const char *screen;
    const char *reason;
};

// Screens drawn plain on purpose.
const std::vector<PlainScreen> kPlainScreens = {};

// Screens of the data the gallery's walk does not reach, with the reason;
// a picture of one is welcome, its absence passes.
const std::vector<PlainScreen> kNotReached = {};

bool NotReached(const std::string &place, const std::string &screen) {
    for (const PlainScreen &listed : kNotReached)
        if (place == listed.place && screen == listed.screen) return true;
    return false;
}

bool AllowedPlain(const std::string &place, const std::string &screen) {
    for (const PlainScreen &plain : kPlainScreens)
        if (*plain.reason && place == plain.place && screen == plain.screen) return true;
    return false;
}

struct Dominant {
    double share = 0.0;
    uint32_t colour = 0;
};

// Every kSampleStride-th pixel is counted: a share over a fifth of the
// screen's pixels, spread over all of it, is the share over all.
constexpr size_t kSampleStride = 5;

// The most common colour of the pixels (alpha ignored) and its share.
Dominant MostCommonColour(const uint32_t *pixels, size_t total) {
    std::vector<uint32_t> colours;
    colours.reserve(total / kSampleStride + 1);
    for (size_t i = 0; i < total; i += kSampleStride)
        colours.push_back(pixels[i] & 0x00ffffffu);
    const size_t count = colours.size();
    std::sort(colours.begin(), colours.end());
    Dominant most;
    for (size_t run = 0; run < colours.size();) {
        size_t end = run;
        while (end < colours.size() && colours[end] == colours[run])
            ++end;
        if (double(end - run) / double(count) > most.share)
            most = {double(end - run) / double(count), colours[run]};
        run = end;
    }
    return most;
}

struct CheckCounts {
    int32_t plainAllowed = 0;
    // The picture with the largest share of one colour.
    double plainestShare = 0.0;
    std::string plainest;
};

std::vector<std::string> CheckPictures(const std::filesystem::path &folder, const std::string &layout,
                                       CheckCounts &counts) {
    std::vector<std::string> findings;
    std::set<std::string> have;
    const std::string listed = testsupport::readFile((folder / (layout + ".txt")).string());
    if (listed.empty()) findings.push_back(layout + ": no pictures listed");
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string place, screen, file;
        if (!std::getline(fields, place, '\t') || !std::getline(fields, screen, '\t') ||
            !std::getline(fields, file))
            continue;
        have.insert(place + "\t" + screen);
        if (place.rfind("building ", 0) == 0) have.insert("building\t" + place.substr(9));
        const std::string data = testsupport::readFile((folder / file).string());
        KImage image;
        if (data.empty() ||
            !image.decodeImage(KImage::detectFormat(file.c_str()),
                               reinterpret_cast<const unsigned char *>(data.data()), data.size())) {
            findings.push_back(layout + " " + place + " " + screen + ": " + file +
                               " is not a readable picture");
            continue;
        }
        const Dominant most =
            MostCommonColour(image.getPixels(), size_t(image.getWidth()) * size_t(image.getHeight()));
        if (most.share > counts.plainestShare) {
            counts.plainestShare = most.share;
            counts.plainest = place + " " + screen;
        }
        if (most.share <= kPlainShare) continue;
        if (AllowedPlain(place, screen)) {
            ++counts.plainAllowed;
            continue;
        }
        char text[96];
        std::snprintf(text, sizeof text, ": %d%% of the screen is one colour (#%06x)",
                      int(most.share * 100.0 + 0.5), unsigned(most.colour));
        findings.push_back(layout + " " + place + " " + screen + text);
    }
    std::istringstream wanted(testsupport::readFile((folder / (layout + "-expected.txt")).string()));
    for (std::string line; std::getline(wanted, line);)
        if (!line.empty() && !have.count(line) &&
            !NotReached(line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1))) {
            std::string shown = line;
            std::replace(shown.begin(), shown.end(), '\t', ' ');
            findings.push_back(layout + " " + shown + ": no picture");
        }
    return findings;
}

// Run by `make gallery` after the gallery.
TEST(GalleryCheckTest, DISABLED_NoPictureIsPlainAndNoneIsMissing) {
    const std::filesystem::path folder = std::filesystem::path(ORVANTA_STAGED_DATA) / "gallery";
    std::string all;
    for (const char *layout : {"wide", "narrow"}) {
        CheckCounts counts;
        const std::vector<std::string> findings = CheckPictures(folder, layout, counts);
        std::printf("gallery check, %s: %zu findings, %d plain pictures allowed, %zu screens listed as not "
                    "reached; the plainest: %s, %d%% one colour\n",
                    layout, findings.size(), counts.plainAllowed, kNotReached.size(), counts.plainest.c_str(),
                    int(counts.plainestShare * 100.0 + 0.5));
        for (const std::string &finding : findings)
            all += finding + "\n";
    }
    EXPECT_EQ(all, "");
}

// A black picture, a picture with one picture missing from the list and a
// drawn one: the check names the first two and passes the third.
TEST(GalleryCheckTest, APlainPictureAndAMissingOneAreNamed) {
    testsupport::TempDir dir;
    const std::filesystem::path folder = dir.file("gallery");
    const int32_t w = 40, h = 30;
    std::vector<uint32_t> drawn(size_t(w) * size_t(h));
    for (size_t i = 0; i < drawn.size(); ++i)
        drawn[i] = KImage::packPixel(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i / 5), 255);
    ASSERT_TRUE(
        guitest::WritePng((folder / "wide/black.png").string(), w, h, KImage::packPixel(0, 0, 0, 255)));
    ASSERT_TRUE(guitest::WritePng((folder / "wide/drawn.png").string(), w, h, drawn));
    ASSERT_TRUE(testsupport::writeFile((folder / "wide.txt").string(),
                                       "popups\tSTANDARD\twide/black.png\nbuilding bldg_bank\tInterfaceBank\t"
                                       "wide/drawn.png\n"));
    ASSERT_TRUE(testsupport::writeFile((folder / "wide-expected.txt").string(),
                                       "popups\tSTANDARD\nbuilding\tbldg_bank\ntips\tTUT_FIRST\n"));
    CheckCounts counts;
    const std::vector<std::string> findings = CheckPictures(folder, "wide", counts);
    EXPECT_EQ(findings,
              (std::vector<std::string>{"wide popups STANDARD: 100% of the screen is one colour (#000000)",
                                        "wide tips TUT_FIRST: no picture"}));
    EXPECT_EQ(counts.plainAllowed, 0);
    EXPECT_EQ(counts.plainest, "popups STANDARD");
}

INSTANTIATE_TEST_SUITE_P(Layouts, GalleryTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
