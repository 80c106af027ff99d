// A new player's first week, by input alone, from an empty state folder,
// on a full screen of the layout: the player names themselves, makes an
// avatar and follows the tutorial, each step by clicking where its arrow
// points or what its tip names; then, as a player, eight days: takes the
// challenge the game names between challenges (the menu bar names it, the
// self-help centre shows it ready to accept) and no other, deposits at the
// bank when the challenge asks for savings, works the day's shifts (a
// workplace inside the mall through the mall's shop button) while they leave
// the evening's energy, eats at the diner, points at the people met there
// and talks with them until one is a friend, sees the friend on the friends
// screen, shops once, sleeps at home, and passes the night's tally and the
// morning, reading any paper it brings. The second walk switches the
// tutorial off in the settings before it plays. A walk stops at the first
// dead end and names the screen and what could not be done; each morning is
// saved as a picture of the whole screen under test-output/first-week/
// beside the test program, as is the screen of a dead end.
//
// The week's only sure paper is the first election's, held in the eighth
// night, so the walk plays on to that morning: the research edition waits
// for the university (eight challenges done), and an arrest or an outbreak
// is chance.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewBuildingCityhall.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/ViewAmountSelect.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/ScreenStack.h"
#include "engine/ui/KUIText.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeVisits.h"
#include "tests/support/TestSupport.h"

namespace firstweek {

constexpr int32_t kStartFrames = 2000;
// A walk across the map and into a building.
constexpr int32_t kWalkFrames = 900;
// The tutorial from the first tip to the first shift worked.
constexpr int32_t kTutorialFrames = 30000;
// Frames with nothing to follow before the tutorial counts as stuck.
constexpr int32_t kIdleFrames = 900;
// The week and the day after it: the eighth night holds the city's first
// election, whose paper is read on the ninth morning.
constexpr int32_t kLastDay = 8;
// A player works the day's shifts while one more leaves the energy of the
// evening: the way to the diner, the meal, a chat there, an errand the
// challenge asks (the bank, the self-help centre), the way home. The people
// who eat at the diner come in while the energy falls from 481 to 103.
constexpr float kEveningEnergy = 330;
// An errand across the city (the self-help centre, a challenge's visit or
// deposit) waits for the next day when the energy left is below this: the
// way to the diner, the meal and the way home come first.
constexpr float kErrandEnergy = 150;
// More shifts than a day's energy allows at any job.
constexpr int32_t kMostShiftsADay = 30;
// A person who walks under a panel is looked for again every kLookFrames,
// for at most a walk and a rest.
constexpr int32_t kLookFrames = 30;
constexpr int32_t kPersonFrames = 1200;
// The nights a week has, and a few answers more than any day asks.
constexpr int32_t kAnswers = 40;
// The self-help pie's announcement of the challenges open to the player.
constexpr int32_t kAnnouncementFrames = 240;
// Tips that may come over the map on one way into a building.
constexpr int32_t kTipsOnTheWay = 4;
// The map's announcements of the buildings opened at once, two seconds each.
constexpr int32_t kUnlockFrames = 30 * 2 * 26;

class SmokeFirstWeekTest : public smoke::SmokeVisits {
protected:
    ::testing::AssertionResult DeadEnd(const std::string &what) {
        SavePicture("dead_end");
        std::string on = Describe();
        if (auto *popup = dynamic_cast<ViewPopup *>(TopView())) on += " " + popup->GetTitleID();
        return ::testing::AssertionFailure() << "dead end on " << on << ": " << what << " (" << State() << ")";
    }
    // The day and where the player is bound, for a failure message.
    static std::string State() {
        if (!g_player) return "no player";
        std::string state = "day " + std::to_string(g_currentDay);
        if (!g_player->IsAtDestination()) state += ", walking to " + g_player->GetDestinationBuildingID();
        if (g_player->isEndDay || g_player->nightPending) state += ", the night is due";
        if (Tutorial::isEnabled()) state += ", tutorial on";
        return state;
    }

    // The main menu's settings: the tutorial's box clicked off, then back.
    ::testing::AssertionResult TutorialOffInTheSettings() {
        if (auto clicked = ClickNamed("BTN_SETTINGS"); !clicked) return DeadEnd("no settings button");
        if (auto open = WaitForScreen("ViewSettings"); !open) return open;
        Step(15);
        if (auto clicked = ClickNamed("BTN_CHECKBOX_TUTORIAL"); !clicked) return DeadEnd("no tutorial box");
        Step(5);
        if (auto clicked = ClickNamed("BTN_CLOSE"); !clicked) return DeadEnd("no close button");
        if (auto back = WaitForScreen("ViewMain"); !back) return back;
        if (Tutorial::isEnabled()) return DeadEnd("the tutorial's box left the tutorial on");
        return ::testing::AssertionSuccess();
    }

    // Play, and an avatar made in the creator: a body, a head, colours.
    ::testing::AssertionResult MakeAnAvatar() {
        Step(15);
        if (auto clicked = ClickNamed("BTN_PLAY"); !clicked) return DeadEnd("no play button");
        if (auto open = WaitForScreen("ViewAvatar"); !open) return open;
        // The creator's tip, when the tutorial is on.
        StepUntil([] { return TopView() && TopView()->IsTutorialPopupShown(); }, kScreenFrames);
        Step(10);
        AnswerTips();
        for (const char *button : {"BTN_FEMALE", "BTN_HEADS_RIGHT", "BTN_HEADS_RIGHT", "BTN_BODIES_RIGHT"}) {
            if (auto clicked = ClickNamed(button); !clicked) return DeadEnd(std::string("cannot click ") + button);
            Step(5);
        }
        if (auto clicked = ClickNamed("BTN_DONE"); !clicked) return DeadEnd("no done button");
        // A first avatar is confirmed with the tip's continue.
        for (int32_t frame = 0; frame < kScreenFrames * 2 && (!g_viewMap || TopView() != g_viewMap); ++frame)
            if (!AnswerTips()) Step();
        if (!g_viewMap || TopView() != g_viewMap)
            return DeadEnd("the avatar creator did not lead to the map (tips answered: " +
                           ::testing::PrintToString(tipsFollowed) + ")");
        return ::testing::AssertionSuccess();
    }

    // Answers the top view's tip with its buttons (the second, yes or
    // continue, when it has two); whether there was one.
    bool AnswerTips() {
        NoteTutorialWhileOff();
        View *top = TopView();
        GuiTutorialPopup *tip = top && top->IsTutorialPopupShown() ? top->GetTutorialPopup() : nullptr;
        if (!tip || (!tip->firstButton && !tip->secondButton)) return false;
        tipsFollowed.push_back(top->GetTutorialPopupID());
        if (!ClickNamed(tip->secondButton ? "TUTORIAL_SECOND" : "TUTORIAL_FIRST")) return false;
        Step(10);
        return true;
    }

