#include "tests/game/app/SmokeWalk.h"

#include <cxxabi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/ui/KUIText.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/framework/HighScoreTable.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Tutorial.h"
#include "tests/game/app/StagedRun.h"
#include "tests/support/TestSupport.h"

namespace smoke {

namespace {

constexpr uint32_t kWalkSeed = 20260113;

// Whether the element or a parent is moving, fading or scaling: a moving
// element takes no pointer.
bool Moving(const KUIElement *element) {
    for (const KUIElement *at = element; at; at = at->getParent())
        if (at->isAnimating()) return true;
    return false;
}

// Frames a click waits for its element to come to rest, as a player waits
// for a panel to slide in.
constexpr int32_t kSettleFrames = 150;

// The walks skip the avatar creator, so the player takes the look the
// creator starts a new player with (its first head and body, the first
// colour of each spa palette) and what finishing it hands out: the default
// clothes, worn and kept as the three outfits, and the carpet of the home.
// The colours are the palettes' first picks where the creator draws them,
// so the walk's random sequence stays what it was without a look.
void GiveCreatorLook(Player &player) {
    static const char *const kLookPalettes[4] = {"SPASKIN", "SPAHAIR", "SPAEYES", "SPALIPS"};
    if (!g_database) return;
    player.male = false;
    player.head = "FHEAD0";
    player.body = "FBODY0";
    player.arms = 0;
    for (int32_t i = 0; i < 4; ++i)
        player.skin.rgb[i] = g_database->GetPaletteColor(kLookPalettes[i], 0).rgb[0];
    player.initializedAvatar = true;
    Item pieces[3];
    const char *const ids[3] = {"FSHIRT_SUBCASUAL", "FPANTS_SUBCASUAL", "FSHOES_SUBCASUAL"};
    for (int32_t i = 0; i < 3; ++i) {
        pieces[i] = Item(ids[i], g_database->GetPaletteColor(ids[i], 0));
        player.AddItem(false, pieces[i]);
    }
    player.shirt = pieces[0];
    player.pants = pieces[1];
    player.shoes = pieces[2];
    for (int32_t outfit = 0; outfit < 3; ++outfit)
        player.SetOutfit(outfit, pieces[0], pieces[1], pieces[2]);
    player.AddItemToRoom(
        player.AddItemCopy("FLOOR_CARPET", false, g_database->GetPaletteColor("FLOOR_CARPET", 0)));
}

} // namespace

std::string PanelClass(const KUIElement *panel) {
    const char *mangled = typeid(*panel).name();
    int status = 0;
    char *plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::string LayoutName(const ::testing::TestParamInfo<bool> &layout) {
    return layout.param ? "Wide" : "Narrow";
}

void SmokeWalk::SetUp() {
    apptest::StagedRunTest::SetUp();
    Orvanta2::SetPresentEvery(10);
    // The program's own window takes its events this way.
    window->setEventCallback(View::HandleWindowEvent);
    TessalyExtensions::SeedRandom(kWalkSeed);
    // The loading step seeds the game again; the walk keeps it fixed.
    Orvanta2::fixedSeed = kWalkSeed;
    HighScoreTable::Init(StateFolder());
    NameRegistry::ClearFailedLookups();
    NameRegistry::SetRecording(true);
    scales = std::make_unique<picturescale::Recorder>();
    draws = std::make_unique<drawcheck::Checker>();
    draws->SetScope([] { return static_cast<KUIElement *>(TopView()); });
    draws->SetNamer([] { return ScreenName(); });
    draws->SetScreen(float(LogicalWidth()), 900.0f);
    // The window is the logical screen, as on a player's display (a window
    // of the layout's size, or full screen scaled): a smaller one would
    // leave the screen's right and lower parts undrawn, and the checks blind
    // to them.
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    // For measuring what the check costs a walk: the environment's
    // ORVANTA_DRAW_CHECK=off leaves the engine's probe unset, so the walk
    // runs without the check (and fails on the open entries it binds).
    if (const char *check = std::getenv("ORVANTA_DRAW_CHECK"); check && std::string(check) == "off")
        KUIElement::s_drawProbe = nullptr;
}

std::string CoverageFolder() {
    return std::string(ORVANTA_STAGED_DATA) + "/e2e/coverage";
}

std::string CoverageFile(const std::string &walk) {
    std::string file = walk;
    for (char &c : file)
        if (c == '/') c = '_';
    return CoverageFolder() + "/" + file + ".txt";
}

void SmokeWalk::WriteCoverage(const std::string &walk) {
    // Written whole under a passing name, then renamed: walks run side by
    // side, and the same walk may run twice at once.
    const auto write = [](const std::string &path, const std::vector<std::string> &lines) {
        std::string text;
        for (const std::string &line : lines)
            text += line + "\n";
        const std::string passing = path + "." + std::to_string(getpid());
        if (testsupport::writeFile(passing, text)) std::rename(passing.c_str(), path.c_str());
    };
    mkdir((std::string(ORVANTA_STAGED_DATA) + "/e2e").c_str(), 0755);
    mkdir(CoverageFolder().c_str(), 0755);
    write(CoverageFolder() + "/wanted.list", drawcheck::CoverageWanted());
    write(CoverageFile(walk), drawcheck::CoverageReached(*draws));
}

void SmokeWalk::CheckFullScreen() {
    const ScreenPlacement &placed = Orvanta2::placement;
    draws->SetScreen(float(LogicalWidth()) * placed.scale, float(ScreenGeometry::kLogicalHeight) * placed.scale,
                     placed.offsetX, placed.offsetY);
}

void SmokeWalk::TearDown() {
    const std::string tooLarge = scales->Report();
    EXPECT_TRUE(tooLarge.empty()) << "pictures drawn larger than " << picturescale::kMaxScale
                                  << "x their size:\n"
                                  << tooLarge;
    scales.reset();
    draws->Settle();
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string drawFaults = draws->Report(std::string(test->test_suite_name()) + "." + test->name());
    EXPECT_TRUE(drawFaults.empty()) << "the draw check found:\n" << drawFaults;
    WriteCoverage(std::string(test->test_suite_name()) + "." + test->name());
    draws.reset();
    const std::string genericFaults = generic.Report();
    EXPECT_TRUE(genericFaults.empty()) << "screens drawn through the reference pipeline once at rest:\n"
                                       << genericFaults;
    NameRegistry::SetRecording(false);
    NameRegistry::ClearFailedLookups();
    apptest::StagedRunTest::TearDown();
    HighScoreTable::Shutdown();
}

void SmokeWalk::Start() {
    Prepare();
    NoteTop();
}

::testing::AssertionResult SmokeWalk::StartAsNewPlayer(const std::string &name, int32_t maxFrames) {
    Start();
    if (!StepUntilTop("ViewNewProfile", maxFrames))
        return ::testing::AssertionFailure() << "the start-up stopped at " << Top();
    Step(15);
    Type(name);
    if (auto clicked = ClickNamed("BTN_CONFIRM"); !clicked) return clicked;
    if (!StepUntilTop("ViewMain", 30)) return ::testing::AssertionFailure() << "naming ended at " << Top();
    return ::testing::AssertionSuccess();
}

void SmokeWalk::DressForTheWedding() {
    g_player->AddItemCopy("ITEM_SMALL_RING", true, RGB4());
    g_player->SetShirt(Item("FSHIRT_WEDDING", RGB4()));
    g_player->SetPants(Item("FPANTS_WEDDING", RGB4()));
    g_player->SetShoes(Item("FSHOES_WEDDING", RGB4()));
}

::testing::AssertionResult SmokeWalk::StartOnTheMap(const std::string &name, const std::function<void()> &beforeMap) {
    constexpr int32_t kStartFrames = 2000;
    constexpr int32_t kEveryBuilding = 1000;
    constexpr int32_t kMapFrames = 120;
    if (auto named = StartAsNewPlayer(name, kStartFrames); !named) return named;
    if (!g_player) return ::testing::AssertionFailure() << "no player";
    GiveCreatorLook(*g_player);
    if (g_tutorial) g_tutorial->enabled = false;
    if (g_buildingManager) g_buildingManager->unlockBuildingsUpTo(kEveryBuilding);
    if (beforeMap) beforeMap();
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    if (!StepUntil([] { return g_viewMap && TopView() == g_viewMap; }, kMapFrames))
        return ::testing::AssertionFailure() << "the map did not open; " << Top();
    return ::testing::AssertionSuccess();
}

bool SmokeWalk::Step(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        stagedrun::PlayMoviesAndSound();
        const size_t presented = FramesPresented();
        const bool running = RunFrames(1) == 1 && !window->isQuitRequested();
        const auto &kept = testsupport::headless().frames;
        if (lookAtFrames && FramesPresented() != presented && !kept.empty())
            draws->FramePresented(kept.back().pixels.data(), kept.back().width, kept.back().height);
        scales->Attribute(ScreenName());
        draws->Attribute(ScreenName());
        draws->FramePassed();
        generic.FramePassed(window->device, ScreenName());
        ++framesRun;
        NoteTop();
        if (!running) return false;
    }
    return true;
}

bool SmokeWalk::StepUntil(const std::function<bool()> &condition, int32_t maxFrames) {
    for (int32_t i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (!Step()) return condition();
    }
    return condition();
}

bool SmokeWalk::StepUntilTop(const std::string &viewClass, int32_t maxFrames) {
    return StepUntil([&] { return Top() == viewClass; }, maxFrames);
}

View *SmokeWalk::TopView() {
    return View::GetTopView();
}

std::string SmokeWalk::Top() {
    return stagedrun::TopName();
}

std::string SmokeWalk::ScreenName() {
    std::string name = Top();
    if (auto *screen = dynamic_cast<ViewBuilding *>(TopView())) {
        name += " " + screen->buildingId;
        if (screen->currentPanel) name += " " + PanelClass(screen->currentPanel);
    }
    return name;
}

void SmokeWalk::NoteTop() {
    const std::string top = Top();
    if (!top.empty()) seen.screens.insert(top);
    if (TopView() && TopView() == g_viewMap) visitScreen = nullptr;
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    if (!screen) return;
    if (screen != visitScreen) {
        visitScreen = screen;
        seen.currentVisit = screen->buildingId + " #" + std::to_string(++seen.visits);
    }
    if (screen->currentPanel) seen.panels.insert(PanelClass(screen->currentPanel));
    if (TabController *row = screen->tabRow) {
        if (row->tabBar)
            for (const GuiTab *tab : row->tabBar->tabs)
                if (tab) seen.tabsOffered[seen.currentVisit].insert(std::to_string(tab->tabId));
        if (row->selectedTab >= 0) seen.tabsSelected[seen.currentVisit].insert(std::to_string(row->selectedTab));
    }
}

KUIElement *SmokeWalk::Find(const std::string &name, View *view) {
    if (!view) view = TopView();
    if (!view) return nullptr;
    if (auto found = view->namedElements.find(name); found != view->namedElements.end() && found->second)
        return found->second;
    if (GuiTutorialPopup *tip = view->GetTutorialPopup()) {
        if (name == "TUTORIAL_FIRST") return tip->firstButton;
        if (name == "TUTORIAL_SECOND") return tip->secondButton;
    }
    return nullptr;
}

::testing::AssertionResult SmokeWalk::ClickNamed(const std::string &name, View *view) {
    KUIElement *element = Find(name, view);
    if (!element) return ::testing::AssertionFailure() << "no element " << name << " on " << Top();
    return Click(element) << " (" << name << ")";
}

::testing::AssertionResult SmokeWalk::Click(KUIElement *element) {
    if (!element) return ::testing::AssertionFailure() << "no element";
    return ClickAt(element, element->getWidth() / 2.0f, element->getHeight() / 2.0f);
}

::testing::AssertionResult SmokeWalk::ClickAt(KUIElement *element, float localX, float localY) {
    if (!element) return ::testing::AssertionFailure() << "no element";
    StepUntil([element] { return !Moving(element); }, kSettleFrames);
    if (!smokedays::ShownInTree(element))
        return ::testing::AssertionFailure() << "element " << (element->getName() ? element->getName() : "?")
                                             << " is hidden";
    KUIElement::updateAll();
    float windowX = 0, windowY = 0;
    element->localToWindow(localX, localY, &windowX, &windowY);
    ClickWindow(static_cast<int32_t>(windowX), static_cast<int32_t>(windowY));
    return ::testing::AssertionSuccess();
}

void SmokeWalk::MoveTo(int32_t x, int32_t y) {
    setMouse(x, y);
    Post(WM_MOUSEMOVE, 0, kPackPoint(x, y));
    Step();
}

bool SmokeWalk::WindowIsTheLogicalScreen() { return FullScreenAt(LogicalWidth(), 900); }

void SmokeWalk::ClickWindow(int32_t x, int32_t y) {
    ClickWindowIn(x, y, false);
}

void SmokeWalk::QuickClickWindow(int32_t x, int32_t y) {
    ClickWindowIn(x, y, true);
}

void SmokeWalk::ClickWindowIn(int32_t x, int32_t y, bool oneFrame) {
    setMouse(x, y);
    const int64_t point = kPackPoint(x, y);
    Post(WM_MOUSEMOVE, 0, point);
    Step();
    draws->BeforeClick();
    Post(WM_LBUTTONDOWN, MK_LBUTTON, point);
    if (!oneFrame) Step();
    Post(WM_LBUTTONUP, 0, point);
    Step();
}

void SmokeWalk::DragWindow(const std::vector<std::pair<int32_t, int32_t>> &points, bool oneFrame) {
    if (points.empty()) return;
    const auto [startX, startY] = points.front();
    setMouse(startX, startY);
    Post(WM_MOUSEMOVE, 0, kPackPoint(startX, startY));
    Step();
    draws->BeforeClick();
    holdLeftButton(true);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, kPackPoint(startX, startY));
    if (!oneFrame) Step();
    for (size_t i = 1; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        setMouse(x, y);
        Post(WM_MOUSEMOVE, MK_LBUTTON, kPackPoint(x, y));
        if (!oneFrame) Step();
    }
    const auto [endX, endY] = points.back();
    holdLeftButton(false);
    Post(WM_LBUTTONUP, 0, kPackPoint(endX, endY));
    Step();
}

