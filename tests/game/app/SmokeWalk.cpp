#include "tests/game/app/SmokeWalk.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <typeinfo>
#include <sstream>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KInputDevice.h"
#include "engine/platform/KMatrix4x4.h"
#include "engine/platform/KVideo.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/app/Orvanta2.h"
#include "game/app/View.h"
#include "game/app/ViewPopup.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiTabBar.h"
#include "game/interfaces/Interface.h"
#include "game/views/TabController.h"
#include "game/views/ViewBuilding.h"
#include "game/hud/GuiTutorialPopup.h"
#include "tests/game/app/StagedRun.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace smoke {

namespace {

constexpr uint32_t kWalkSeed = 20260113;

// Whether the element and every parent are shown.
bool Shown(const KUIElement *element) {
    for (const KUIElement *at = element; at; at = at->getParent())
        if (!at->visible) return false;
    return true;
}

// The class of a panel, as its type names it.
std::string ClassOf(const Interface *panel) {
    const char *mangled = typeid(*panel).name();
    int status = 0;
    char *plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

} // namespace

void SmokeWalk::SetUp() {
    apptest::RunFixture::SetUp();
    KVideo::setThreadEnabled(false);
    KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
    KMiscTools::resetLog();
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    g_widescreen = GetParam();
    Orvanta2::firstRun = true;
    Orvanta2::SetPresentEvery(10);
    // The program's own window takes its events this way.
    window->setEventCallback(View::HandleWindowEvent);
    TessalyExtensions::SeedRandom(kWalkSeed);
    NameRegistry::ClearFailedLookups();
    NameRegistry::SetRecording(true);
}

void SmokeWalk::TearDown() {
    NameRegistry::SetRecording(false);
    NameRegistry::ClearFailedLookups();
    apptest::RunFixture::TearDown();
    KMiscTools::resetLog();
    KVideo::setThreadEnabled(true);
}

void SmokeWalk::Start() {
    Prepare();
    NoteTop();
}

bool SmokeWalk::Step(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        stagedrun::PlayMoviesAndSound();
        const bool running = RunFrames(1) == 1 && !window->isQuitRequested();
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

void SmokeWalk::NoteTop() {
    const std::string top = Top();
    if (!top.empty()) seen.screens.insert(top);
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    if (!screen) return;
    if (screen->currentPanel) seen.panels.insert(ClassOf(screen->currentPanel));
    if (TabController *row = screen->tabRow) {
        if (row->tabBar)
            for (const GuiTab *tab : row->tabBar->tabs)
                if (tab) seen.tabsOffered[screen->buildingId].insert(std::to_string(tab->tabId));
        if (row->selectedTab >= 0) seen.tabsSelected[screen->buildingId].insert(std::to_string(row->selectedTab));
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
    if (!Shown(element))
        return ::testing::AssertionFailure() << "element " << (element->getName() ? element->getName() : "?")
                                             << " is hidden";
    KUIElement::updateAll();
    float windowX = 0, windowY = 0;
    element->localToWindow(localX, localY, &windowX, &windowY);
    ClickWindow(static_cast<int32_t>(windowX), static_cast<int32_t>(windowY));
    return ::testing::AssertionSuccess();
}

void SmokeWalk::ClickWindow(int32_t x, int32_t y) {
    setMouse(x, y);
    const int64_t point = kPackPoint(x, y);
    Post(WM_MOUSEMOVE, 0, point);
    Step();
    Post(WM_LBUTTONDOWN, MK_LBUTTON, point);
    Step();
    Post(WM_LBUTTONUP, 0, point);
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
        if (KUIElement *button = Find(accept, popup); button && Shown(button)) {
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

std::vector<std::string> SmokeWalk::Failed() {
    return NameRegistry::FailedLookups();
}

std::vector<std::string> SmokeWalk::FileFaults() {
    KMiscTools::endLog();
    std::istringstream log(testsupport::readFile(dir.file("log.txt")));
    std::vector<std::string> faults;
    for (std::string line; std::getline(log, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char *mark : {"unreadable", "cannot read", "cannot open", "cannot load", "unable to load",
                                 "not found", "error reading"})
            if (lower.find(mark) != std::string::npos) {
                faults.push_back(line);
                break;
            }
    }
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    return faults;
}

} // namespace smoke