    // With the tutorial switched off, a tip or an arrow on the screen on top
    // is noted, with the screen and the tip.
    void NoteTutorialWhileOff() {
        if (Tutorial::isEnabled() || !g_tutorial) return;
        View *top = TopView();
        int32_t x = 0, y = 0;
        if (top && top->IsTutorialPopupShown())
            tutorialWhileOff.push_back("tip " + top->GetTutorialPopupID() + " on " + Describe());
        else if (ArrowPoint(x, y))
            tutorialWhileOff.push_back("an arrow on " + Describe());
    }

    // What the tutorial's last step changes: the screen, the tip, the arrow,
    // the player's walk and cash.
    struct Mark {
        View *top = nullptr;
        std::string tip;
        bool tipShown = false;
        bool arrow = false;
        bool walking = false;
        float cash = 0;
        bool operator==(const Mark &other) const {
            return top == other.top && tip == other.tip && tipShown == other.tipShown &&
                   arrow == other.arrow && walking == other.walking &&
                   cash == other.cash;
        }
    };
    static Mark Now() {
        Mark mark;
        mark.top = TopView();
        if (mark.top) {
            mark.tip = mark.top->GetTutorialPopupID();
            mark.tipShown = mark.top->IsTutorialPopupShown();
        }
        int32_t x = 0, y = 0;
        mark.arrow = ArrowPoint(x, y);
        if (g_player) {
            mark.walking = !g_player->IsAtDestination();
            mark.cash = g_player->GetMoney("onhand");
        }
        return mark;
    }

    // A click where the arrow points; whether it changed anything within a
    // walk's frames.
    bool FollowArrow() {
        const Mark before = Now();
        KUIElement *target = ArrowTarget();
        arrowTargets.push_back(before.tip + " -> " + (target ? drawcheck::PathOf(target) : "nothing"));

        if (!ClickArrow()) return false;
        return StepUntil([&before] { return !(Now() == before); }, kWalkFrames);
    }

    // Follows the tutorial's tips from the map: each arrow's target is
    // clicked, each question answered yes, each popup accepted, until the
    // player has a job and a shift of it was paid.
    ::testing::AssertionResult FollowTheTutorial() {
        if (!g_player) return DeadEnd("no player");
        const float cashAtStart = g_player->GetMoney("onhand");
        int32_t idle = 0;
        const int64_t start = framesRun;
        while (framesRun - start < kTutorialFrames) {
            if (g_player->HasJob() && g_player->GetMoney("onhand") > cashAtStart) return ::testing::AssertionSuccess();
            View *top = TopView();
            if (!top) return DeadEnd("no screen");
            NoteTwoInstructions(top);
            if (dynamic_cast<ViewPopup *>(top)) {
                if (!AcceptPopup()) return DeadEnd("a popup without an accept button");
                idle = 0;
                continue;
            }
            if (smokedays::IsContinueScreen(top->GetClassName())) {
                if (auto clicked = ClickShown("BTN_CONTINUE"); !clicked) return DeadEnd("no continue button");
                Step(10);
                idle = 0;
                continue;
            }
            int32_t x = 0, y = 0;
            const bool arrow = ArrowPoint(x, y);
            if (arrow && ArrowTarget()) {
                if (FollowArrow() || AnswerTips()) {
                    idle = 0;
                    continue;
                }
                return DeadEnd("a click where the arrow points (" + arrowTargets.back() + ") changed nothing");
            }
            if (AnswerTips()) {
                idle = 0;
                continue;
            }
            if (arrow && FollowArrow()) {
                idle = 0;
                continue;
            }
            if (!Step()) return DeadEnd("the window closed");
            if (++idle > kIdleFrames)
                return DeadEnd(std::string("the tutorial shows nothing more to follow") +
                               (g_player->HasJob() ? " before a shift was paid" : " before a job"));
        }
        return DeadEnd("the tutorial did not end in a paid shift");
    }

    // "Challenge accepted!", read over the self-help centre or the map,
    // still up over the next building's panel.
    void NoteStaleNotice(const std::string &where) {
        if (FindByText("Challenge accepted!", ScreenStack::GameLayer()))
            staleNotices.push_back(where + " on day " + std::to_string(DayNumber(g_currentDay)));
    }

    // A tip up for a frame or more while the menu bar gives its own
    // instruction: two at once, which the player cannot both follow.
    void NoteTwoInstructions(View *top) {
        const std::string tip = top->IsTutorialPopupShown() ? top->GetTutorialPopupID() : "";
        const std::string words = MenuBarWords();
        if (!tip.empty() && tip == lastTip && !words.empty()) twoInstructions.push_back(tip + " with \"" + words + "\"");
        lastTip = tip;
    }

    // Answers what is on top, tips included, until the building screen of
    // the visit is at rest with nothing over it.
    void SettleIn(ViewBuilding *screen) {
        for (int32_t answers = 0; answers < kAnswers && TopView() != screen; ++answers)
            if (!AnswerOne(visits)) Step();
        Step(10);
        AnswerTips();
        StepUntil([screen] { return !screen->currentPanel || !screen->currentPanel->isAnimating(); },
                  kScreenFrames);
    }

    // Into the building from the map. A tip that the tutorial shows over
    // the map on the way holds the map's buttons until it is answered: the
    // walk reads it and answers it (or follows its arrow), as a player
    // does, and walks on.
    ::testing::AssertionResult Visit(const std::string &id) {
        for (int32_t tries = 0;; ++tries) {
            // The map takes no clicks while it announces the buildings a
            // challenge opened, one after another: the player watches them.
            StepUntil([] { return !g_viewMap || g_viewMap->enabled; }, kUnlockFrames);
            const int32_t day = g_currentDay;
            auto inside = GoInto(id, visits);
            if (inside || tries >= kTipsOnTheWay || TopView() != g_viewMap) return inside;
            // A screen that came up on the way (a challenge won overnight
            // announced on the map) ends the walk: the player, back on the
            // map on the same day, clicks the building again.
            if (!g_viewMap->IsTutorialPopupShown()) {
                if (g_currentDay != day || !g_player || g_player->isEndDay || g_player->nightPending) return inside;
                walksAgain.push_back(id + " on day " + std::to_string(DayNumber(g_currentDay)));
                continue;
            }
            if (!FollowMapTip()) return inside;
        }
    }

    // A tip on the map that asks for a click elsewhere (the sale's alert)
    // waits for that click: the walk follows its arrow, as the player does.
    bool FollowMapTip() {
        if (TopView() != g_viewMap || !g_viewMap->IsTutorialPopupShown()) return false;
        if (AnswerTips()) return true;
        int32_t x = 0, y = 0;
        return ArrowPoint(x, y) && FollowArrow();
    }

