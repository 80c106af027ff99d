#include "tests/game/app/SmokeDays.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/sim/city/AlertManager.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMap.h"

namespace smokedays {

namespace {

// Frames a screen is given to open before the step answers it, and again
// before it answers once more when the first answer changed nothing.
constexpr int32_t kSettleFrames = 4;
// Answers to one screen before the step gives up on it.
constexpr int32_t kMaxTries = 100;
// The popups' buttons that accept, in the order they are tried.
const char *const kAcceptButtons[] = {"BTN_OK", "BTN_YES", "BTN_ACCEPT", "BTN_CONTINUE"};
// The screens left through their continue button.
const char *const kContinueScreens[] = {"ViewSleep",   "ViewMorning",  "ViewNewspaper", "ViewOutro",
                                        "ViewFriends", "ViewPolitics", "ViewStats",     "ViewTrophies",
                                        "ViewGuide",   "ViewChallengeVictory"};

// Sees the writes of the player's file: each finished write renames a
// passing file over it, or closes it after writing.
class SaveWatch {
public:
    explicit SaveWatch(const std::string &folder) {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0) inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveWatch() {
        if (fd >= 0) close(fd);
    }
    SaveWatch(const SaveWatch &) = delete;
    SaveWatch &operator=(const SaveWatch &) = delete;