void SmokeWalk::PressKey(uint32_t virtualKey) {
    Post(WM_KEYDOWN, virtualKey, 0);
    Post(WM_KEYUP, virtualKey, 0);
    Step();
}

void SmokeWalk::Type(const std::string &text) {
    for (unsigned char c : text) {
        Post(WM_CHAR, c, 0);
        Step();
    }
}

void SmokeWalk::Post(uint32_t message, uint64_t wParam, int64_t lParam) {
    KWindowSystem::get()->postMessage(window->getWindowHandle(), message, wParam, lParam);
}

bool SmokeWalk::AcceptPopup() {
    auto *popup = dynamic_cast<ViewPopup *>(TopView());
    if (!popup) return false;
    // Let it finish opening: a button answers once it is still.
    Step(10);
    for (const char *accept : {"BTN_OK", "BTN_YES", "BTN_EXIT"})
        if (KUIElement *button = Find(accept, popup); button && smokedays::ShownInTree(button)) {
            if (!Click(button)) return false;
            Step(5);
            return TopView() != popup;
        }
    return false;
}

int32_t SmokeWalk::AcceptPopups(int32_t limit) {
    int32_t accepted = 0;
    while (accepted < limit && AcceptPopup()) ++accepted;
    return accepted;
}

KUIElement *SmokeWalk::FindShown(const std::string &name, KUIElement *root) {
    if (!root) root = TopView();
    return smokedays::FindShown(root, name);
}