    // Out of the building screen on top, back on the map at rest.
    ::testing::AssertionResult Out() {
        auto out = LeaveToMap(visits);
        for (int32_t tips = 0; !out && tips < kTipsOnTheWay && FollowMapTip(); ++tips) out = BackToMap(visits);
        if (!out) return DeadEnd(out.message());
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult ToTheMap() {
        NoteTutorialWhileOff();
        auto back = BackToMap(visits);
        for (int32_t tips = 0; !back && tips < kTipsOnTheWay && FollowMapTip(); ++tips) back = BackToMap(visits);
        if (!back) return DeadEnd(back.message());
        return ::testing::AssertionSuccess();
    }

    ViewBuilding *Inside(const std::string &id) {
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        return screen && screen->buildingId == id ? screen : nullptr;
    }

    // The window box of the element.
    static void WindowBox(KUIElement *element, float &x0, float &y0, float &x1, float &y1) {
        element->localToWindow(0.0f, 0.0f, &x0, &y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
    }

    // A point of the person's body that the pointer reaches (nothing drawn
    // over it) and that lies clear of the others standing near, as a player
    // points at the person in front of whom nobody stands, the chest first;
    // false while a panel covers all of it.
    static bool PointOnBody(GuiNPC *person, const std::vector<GuiNPC *> &others, int32_t &x, int32_t &y) {
        KUIElement::updateAll();
        for (float down : {0.4f, 0.3f, 0.5f, 0.2f, 0.6f, 0.7f, 0.8f})
            for (float across : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) {
                float windowX = 0, windowY = 0, localX = 0, localY = 0;
                person->localToWindow(person->getWidth() * across, person->getHeight() * down, &windowX, &windowY);
                bool nearOther = false;
                for (GuiNPC *other : others) {
                    if (other == person || !other->enabled) continue;
                    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                    WindowBox(other, x0, y0, x1, y1);
                    if (windowX >= x0 && windowX <= x1 && windowY >= y0 && windowY <= y1) nearOther = true;
                }
                if (nearOther) continue;
                KUIElement::s_root->windowToLocal(windowX, windowY, &localX, &localY);
                for (KUIElement *hit = KUIElement::findElementAtLocalPoint(KUIElement::s_root, &localX, &localY);
                     hit; hit = hit->getParent())
                    if (hit == person) {
                        x = static_cast<int32_t>(windowX);
                        y = static_cast<int32_t>(windowY);
                        return true;
                    }
            }
        return false;
    }

    static Scene *SceneOf(KUIElement *element) {
        for (KUIElement *up = element; up; up = up->getParent())
            if (auto *scene = dynamic_cast<Scene *>(up)) return scene;
        return nullptr;
    }

    // Talks with every person the building shows, as a player does: the
    // pointer on the person's body names them, a click there opens the
    // chat, its chat button talks. A person walking under a panel is
    // waited for until some of the body shows.
    ::testing::AssertionResult ChatWithEveryone(ViewBuilding *screen) {
        std::vector<GuiNPC *> people;
        smoke::AllShown<GuiNPC>(screen->scenesContainer, people);
        met += people.size();
        if (!people.empty() && firstMetDay == 0) firstMetDay = DayNumber(g_currentDay);
        std::set<std::string> talked;
        for (size_t i = 0; i < people.size(); ++i) {
            // A chat closed lets its person fade out, still shown for a
            // while: the others are looked up again, by who is left.
            std::vector<GuiNPC *> now;
            smoke::AllShown<GuiNPC>(screen->scenesContainer, now);
            GuiNPC *person = nullptr;
            for (GuiNPC *one : now)
                if (!person && one->enabled && !talked.count(one->GetPerson()->GetName())) person = one;
            if (!person) break;
            const std::string name = person->GetPerson()->GetName();
            talked.insert(name);
            int32_t x = 0, y = 0;
            // The pointer on the body names the person; one who stays behind
            // a panel (a click reaches through where the panel draws nothing,
            // but no name shows) cannot be pointed at: it is noted, which
            // fails the walk at its end, and the player talks with the
            // others.
            bool named = false;
            for (int32_t waited = 0; !named && waited < kPersonFrames; waited += kLookFrames) {
                if (TopView() != screen) return DeadEnd("the building screen of " + screen->buildingId + " went away");
                if (!person->isAnimating() &&
                    (PointOnBody(person, now, x, y) || PointOnBody(person, {}, x, y))) {
                    MoveTo(x, y);
                    Step(5);
                    Scene *scene = SceneOf(person);
                    const char *label =
                        scene && scene->nameLabel && scene->nameLabel->visible ? scene->nameLabel->getText() : nullptr;
                    named = person->IsHovered() && label && std::string(label).find(name) != std::string::npos;
                }
                if (!named) Step(kLookFrames);
            }
            if (!named) {
                hiddenPeople.push_back(name + " in " + screen->buildingId + " on day " +
                                       std::to_string(DayNumber(g_currentDay)));
                continue;
            }
            ClickWindow(x, y);
            if (auto open = WaitForScreen("ViewChat"); !open)
                return DeadEnd("a click on " + name + " in " + screen->buildingId + " opened no chat");
            Step(20);
            if (KUIElement *chat = FindShown("BTN_CHAT"); chat && chat->enabled) {
                if (auto clicked = Click(chat); !clicked) return clicked;
                Step(30);
                ++chats;
                // The chat that makes a friend says so under the person.
                auto *said = dynamic_cast<KUIText *>(FindShown("EXPLAIN_BODY"));
                const std::string words = said && said->getText() ? said->getText() : "";
                if (words.find(name) != std::string::npos && words.find("friend") != std::string::npos) {
                    newFriends.push_back(name);
                    if (firstFriendDay == 0) firstFriendDay = DayNumber(g_currentDay);
                }
            }
            if (auto closed = ClickNamed("BTN_CLOSE"); !closed) return DeadEnd("the chat has no close button");
            if (!StepUntil([screen] { return TopView() == screen; }, kScreenFrames))
                return DeadEnd("the chat closed onto something else");
            // A first friend's tip may come over the building.
            Step(10);
            AnswerTips();
        }
        return ::testing::AssertionSuccess();
    }

    // The menu bar's friends button: the friends screen lists each friend
    // the chats made, by name; its continue leads back to the map.
    ::testing::AssertionResult SeeTheFriends() {
        if (auto clicked = ClickShown("BTN_FRIENDS"); !clicked) return DeadEnd("no friends button on the map");
        if (auto open = WaitForScreen("ViewFriends"); !open) return DeadEnd("the friends button opened no friends screen");
        Step(30);
        for (const std::string &name : newFriends) {
            if (!FindByText(name)) return DeadEnd("the friends screen does not show " + name);
            friendsSeen.push_back(name + " on day " + std::to_string(DayNumber(g_currentDay)));
        }
        newFriends.clear();
        if (auto clicked = ClickNamed("BTN_CONTINUE"); !clicked) return DeadEnd("the friends screen has no continue");
        if (!StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames))
            return DeadEnd("the friends screen did not lead back to the map");
        return ::testing::AssertionSuccess();
    }

    // The diner: the eat tab, the first food of the menu, its eat button;
    // then a chat with the people there.
    ::testing::AssertionResult Eat() {
        if (auto inside = Visit("bldg_diner"); !inside)
            return DeadEnd("cannot get into the diner" + std::string(": ") + inside.message());
        ViewBuilding *diner = Inside("bldg_diner");
        if (!diner) return DeadEnd("the diner's screen is not on top");
        SettleIn(diner);
        // "Click the Eat tab": the ring is round the eat tab.
        if (diner->IsTutorialPopupShown() && diner->GetTutorialPopupID() == "EAT_1") {
            KUIElement *target = ArrowTarget();
            if (!(target && target->hasClassTag("GuiTab") &&
                  static_cast<GuiTab *>(target)->tabId == TabController::kTabMain))
                wrongRings.push_back("EAT_1 -> " + (target ? drawcheck::PathOf(target) : std::string("nothing")));
        }
        if (!diner->currentPanel || PanelName(diner) != "food") ClickTab(TabController::kTabMain);
        if (!StepUntil([diner] { return PanelName(diner) == "food"; }, kScreenFrames))
            return DeadEnd("the eat tab shows no menu");
        Step(30);
        std::vector<GuiItemButton *> menu;
        smoke::AllShown<GuiItemButton>(diner->currentPanel, menu);
        if (menu.empty()) return DeadEnd("the diner's menu is empty");
        if (auto clicked = Click(menu.front()); !clicked) return DeadEnd("cannot choose a food");
        Step(30);
        KUIElement *eat = FindShown("BTN_EAT");
        if (!eat) return DeadEnd("no eat button for the food chosen");
        if (auto clicked = Click(eat); !clicked) return DeadEnd("cannot click eat");
        if (!StepUntil([] { return g_player->hasEaten; }, kScreenFrames)) return DeadEnd("eating did not feed the player");
        ++meals;
        AcceptPopups();
        if (Inside("bldg_diner"))
            if (auto talked = ChatWithEveryone(diner); !talked) return talked;
        return Out();
    }

    // City hall's job board: the first job the player qualifies for.
    ::testing::AssertionResult GetAJob() {
        if (auto inside = Visit("bldg_cityhall"); !inside)
            return DeadEnd("cannot get into city hall" + std::string(": ") + inside.message());
        auto *hall = dynamic_cast<ViewBuildingCityhall *>(TopView());
        if (!hall || !hall->interfaceCityhall) return DeadEnd("no job board");
        SettleIn(hall);
        InterfaceCityhall *board = hall->interfaceCityhall;
        if (!StepUntil([hall, board] { return hall->currentPanel == board; }, kScreenFrames))
            return DeadEnd("the job board did not open");
        Step(30);
        NoteStaleNotice("the job board");
        GuiItemButton *job = nullptr;
        for (const auto &[id, button] : board->jobButtons)
            if (button && smokedays::ShownInTree(button) && g_player->QualifiesFor(id) &&
                (!job || button->getY() < job->getY()))
                job = button;
        if (!job) return DeadEnd("no job the player qualifies for is shown");
        if (auto clicked = Click(job); !clicked) return DeadEnd("cannot choose a job");
        Step(30);
        NoteTutorialWhileOff();
        if (auto clicked = ClickShown("BTN_APPLY"); !clicked) return DeadEnd("no apply button");
        StepUntil([] { return g_player->HasJob(); }, kScreenFrames);
        AcceptPopups();
        if (!g_player->HasJob()) return DeadEnd("applying gave no job");
        return Out();
    }

    // The map building that holds the workplace: a shop's is the mall's,
    // the player walks into the mall and on into the shop.
    static std::string DoorOf(const std::string &workplace) {
        auto *record = g_database ? dynamic_cast<DatumBuilding *>(g_database->GetDatum(workplace)) : nullptr;
        if (g_viewMap && g_viewMap->GetBuilding(workplace)) return workplace;
        return record ? TessalyExtensions::ToLower(record->GetWaypointName()) : workplace;
    }

    // In the mall, the shop's button (once its boards are off) and its
    // panel at rest.
    ::testing::AssertionResult IntoTheShop(ViewBuildingMall *mall, const std::string &shopId) {
        GuiButton *shop = mall->mallPanel ? mall->mallPanel->getButtonForBuilding(shopId) : nullptr;
        if (!shop) return DeadEnd("the mall shows no button for " + shopId);
        if (!StepUntil([shop] {
                KUIElement *boards = shop->GetElement("BOARDED");
                return !boards || !boards->visible;
            }, kWalkFrames))
            return DeadEnd(shopId + " stays boarded");
        // A tip that comes up over the mall (its welcome) holds the shops'
        // buttons until it is answered.
        for (int32_t tries = 0;; ++tries) {
            AnswerTips();
            if (auto clicked = Click(shop); !clicked) return DeadEnd("cannot click " + shopId + ": " + clicked.message());
            if (StepUntil([mall, &shopId] { return mall->currentStoreId == shopId && mall->currentPanel &&
                                                   !mall->currentPanel->isAnimating(); },
                          kScreenFrames))
                return ::testing::AssertionSuccess();
            if (tries >= kTipsOnTheWay || !mall->IsTutorialPopupShown()) return DeadEnd(shopId + " did not open");
        }
    }

    // The workplace: its work panel, shifts while there is energy, a chat
    // with the colleagues. A workplace inside the mall is reached as a
    // player does: into the mall, then the shop's button.
    ::testing::AssertionResult Work() {
        if (!g_player->HasJob())
            if (auto hired = GetAJob(); !hired) return hired;
        const std::string workplace = g_player->GetJobBuildingID();
        const std::string door = DoorOf(workplace);
        if (auto inside = Visit(door); !inside)
            return DeadEnd("cannot get into " + door + std::string(": ") + inside.message());
        ViewBuilding *building = dynamic_cast<ViewBuilding *>(TopView());
        if (!building) return DeadEnd("no workplace screen");
        SettleIn(building);
        if (door != workplace) {
            auto *mall = dynamic_cast<ViewBuildingMall *>(building);
            if (!mall) return DeadEnd(workplace + " lies in " + door + ", which shows no shops");
            if (auto shop = IntoTheShop(mall, workplace); !shop) return shop;
            AnswerTips();
        }
        if (PanelName(building) == "workshopchoice") ClickShown("BTN_CHOOSE_WORK");
        if (!StepUntil([building] { return PanelName(building) == "work"; }, 60))
            ClickTab(TabController::kTabWork);
        if (!StepUntil([building] { return PanelName(building) == "work"; }, kScreenFrames))
            return DeadEnd("no work panel at " + workplace);
        Step(30);
        NoteStaleNotice("the work panel");
        const float meal = CheapestMeal();
        // The energy the last shift took, as the sidebar's meter shows it.
        float shiftEnergy = 0;
        for (int32_t shift = 0; shift < kMostShiftsADay && !g_player->IsOutOfEnergy(); ++shift) {
            const float energy = g_player->GetTrait("energy");
            if (shift > 0 && energy - shiftEnergy < kEveningEnergy && g_player->GetMoney("onhand") >= meal) break;
            // A tip answered may have led away from the workplace.
            if (TopView() != building) break;
            KUIElement *work = FindShown("BTN_WORK", building->currentPanel);
            if (!work || !work->enabled) break;
            const float cash = g_player->GetMoney("onhand");
            if (auto clicked = Click(work); !clicked) return DeadEnd("cannot click work");
            Step(30);
            if (!(g_player->GetMoney("onhand") > cash)) return DeadEnd("a shift paid nothing");
            shiftEnergy = energy - g_player->GetTrait("energy");
            ++shifts;
            // What a shift brings over the workplace (a popup, a challenge's
            // victory) is answered before the next one.
            for (int32_t answers = 0; answers < kAnswers && TopView() != building; ++answers)
                if (!AnswerOne(visits)) Step();
            if (TopView() != building) break;
            AnswerTips();
        }
        if (TopView() == building)
            if (auto talked = ChatWithEveryone(building); !talked) return talked;
        return Out();
    }

    // The mall's general store: its first card into the cart, checked out.
    ::testing::AssertionResult Shop() {
        if (auto inside = Visit("bldg_mall"); !inside)
            return DeadEnd("cannot get into the mall" + std::string(": ") + inside.message());
        auto *mall = dynamic_cast<ViewBuildingMall *>(TopView());
        if (!mall || !mall->mallPanel) return DeadEnd("no mall");
        SettleIn(mall);
        if (auto shop = IntoTheShop(mall, "bldg_general"); !shop) return shop;
        // A player who works there is asked first whether to work or shop.
        if (FindShown("BTN_CHOOSE_SHOP")) ClickShown("BTN_CHOOSE_SHOP");
        if (!StepUntil([mall] { return mall->generalPanel && mall->currentPanel == mall->generalPanel &&
                                       !mall->currentPanel->isAnimating(); },
                       kScreenFrames))
            return DeadEnd("the general store did not open");
        Step(30);
        std::vector<GuiItemButton *> cards;
        smoke::AllShown<GuiItemButton>(mall->currentPanel, cards);
        if (cards.empty()) return DeadEnd("the general store shows nothing to buy");
        const std::string id = cards.front()->GetItemRecord().id;
        if (auto clicked = Click(cards.front()); !clicked) return DeadEnd("cannot pick " + id);
        Step(30);
        if (auto clicked = ClickShown("BTN_BUY"); !clicked) return DeadEnd("no checkout button");
        StepUntil([&id] { return g_player->HasItem(id); }, kScreenFrames);
        AcceptPopups();
        if (!g_player->HasItem(id)) return DeadEnd("the checkout did not sell " + id);
        ++purchases;
        return Out();
    }

    // Whether the map shows the building open: there, and no padlock on it.
    static bool ShownOpen(const std::string &id) {
        GuiBuilding *building = g_viewMap ? g_viewMap->GetBuilding(id) : nullptr;
        if (!building || !smokedays::ShownInTree(building)) return false;
        KUIElement *lock = building->GetElement("LOCK");
        return !building->IsLocked() && (!lock || !lock->visible);
    }

    // The words the menu bar shows over the map.
    static std::string MenuBarWords() {
        GuiText *hint = g_menuBar ? g_menuBar->hintText : nullptr;
        return hint && smokedays::ShownInTree(hint) && hint->getText() ? hint->getText() : "";
    }

    // Between challenges the menu bar names the next one to take ("Next at
    // the self-help centre: <name>."); empty when it names none.
    static std::string NamedNextChallenge() {
        std::string words = MenuBarWords();
        const std::string lead = "Next at the self-help centre: ";
        if (words.rfind(lead, 0) != 0 || words.size() <= lead.size() + 1 || words.back() != '.') return "";
        words.pop_back();
        return words.substr(lead.size());
    }

    static Challenge *ChallengeNamed(const std::string &name) {
        for (const auto &quest : g_orvantaManager->quests)
            for (const auto &challenge : quest->challenges)
                if (FontSystem::GetString(challenge->getName()) == name) return challenge.get();
        return nullptr;
    }

    // The menu bar's challenge button: its card's "Next: <name>", read and
    // closed, back on the map.
    ::testing::AssertionResult ReadTheChallengeButton(std::string &named) {
        // The map takes no clicks while it announces what a challenge
        // opened: the player watches that first.
        StepUntil([] { return !g_viewMap || g_viewMap->enabled; }, kUnlockFrames);
        if (auto clicked = ClickShown("BTN_PROGRESS"); !clicked) return DeadEnd("no challenge button on the map");
        if (!StepUntil([] { return Top() == "ViewMorning"; }, kScreenFrames))
            return DeadEnd("the challenge button opened no card");
        Step(15);
        auto *card = dynamic_cast<KUIText *>(FindShown("TXT_CHALLENGE"));
        const std::string shown = card && card->getText() ? card->getText() : "";
        if (shown.rfind("Next: ", 0) == 0) named = shown.substr(6);
        if (auto clicked = ClickShown("BTN_CONTINUE"); !clicked) return DeadEnd("the card has no continue");
        if (!StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames))
            return DeadEnd("the challenge card did not lead back to the map");
        ++cardsRead;
        return ::testing::AssertionSuccess();
    }