    // The writes of the named file since the last call.
    int32_t Writes(const std::string &fileName) {
        if (fd < 0) return 0;
        int32_t count = 0;
        alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && fileName == event->name) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int fd = -1;
};

std::string BaseName(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PlayerFileName() {
    Profile *profile = ProfileManager::GetCurrentProfile();
    return profile ? BaseName(profile->GetFilePath("")) : std::string();
}

class Step {
public:
    Step(DaysReport &theReport, const Input &theInput, const std::string &stateFolder)
        : report(theReport), input(theInput), saves(stateFolder) {}

    // Answers the top view when it has had time to settle; false when the
    // step is over.
    bool Act() {
        View *top = View::GetTopView();
        const std::string name = top ? top->GetClassName() : std::string();
        const int32_t written = playerFile.empty() ? 0 : saves.Writes(playerFile);
        report.saves += written;
        if (top != lastTop || name != lastName) {
            Enter(top, name, written);
            lastTop = top;
            lastName = name;
            idle = 0;
            tries = 0;
        }
        if (!top) {
            report.failure = "no view on the stack";
            return false;
        }
        if (name == "ViewMain") {
            if (report.outros > 0) {
                report.reachedMenu = true;
                return false;
            }
            report.failure = "the main menu came back before the end of the game, on day " +
                             std::to_string(g_currentDay);
            return false;
        }
        if (++idle < kSettleFrames) return true;
        if (tries >= kMaxTries) {
            report.failure = "no way on from " + name + " on day " + std::to_string(g_currentDay);
            return false;
        }
        if (Answer(top, name)) {
            idle = 0;
            ++tries;
        }
        return true;
    }

    DaysReport &report;

private:
    // Clicks the middle of the element; false when it is null or hidden.
    bool ClickElement(KUIElement *element) {
        if (!element || !ShownInTree(element)) return false;
        KUIElement::updateAll();
        float x = 0, y = 0;
        element->localToWindow(element->getWidth() / 2, element->getHeight() / 2, &x, &y);
        input.click(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return true;
    }
    void PressKey(uint32_t virtualKey) { input.key(virtualKey); }

    void Enter(View *top, const std::string &name, int32_t written) {
        report.tops.push_back(name);
        if (name == "ViewSleep") ++report.nights;
        if (name == "ViewMorning") ++report.mornings;
        if (name == "ViewNewspaper") ++report.newspapers;
        if (name == "ViewOutro") {
            ++report.outros;
            report.completionSaves += written;
            if (g_player) report.finalScore = g_player->score;
        }
        if (auto *popup = dynamic_cast<ViewPopup *>(top)) {
            report.popups.push_back(popup->GetStyle() + " " + popup->GetTitleID());
            if (popup->GetTitleID() == "GAME_ENDING_WARNING_TITLE") ++report.dayWarnings;
            if (popup->GetStyle() == "GAME_ENDING") {
                ++report.endingPopups;
                report.endingDay = g_currentDay;
            }
        }
        if (playerFile.empty()) playerFile = PlayerFileName();
    }

    // One answer to the top view; false when the view is not ready for one.
    bool Answer(View *top, const std::string &name) {
        if (top->tutorialPopup && ShownInTree(top->tutorialPopup)) {
            GuiTutorialPopup *tip = top->tutorialPopup;
            if (ClickElement(tip->secondButton) || ClickElement(tip->firstButton)) return true;
        }
        if (auto *popup = dynamic_cast<ViewPopup *>(top)) {
            if (!popup->IsOpeningOver()) return false;
            for (const char *button : kAcceptButtons)
                if (ClickElement(FindShown(popup, button))) return true;
            NoteMissing(name + " " + popup->GetStyle() + " accept button");
            PressKey(VK_RETURN);
            return true;
        }
        if (IsContinueScreen(name)) return Continue(top, name);
        if (name == "ViewMap") return OnMap(static_cast<ViewMap *>(top));
        if (name.rfind("ViewBuilding", 0) == 0) return InBuilding(top, name);
        if (tries == 0) report.unexpected.push_back(name);
        PressKey(VK_ESCAPE);
        return true;
    }

    bool Continue(View *top, const std::string &name) {
        if (ClickElement(FindShown(top, "BTN_CONTINUE"))) return true;
        NoteMissing(name + " BTN_CONTINUE");
        PressKey(VK_ESCAPE);
        return true;
    }

    // On the map: out of energy the game walks the player home and brings
    // the night; an ended game brings its own screens. Else the home is
    // clicked once the player stands still.
    bool OnMap(ViewMap *map) {
        Player *player = g_player;
        if (!player || player->gameEnded || player->isEndDay || player->nightPending) return false;
        if (!player->IsAtDestination()) return false;
        if (OpenNewAlert()) return true;
        GuiBuilding *home = map->GetBuilding(player->GetHome());
        KUIElement *picture = home ? home->GetElement("BUILDING") : nullptr;
        if (!picture) {
            report.failure = "no home " + player->GetHome() + " on the map";
            return false;
        }
        // The door: the middle of the picture's lower edge.
        float doorX = 0, doorY = 0;
        KUIElement::updateAll();
        picture->localToWindow(picture->getWidth() / 2, picture->getHeight() - 6, &doorX, &doorY);
        input.click(static_cast<int32_t>(doorX), static_cast<int32_t>(doorY));
        return true;
    }

    // An alert on the bar of a kind not opened yet is opened once, as a
    // player reads it: those that open a popup, which the next answers
    // accept (a sale, a friend's call, an illness, a trophy, a high score,
    // the rent, a building opened, job offers).
    bool OpenNewAlert() {
        if (!g_alertManager || !g_alertBar) return false;
        const std::vector<GuiButton *> &icons = g_alertBar->GetIcons();
        const size_t shown = std::min({icons.size(), g_alertManager->alerts.size(), GuiAlertBar::kShownIcons});
        for (size_t i = 0; i < shown; ++i) {
            const int32_t type = g_alertManager->alerts[i].type;
            const bool popup = type == 100 || (type >= 200 && type < 300) || type == 302 || type == 303 ||
                               type == 700 || type == 800 || type == 801 || type == 900 || type == 950 ||
                               type == 1000;
            if (!popup || alertsOpened.count(type) || icons[i]->isAnimating() || !ShownInTree(icons[i])) continue;
            alertsOpened.insert(type);
            return ClickElement(icons[i]);
        }
        return false;
    }

    // At home the sleep button; elsewhere the panel that sends the player
    // home to sleep, else the way out.
    bool InBuilding(View *top, const std::string &name) {
        if (ClickElement(FindShown(top, "BTN_SLEEP"))) return true;
        NoteMissing(name + " BTN_SLEEP");
        PressKey(VK_ESCAPE);
        return true;
    }

    void NoteMissing(const std::string &what) {
        for (const std::string &known : report.missing)
            if (known == what) return;
        report.missing.push_back(what);
    }

    const Input &input;
    SaveWatch saves;
    std::string playerFile;
    View *lastTop = nullptr;
    std::string lastName;
    int32_t idle = 0;
    int32_t tries = 0;
    // The kinds of alert opened.
    std::set<int32_t> alertsOpened;
};

} // namespace

bool ShownInTree(const KUIElement *element) {
    for (; element; element = element->parent)
        if (!element->visible) return false;
    return true;
}

bool IsContinueScreen(const std::string &viewClass) {
    for (const char *screen : kContinueScreens)
        if (viewClass == screen) return true;
    return false;
}

KUIElement *FindShown(KUIElement *root, const std::string &name) {
    if (!root || !root->visible) return nullptr;
    if (root->getName() && name == root->getName()) return root;
    for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (KUIElement *found = FindShown(child, name)) return found;
    return nullptr;
}

DaysReport SleepToTheEnd(const FrameStep &frame, const Input &input, const std::string &stateFolder,
                         int32_t frameBudget) {
    DaysReport report;
    report.startDay = g_currentDay;
    Step step(report, input, stateFolder);
    while (report.frames < frameBudget) {
        ++report.frames;
        if (!frame()) {
            report.failure = "the window asked to quit on day " + std::to_string(g_currentDay);
            break;
        }
        if (!step.Act()) break;
    }
    if (report.frames >= frameBudget && report.failure.empty() && !report.reachedMenu)
        report.failure = "out of frames on day " + std::to_string(g_currentDay) + ", on " +
                         (report.tops.empty() ? std::string("?") : report.tops.back());
    report.lastDay = g_currentDay;
    return report;
}

} // namespace smokedays