::testing::AssertionResult SmokeWalk::ClickShown(const std::string &name) {
    KUIElement *element = FindShown(name);
    if (!element) return ::testing::AssertionFailure() << "no shown element " << name << " on " << Describe();
    return Click(element) << " (" << name << ")";
}

::testing::AssertionResult SmokeWalk::ClickTab(int32_t tabId) {
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    if (!screen || !screen->tabRow || !screen->tabRow->tabBar)
        return ::testing::AssertionFailure() << "no tab row on " << Describe();
    for (GuiTab *tab : screen->tabRow->tabBar->tabs)
        if (tab && tab->tabId == tabId) return Click(tab) << " (tab " << tabId << ")";
    // At the player's workplace the row waits for the work-or-shop question,
    // whose two buttons stand for the work and main tabs.
    const char *answer = tabId == TabController::kTabWork   ? "BTN_CHOOSE_WORK"
                         : tabId == TabController::kTabMain ? "BTN_CHOOSE_SHOP"
                                                            : nullptr;
    if (answer && FindShown(answer)) return ClickShown(answer) << " (for tab " << tabId << ")";
    return ::testing::AssertionFailure() << "no tab " << tabId << " on " << Describe();
}

std::string SmokeWalk::Describe() {
    View *top = TopView();
    if (!top) return "no view";
    std::string text = top->GetClassName();
    if (top->IsTutorialPopupShown()) text += " tip " + top->GetTutorialPopupID();
    return text;
}