    // The people of the city keep to their homes until three challenges
    // are done, and without one under way the night has no race to show:
    // the player takes the challenge the game points to. The menu bar names
    // it; the self-help centre shows it ready to accept; the player accepts
    // that one and no other.
    ::testing::AssertionResult TakeTheChallengePointedTo() {
        if (!g_orvantaManager) return DeadEnd("no challenges");
        const Challenge *running = g_orvantaManager->activeChallenge;
        if (running && !running->isComplete()) return ::testing::AssertionSuccess();
        std::string named = NamedNextChallenge();
        // The menu bar speaks of hunger first: the challenge button's card
        // names the next challenge all the same.
        if (named.empty()) {
            const std::string bar = MenuBarWords();
            if (auto read = ReadTheChallengeButton(named); !read) return read;
            if (named.empty())
                return DeadEnd("between challenges neither the menu bar (\"" + bar +
                               "\") nor the challenge button names the next one");
        }
        if (auto inside = Visit("bldg_selfhelp"); !inside)
            return DeadEnd("cannot get into the self-help centre: " + std::string(inside.message()));
        auto *centre = dynamic_cast<ViewBuilding *>(TopView());
        if (!centre || centre->buildingId != "bldg_selfhelp") return DeadEnd("the self-help centre is not on top");
        SettleIn(centre);
        // The pie announces the challenges newly open first; then the
        // challenge named stands ready with its accept button.
        const auto ready = [&named] {
            auto *title = dynamic_cast<KUIText *>(FindShown("challenge_name"));
            return title && title->getText() && named == title->getText() && FindShown("BTN_ACCEPT_CHALLENGE");
        };
        if (!StepUntil(ready, kAnnouncementFrames * 12)) {
            auto *title = dynamic_cast<KUIText *>(FindShown("challenge_name"));
            return DeadEnd("the self-help centre does not show \"" + named + "\" ready to accept (it shows \"" +
                           (title && title->getText() ? title->getText() : "") + "\")");
        }
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return DeadEnd("cannot accept the challenge");
        Step(10);
        AcceptPopups();
        // A challenge that the player's state already meets is done as it
        // is taken.
        const Challenge *wanted = ChallengeNamed(named);
        if (!wanted || (g_orvantaManager->activeChallenge != wanted && !wanted->isComplete()))
            return DeadEnd("accepting did not make \"" + named + "\" the challenge under way");
        challengesNamed.push_back(named);
        ++challengesTaken;
        if (TopView() == centre && wanted->isComplete())
            if (auto next = TheNextChallengeStandsReady(centre); !next) return next;
        if (TopView() == centre) return Out();
        return ToTheMap();
    }

    // A challenge met as it was taken: its victory comes over the centre;
    // back in the centre, the next challenge stands ready to accept, and a
    // click on "Visit" shows it again.
    ::testing::AssertionResult TheNextChallengeStandsReady(ViewBuilding *centre) {
        for (int32_t answers = 0;
             answers < kAnswers && (TopView() != centre || g_orvantaManager->victoryInProgress); ++answers)
            if (!AnswerOne(visits)) Step(10);
        if (TopView() != centre) return ::testing::AssertionSuccess();
        const auto ready = [] { return FindShown("BTN_ACCEPT_CHALLENGE") && !FindShown("challenge_done"); };
        if (!StepUntil(ready, kScreenFrames))
            return DeadEnd("a challenge met as it was taken leaves the centre with nothing to accept");
        ClickTab(TabController::kTabMain);
        Step(10);
        if (!ready()) return DeadEnd("\"Visit\" in the self-help centre shows no challenge to accept");
        if (metAsTaken == 0) SavePicture("selfhelp_next");
        ++metAsTaken;
        return ::testing::AssertionSuccess();
    }

    // The bank: its deposit button, an amount chosen on the selector (the
    // slider near it, then the selector's buttons), its OK.
    ::testing::AssertionResult DepositAtTheBank(int32_t amount) {
        if (auto inside = Visit("bldg_bank"); !inside)
            return DeadEnd("cannot get into the bank: " + std::string(inside.message()));
        ViewBuilding *bank = Inside("bldg_bank");
        if (!bank) return DeadEnd("the bank's screen is not on top");
        SettleIn(bank);
        if (!StepUntil([] { return FindShown("BTN_DEPOSIT") != nullptr; }, kScreenFrames))
            ClickTab(TabController::kTabMain);
        if (!StepUntil([] { return FindShown("BTN_DEPOSIT") != nullptr; }, kScreenFrames))
            return DeadEnd("the bank shows no deposit button");
        // A tip that comes up over the bank (its welcome) holds the click:
        // it is answered, and deposit clicked again.
        for (int32_t tries = 0;; ++tries) {
            AnswerTips();
            if (auto clicked = ClickShown("BTN_DEPOSIT"); !clicked) return DeadEnd("cannot click deposit");
            if (StepUntil([] { return Top() == "ViewAmountSelect"; }, kScreenFrames)) break;
            if (tries >= kTipsOnTheWay || !bank->IsTutorialPopupShown())
                return DeadEnd("deposit opened no amount to choose");
        }
        auto *chooser = static_cast<ViewAmountSelect *>(TopView());
        GuiQuantitySelector *selector = chooser->selector;
        Step(10);
        if (selector->slider && selector->maximum >= 1.0f) {
            const float fraction = float(amount) / selector->maximum;
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            selector->slider->getTrackRect(&x1, &y1, &x2, &y2);
            const float knob = selector->slider->getThumb()->getWidth();
            ClickAt(selector->slider, x1 + knob * 0.5f + fraction * (x2 - x1 - knob), (y1 + y2) / 2.0f);
            Step(3);
            // A click on the track takes the knob there.
            const float near = selector->GetAmount();
            if (near < float(amount) - selector->maximum * 0.05f - 1.0f ||
                near > float(amount) + selector->maximum * 0.05f + 1.0f)
                return DeadEnd("a click on the slider's track for " + std::to_string(amount) + " of " +
                               std::to_string(selector->maximum) + " chose " + std::to_string(near));
        }
        for (int32_t guard = 0; guard < 300 && selector->GetAmount() != float(amount); ++guard) {
            const bool more = selector->GetAmount() < float(amount);
            if (auto clicked = Click(more ? selector->moreButton : selector->lessButton); !clicked)
                return DeadEnd("the selector's buttons: " + std::string(clicked.message()));
            Step(2);
        }
        if (selector->GetAmount() != float(amount))
            return DeadEnd("the selector holds " + std::to_string(selector->GetAmount()));
        if (auto clicked = Click(selector->okButton); !clicked) return DeadEnd("cannot click the selector's OK");
        ++deposits;
        // A deposit that completes the challenge brings its victory over
        // the bank: it is answered before the player leaves.
        Step(30);
        for (int32_t answers = 0; answers < kAnswers && TopView() != bank; ++answers)
            if (!AnswerOne(visits)) Step();
        return Out();
    }