::testing::AssertionResult SmokeWalk::WaitForTip(const std::string &id, int32_t maxFrames) {
    if (!StepUntil([&] { return TopView() && TopView()->IsTutorialPopupShown() &&
                                TopView()->GetTutorialPopupID() == id; },
                   maxFrames))
        return ::testing::AssertionFailure() << "no tip " << id << " (" << Describe() << ")";
    Step(10);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeWalk::AnswerTip(const std::string &id, bool yes) {
    if (auto shown = WaitForTip(id); !shown) return shown;
    if (auto clicked = ClickNamed(yes ? "TUTORIAL_SECOND" : "TUTORIAL_FIRST"); !clicked) return clicked;
    Step(10);
    return ::testing::AssertionSuccess();
}

bool SmokeWalk::ArrowPoint(int32_t &x, int32_t &y) {
    View *top = TopView();
    if (!top || !top->tutorialArrow || !smokedays::ShownInTree(top->tutorialArrow)) return false;
    KUIElement *arrow = top->tutorialArrow;
    KUIElement::updateAll();
    float windowX = 0, windowY = 0;
    arrow->localToWindow(arrow->getWidth() / 2.0f, arrow->getHeight() / 2.0f, &windowX, &windowY);
    x = static_cast<int32_t>(windowX);
    y = static_cast<int32_t>(windowY);
    return true;
}

KUIElement *SmokeWalk::ArrowTarget() {
    int32_t x = 0, y = 0;
    View *top = TopView();
    if (!ArrowPoint(x, y)) return nullptr;
    // The arrow points along its turn (counter-clockwise, 0 to the right):
    // the first button of the top view met from its middle on, the last
    // drawn where several lie.
    const float turn = top->tutorialArrow->rotation * 3.14159265f / 180.0f;
    const float dx = std::cos(turn), dy = -std::sin(turn);
    // At each point, what a click there reaches: the active button holding
    // the element hit, when it is of the top view.
    auto buttonAt = [top](float windowX, float windowY) -> KUIElement * {
        float lx = 0, ly = 0;
        KUIElement::s_root->windowToLocal(windowX, windowY, &lx, &ly);
        KUIElement *hit = KUIElement::findElementAtLocalPoint(KUIElement::s_root, &lx, &ly);
        KUIElement *button = nullptr;
        bool inTop = false;
        for (KUIElement *up = hit; up; up = up->getParent()) {
            if (!button && up->hasClassTag("GuiButton") && up->enabled && static_cast<GuiButton *>(up)->IsActive())
                button = up;
            if (up == top) inTop = true;
        }
        return inTop ? button : nullptr;
    };
    KUIElement::updateAll();
    KUIElement *target = nullptr;
    constexpr float kReach = 300.0f, kStride = 6.0f;
    for (float along = 0; along <= kReach && !target; along += kStride)
        target = buttonAt(float(x) + dx * along, float(y) + dy * along);
    return target;
}

::testing::AssertionResult SmokeWalk::ClickArrow() {
    KUIElement *target = ArrowTarget();
    if (!target) return ::testing::AssertionFailure() << "the tutorial arrow points at nothing on " << Describe();
    // A building of the map takes the click on its picture, which is
    // smaller than its box.
    if (target->hasClassTag("GuiBuilding"))
        return ClickDoor(static_cast<GuiBuilding *>(target)) << " (where the tutorial arrow points)";
    return Click(target) << " (where the tutorial arrow points)";
}

KUIElement *SmokeWalk::FindByText(const std::string &text, KUIElement *root) {
    if (!root) root = TopView();
    if (!root || text.empty()) return nullptr;
    auto lower = [](std::string words) {
        for (char &c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return words;
    };
    const std::string wanted = lower(text);
    // In drawing order: the last one found lies on top.
    KUIElement *found = nullptr;
    std::function<void(KUIElement *)> visit = [&](KUIElement *element) {
        if (!element->visible || !(element->alpha > 0)) return;
        if (element->hasClassTag("KUIText")) {
            const char *shown = static_cast<KUIText *>(element)->getText();
            if (shown && lower(shown).find(wanted) != std::string::npos) found = element;
        }
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
            visit(child);
    };
    visit(root);
    for (KUIElement *up = found; up && up != root; up = up->getParent())
        if (up->hasClassTag("GuiButton")) return up;
    return found;
}

::testing::AssertionResult SmokeWalk::ClickText(const std::string &text, KUIElement *root) {
    KUIElement *element = FindByText(text, root);
    if (!element) return ::testing::AssertionFailure() << "nothing reads \"" << text << "\" on " << Describe();
    return Click(element) << " (\"" << text << "\")";
}

::testing::AssertionResult SmokeWalk::WaitForScreen(const std::string &viewClass, int32_t maxFrames) {
    if (StepUntilTop(viewClass, maxFrames)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited for " << viewClass << ", " << Describe() << " on top";
}

GuiBuilding *SmokeWalk::MapBuilding(const std::string &id) {
    return g_viewMap ? g_viewMap->GetBuilding(id) : nullptr;
}

::testing::AssertionResult SmokeWalk::ClickDoor(GuiBuilding *building) {
    KUIElement *picture = building->GetElement("BUILDING");
    if (!picture) return ::testing::AssertionFailure() << "a map building without a picture";
    // The door: the middle of the picture's foot.
    return ClickAt(building, picture->getWidth() / 2, picture->getHeight() - 6);
}

::testing::AssertionResult SmokeWalk::Visit(const std::string &id, int32_t maxFrames) {
    GuiBuilding *building = MapBuilding(id);
    if (!building) return ::testing::AssertionFailure() << "no map building " << id;
    if (auto clicked = ClickDoor(building); !clicked) return clicked;
    if (!StepUntil([] { return TopView() && TopView()->hasClassTag("ViewBuilding"); }, maxFrames))
        return ::testing::AssertionFailure() << "the walk to " << id << " ended at " << Describe();
    return ::testing::AssertionSuccess();
}

KUIElement *SmokeWalk::OpenTheWheel() {
    if (auto visited = Visit("bldg_selfhelp"); !visited) {
        ADD_FAILURE() << visited.message();
        return nullptr;
    }
    KUIElement *wheel = nullptr;
    StepUntil(
        [&wheel] {
            wheel = FindShown("challenge_progress_pie");
            return wheel && FindShown("BTN_ACCEPT_CHALLENGE");
        },
        kScreenFrames * 4);
    if (!wheel || !FindShown("BTN_ACCEPT_CHALLENGE")) {
        ADD_FAILURE() << "no wheel with its accept button: " << Describe();
        return nullptr;
    }
    return wheel;
}

smokedays::DaysReport SmokeWalk::SleepToTheEnd(int32_t frameBudget) {
    smokedays::Input input;
    input.click = [this](int32_t x, int32_t y) { ClickWindow(x, y); };
    input.key = [this](uint32_t virtualKey) { PressKey(virtualKey); };
    return smokedays::SleepToTheEnd([this] { return Step(); }, input, StateFolder(), frameBudget);
}

void SmokeWalk::StartAgain(const std::function<void()> &between) {
    EndRun();
    // The fresh process forgot the walk's seed: without it the second start
    // would be seeded from the wall clock, and play out differently by the
    // second.
    TessalyExtensions::SeedRandom(kWalkSeed);
    Orvanta2::fixedSeed = kWalkSeed;
    if (between) between();
    g_widescreen = GetParam();
    ProfileManager::Init(StateFolder() + "/v43_");
    HighScoreTable::Init(StateFolder());
    BeginRun();
    window->setEventCallback(View::HandleWindowEvent);
    Start();
}

std::vector<std::string> SmokeWalk::Failed() {
    return NameRegistry::FailedLookups();
}

std::vector<std::string> SmokeWalk::FileFaults() {
    std::vector<std::string> faults = LogLinesWith({"unreadable", "cannot read", "cannot open", "cannot load",
                                                    "unable to load", "not found", "error reading"});
    // The run goes on logging.
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    return faults;
}

} // namespace smoke

::testing::AssertionResult smoke::SmokeWalk::OpenFriendsAndLeave(int32_t maxFrames) {
    if (!g_player || !g_viewMap || TopView() != g_viewMap)
        return ::testing::AssertionFailure() << "not on the map: " << Describe();
    if (g_player->CountPhoneableFriends() == 0) {
        NPC *person = g_player->FindNPCByName("Ada Brook");
        if (!person) return ::testing::AssertionFailure() << "no person to befriend";
        person->AdjustRelationship(person->GetParameter("canPhone"));
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
        Step(2);
    }
    if (auto clicked = ClickShown("BTN_FRIENDS"); !clicked) return clicked;
    if (!StepUntilTop("ViewFriends", maxFrames))
        return ::testing::AssertionFailure() << "the friends button opened " << Describe();
    // At rest, the first friend chosen and asked out: the chosen one's name
    // and the activities offered, each drawn (a walk draws one frame in ten).
    StepUntil([] { return !TopView()->isAnimating(); }, maxFrames);
    std::function<GuiButton *(KUIElement *)> firstButton = [&](KUIElement *at) -> GuiButton * {
        for (KUIElement *child = at->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->visible) continue;
            if (child->hasClassTag("GuiButton")) return static_cast<GuiButton *>(child);
            if (GuiButton *found = firstButton(child)) return found;
        }
        return nullptr;
    };
    KUIElement *grid = FindShown("GRID_FRIENDS");
    GuiButton *row = grid ? firstButton(grid) : nullptr;
    if (!row) return ::testing::AssertionFailure() << "no friend listed";
    if (auto clicked = Click(row); !clicked) return clicked;
    Step(10);
    if (auto clicked = ClickShown("BTN_INVITE"); !clicked) return clicked;
    Step(10);
    if (auto clicked = ClickNamed("BTN_CONTINUE"); !clicked) return clicked;
    if (!StepUntil([] { return TopView() == g_viewMap; }, maxFrames))
        return ::testing::AssertionFailure() << "the friends screen led to " << Describe();
    return ::testing::AssertionSuccess();
}