    // What the challenge under way asks that the day's work does not bring
    // by itself: a visit to a building, the savings account's deposit.
    ::testing::AssertionResult DoTheChallenge() {
        const Challenge *running = g_orvantaManager ? g_orvantaManager->activeChallenge : nullptr;
        if (!running || running->isComplete()) return ::testing::AssertionSuccess();
        for (const auto &detail : running->details) {
            if (detail && !detail->complete &&
                detail->type == OrvantaManager::getChallengeDetailType("CHALLENGE_TYPE_GOTO") &&
                ShownOpen(detail->details)) {
                if (auto inside = Visit(detail->details); !inside)
                    return DeadEnd("cannot get into " + detail->details + ": " + inside.message());
                if (auto left = Out(); !left) return left;
                return ::testing::AssertionSuccess();
            }
            if (!detail || detail->complete ||
                detail->type != OrvantaManager::getChallengeDetailType("CHALLENGE_TYPE_BANK"))
                continue;
            const int32_t needed = detail->amountNeeded;
            if (g_player->GetMoney("onhand") < float(needed)) return ::testing::AssertionSuccess();
            if (!ShownOpen("bldg_bank")) return ::testing::AssertionSuccess();
            return DepositAtTheBank(needed);
        }
        return ::testing::AssertionSuccess();
    }

    // Home, the sleep button, the night's tally, the morning (its picture
    // saved) and the paper, back on the map on the next day.
    ::testing::AssertionResult SleepAtHome() {
        const int32_t day = g_currentDay;
        const std::string home = g_player->GetHome();
        if (home.empty()) return DeadEnd("the player has no home");
        if (auto inside = Visit(home); !inside)
            return DeadEnd("cannot get into the home " + home + std::string(": ") + inside.message());
        if (g_currentDay != day) return DeadEnd("the night came on the way home");
        ViewBuilding *screen = Inside(home);
        if (!screen) return DeadEnd("the home's screen is not on top");
        SettleIn(screen);
        if (!FindShown("BTN_SLEEP")) ClickTab(TabController::kTabMain);
        if (!StepUntil([] { return FindShown("BTN_SLEEP") != nullptr; }, kScreenFrames))
            return DeadEnd("the home offers no sleep");
        // A tip that comes up as the player clicks (the home's welcome)
        // holds the click: it is answered, and sleep clicked again.
        for (int32_t tries = 0; Top() != "ViewSleep"; ++tries) {
            if (auto clicked = ClickShown("BTN_SLEEP"); !clicked) return DeadEnd("cannot click sleep");
            if (StepUntil([] { return Top() == "ViewSleep" || (TopView() && TopView()->IsTutorialPopupShown()); },
                          kWalkFrames) &&
                Top() == "ViewSleep")
                break;
            if (tries >= kTipsOnTheWay || !AnswerTips()) return DeadEnd("no night's tally");
        }
        ++nights;
        Step(60);
        // The morning comes through the tally's continue.
        for (int32_t answers = 0; answers < kAnswers && Top() != "ViewMorning"; ++answers) {
            if (auto read = ReadANewPaper(); !read) return read;
            if (!AnswerOne(visits)) Step();
        }
        if (Top() != "ViewMorning") return DeadEnd("no morning after the night");
        Step(30);
        // The morning shows the challenge under way or the next to take,
        // never one that is done.
        auto *card = dynamic_cast<KUIText *>(FindShown("TXT_CHALLENGE"));
        std::string shown = card && card->getText() ? card->getText() : "";
        if (shown.rfind("Next: ", 0) == 0) shown = shown.substr(6);
        if (const Challenge *named = ChallengeNamed(shown); named && named->isComplete())
            return DeadEnd("the morning shows the finished challenge \"" + shown + "\"");
        mornings.push_back(shown);
        // Named as the morning shows the day that begins; the day turns as
        // the player goes on from the morning.
        SavePicture("morning_day" + std::to_string(DayNumber(day + 1)));
        for (int32_t answers = 0; answers < kAnswers && TopView() != g_viewMap; ++answers) {
            if (auto read = ReadANewPaper(); !read) return read;
            if (!AnswerOne(visits)) Step();
        }
        if (TopView() != g_viewMap) return DeadEnd("the morning did not lead back to the map");
        if (g_currentDay != day + 1)
            return DeadEnd("the morning after day " + std::to_string(day) + " led to day " + std::to_string(g_currentDay));
        return ToTheMap();
    }

    // A paper on top that has not been read yet is read.
    ::testing::AssertionResult ReadANewPaper() {
        if (Top() != "ViewNewspaper" || TopView() == paperRead) return ::testing::AssertionSuccess();
        paperRead = TopView();
        return ReadThePaper();
    }

    // The morning's paper, read as it opens: its headline shown, every
    // value in it filled, its picture saved; its continue is clicked after.
    ::testing::AssertionResult ReadThePaper() {
        Step(30);
        auto *headline = dynamic_cast<KUIText *>(FindShown("TXT_HEADLINE"));
        const std::string words = headline && headline->getText() ? headline->getText() : "";
        if (words.empty()) return DeadEnd("the paper shows no headline");
        if (words.find('{') != std::string::npos) return DeadEnd("the paper's headline holds an unfilled value: " + words);
        headlines.push_back(words);
        SavePicture("paper_day" + std::to_string(DayNumber(g_currentDay)));
        ++papers;
        return ::testing::AssertionSuccess();
    }

    // The last presented frame as a PNG under test-output/first-week/, named
    // after the test and what it shows.
    void SavePicture(const std::string &what) {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const KWindowSystemHeadless::Frame &frame = frames.back();
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/first-week").c_str(), 0755);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name());
        for (char &c : name)
            if (c == '/') c = '_';
        const std::string path = folder + "/first-week/" + name + "_" + what + ".png";
        EXPECT_TRUE(goldenpicture::WriteRgbPng(path, frame.width, frame.height, frame.pixels)) << path;
    }

    // Days from the one on the map (day index 0, "Day 1") to the eighth's
    // night.
    ::testing::AssertionResult TheWeek() {
        if (auto ready = BackToMap(visits); !ready) return DeadEnd(ready.message());
        const int32_t firstDay = g_currentDay;
        while (g_currentDay < kLastDay) {
            const int32_t day = g_currentDay;
            // A challenge under way for the night's morning, taken first
            // while the day's energy is fresh; the mall is shown once one is
            // done, and the shopping waits for a day after the first.
            if (auto taken = TakeTheChallengePointedTo(); !taken) return taken << " (day " << day << ")";
            // A new player has no cash: the day's shifts pay for the meal.
            if (auto worked = Work(); !worked) return worked << " (day " << day << ")";
            if (Fresh())
                if (auto done = DoTheChallenge(); !done) return done << " (day " << day << ")";
            if (Fresh())
                if (auto taken = TakeTheChallengePointedTo(); !taken) return taken << " (day " << day << ", noon)";
            if (auto ate = Eat(); !ate) return ate << " (day " << day << ")";
            if (!newFriends.empty())
                if (auto shown = SeeTheFriends(); !shown) return shown << " (day " << day << ")";
            if (purchases == 0 && day > firstDay && ShownOpen("bldg_mall"))
                if (auto bought = Shop(); !bought) return bought << " (day " << day << ")";
            if (g_currentDay != day) continue;
            // A challenge done during the day leaves none for the night.
            if (Fresh())
                if (auto done = DoTheChallenge(); !done) return done << " (day " << day << ", evening)";
            if (Fresh())
                if (auto taken = TakeTheChallengePointedTo(); !taken) return taken << " (day " << day << ", evening)";
            if (auto slept = SleepAtHome(); !slept) return slept << " (day " << day << ")";
        }
        return ::testing::AssertionSuccess();
    }

    static bool Fresh() { return g_player->GetTrait("energy") >= kErrandEnergy; }

    // What the diner's cheapest dish costs (its money change is negative).
    static float CheapestMeal() {
        float cheapest = 0;
        if (g_database)
            for (Datum *record : g_database->recordsByType[DATUM_TYPE_MENU1])
                if (record && (cheapest == 0 || -record->money < cheapest)) cheapest = float(-record->money);
        return cheapest;
    }

    static std::string PanelName(ViewBuilding *screen) {
        return screen->currentPanel && screen->currentPanel->getName() ? screen->currentPanel->getName() : "";
    }

    // What every week played ends with: a night and a morning each day, at
    // least three challenges taken, people met and a friend made, a meal
    // a day, shifts worked, the one purchase, every person in a room clear
    // of the panels (named under the pointer) and the first election's
    // paper read; then the week's figures printed.
    void ExpectAWeekLived() {
        EXPECT_EQ(nights, kLastDay);
        EXPECT_EQ(int32_t(mornings.size()), kLastDay);
        EXPECT_GE(challengesNamed.size(), 3u) << testing::PrintToString(challengesNamed);
        EXPECT_NE(firstMetDay, 0) << "nobody met in the week";
        EXPECT_NE(firstFriendDay, 0) << "no friend in the week";
        EXPECT_GE(meals, kLastDay);
        EXPECT_GT(shifts, 0);
        EXPECT_EQ(purchases, 1);
        EXPECT_FALSE(friendsSeen.empty()) << "people met " << met << ", chats " << chats;
        EXPECT_TRUE(hiddenPeople.empty()) << testing::PrintToString(hiddenPeople);
        EXPECT_GE(papers, 1) << "the first election's paper was not read";
        std::printf(
            "first week: challenges %s, %d shifts, first met on day %d, %d chats with %zu people met, "
            "friends %s (first on day %d), %d papers, mornings %s, walked again %s, met as taken %d, "
            "behind panels %s\n",
            testing::PrintToString(challengesNamed).c_str(), shifts, firstMetDay, chats, met,
            testing::PrintToString(friendsSeen).c_str(), firstFriendDay, papers,
            testing::PrintToString(mornings).c_str(), testing::PrintToString(walksAgain).c_str(), metAsTaken,
            testing::PrintToString(hiddenPeople).c_str());
    }

    smoke::VisitsReport visits;
    std::vector<std::string> tipsFollowed, arrowTargets;
    // Tips shown with the menu bar's own words beside them; the tip seen last.
    std::vector<std::string> twoInstructions;
    // Arrows that ring another element than the one their tip names.
    std::vector<std::string> wrongRings;
    // Notices seen over a later screen than the one they were read on.
    std::vector<std::string> staleNotices;
    // People who stayed behind a panel while the player looked for them.
    std::vector<std::string> hiddenPeople;
    std::string lastTip;
    // Walks that a screen on the way ended, clicked again.
    std::vector<std::string> walksAgain;
    // Tips and arrows seen with the tutorial switched off.
    std::vector<std::string> tutorialWhileOff;
    int32_t meals = 0, shifts = 0, chats = 0, purchases = 0, nights = 0, papers = 0;
    // What each morning's card named.
    std::vector<std::string> mornings;
    int32_t challengesTaken = 0, deposits = 0, cardsRead = 0;
    // Challenges met as they were taken, the centre then showing the next.
    int32_t metAsTaken = 0;
    // The challenges the game named and the player took, in order.
    std::vector<std::string> challengesNamed;
    size_t met = 0;
    // The days (as the game numbers them) of the first person met and the
    // first friend made; 0 for none.
    int32_t firstMetDay = 0, firstFriendDay = 0;
    // Friends a chat announced, and those the friends screen then showed.
    std::vector<std::string> newFriends, friendsSeen;
    // The headlines of the papers read.
    std::vector<std::string> headlines;
    View *paperRead = nullptr;
};

// The tutorial from the avatar creator to the first paid shift: the self-help
// centre's arrow rings the first challenge's wedge, the mall's the
// workplace's shop, the workplace's the work tab.
TEST_P(SmokeFirstWeekTest, TheTutorialLeadsANewPlayerToAPaidShift) {
    ASSERT_TRUE(StartAsNewPlayer("Robin", kStartFrames)) << Describe();
    ASSERT_TRUE(MakeAnAvatar());
    ASSERT_TRUE(FollowTheTutorial()) << "tips: " << testing::PrintToString(tipsFollowed)
                                     << " arrows: " << testing::PrintToString(arrowTargets);
    EXPECT_EQ(twoInstructions, std::vector<std::string>{});
}

// While the first tip leads to the self-help centre, a click on another
// building opens nothing and says where the tip leads.
TEST_P(SmokeFirstWeekTest, ABuildingTheTipHoldsBackSaysWhereTheTipLeads) {
    ASSERT_TRUE(StartAsNewPlayer("Robin", kStartFrames)) << Describe();
    ASSERT_TRUE(MakeAnAvatar());
    ASSERT_TRUE(WaitForTip("WELCOME_1", kScreenFrames));
    GuiBuilding *centre = MapBuilding("bldg_selfhelp");
    GuiBuilding *hall = MapBuilding("bldg_cityhall");
    ASSERT_TRUE(centre && hall);
    const Datum *led = g_database ? g_database->GetDatum(centre->GetBuildingID()) : nullptr;
    ASSERT_NE(led, nullptr);
    ASSERT_TRUE(ClickDoor(hall));
    std::string said;
    const bool told = StepUntil(
        [&said] {
            std::vector<GuiNotification *> notes;
            smoke::AllShown<GuiNotification>(KUIElement::s_root, notes);
            for (GuiNotification *note : notes)
                if (note->GetPhase() == GuiNotification::kHolding && note->GetLabel() && note->GetLabel()->getText())
                    said = note->GetLabel()->getText();
            return !said.empty();
        },
        kLookFrames * 10);
    ASSERT_TRUE(told) << "the click was not answered";
    EXPECT_NE(said.find(led->GetName()), std::string::npos) << said;
    EXPECT_TRUE(g_viewMap && TopView() == g_viewMap) << Describe();
    EXPECT_EQ(TopView()->GetTutorialPopupID(), "WELCOME_1");
}

// The tutorial to the first paid shift, then the week: the general store's
// shifts (through the mall), the diner's meals, challenges kept under way,
// one purchase, eight nights at home and their mornings.
TEST_P(SmokeFirstWeekTest, AWeekFollowingTheTutorial) {
    ASSERT_TRUE(StartAsNewPlayer("Robin", kStartFrames)) << Describe();
    ASSERT_TRUE(MakeAnAvatar());
    ASSERT_TRUE(FollowTheTutorial()) << "tips: " << testing::PrintToString(tipsFollowed)
                                     << " arrows: " << testing::PrintToString(arrowTargets);
    ASSERT_TRUE(TheWeek());
    EXPECT_EQ(staleNotices, std::vector<std::string>{});
    EXPECT_EQ(wrongRings, std::vector<std::string>{});
    // The tutorial's first challenge, $100 in all, takes a new worker's
    // wage into the third day, and the city's people come out after three
    // challenges: taking what the game points to, the player meets people
    // and makes a friend within the week.
    ExpectAWeekLived();
}

// A tutorial switched off shows no tip in the avatar creator either (its
// Done needs no second word), stays off on the map, and the map opens the
// first buildings itself, so a click takes the player into city hall.
TEST_P(SmokeFirstWeekTest, TheTutorialSwitchedOffStaysOffAfterTheAvatarCreator) {
    ASSERT_TRUE(StartAsNewPlayer("Robin", kStartFrames)) << Describe();
    ASSERT_TRUE(TutorialOffInTheSettings());
    ASSERT_TRUE(MakeAnAvatar());
    EXPECT_EQ(tipsFollowed, std::vector<std::string>{});
    EXPECT_FALSE(Tutorial::isEnabled()) << State();
    Step(60);
    EXPECT_FALSE(TopView()->IsTutorialPopupShown()) << Describe();
    ASSERT_TRUE(BackToMap(visits)) << Describe();
    EXPECT_TRUE(GoInto("bldg_cityhall", visits)) << Describe();
}

// Without the tutorial: a job at city hall, the first challenges taken at
// the self-help centre and done by play (the mall is shown once one is
// done), the shopping on a later day.
TEST_P(SmokeFirstWeekTest, AWeekWithTheTutorialSwitchedOff) {
    ASSERT_TRUE(StartAsNewPlayer("Robin", kStartFrames)) << Describe();
    ASSERT_TRUE(TutorialOffInTheSettings());
    ASSERT_TRUE(MakeAnAvatar());
    ASSERT_TRUE(TheWeek());
    EXPECT_EQ(tutorialWhileOff, std::vector<std::string>{});
    EXPECT_EQ(staleNotices, std::vector<std::string>{});
    ExpectAWeekLived();
    // Taking only what the game points to, the player meets people by
    // the third day and has a friend by the fourth.
    EXPECT_LE(firstMetDay, 3) << testing::PrintToString(challengesNamed);
    EXPECT_LE(firstFriendDay, 4);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeFirstWeekTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace firstweek
