// A screen stack for the effect tests: the test picks the top view, the game
// layer, whether a tutorial tip is up and whether the player is out of the
// city; it raises no tip and closes
// nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/ScreenStack.h"

namespace hudtest {

class PickedTopStack : public ScreenStack {
public:
    KUIElement *layer = nullptr;
    KUIElement *top = nullptr;
    bool tipShown = false;
    bool outOfPlay = false;
    // The top view's key when not 0 (a screen made where a freed one was
    // keeps the address but not the key); else the base's.
    uint64_t topKey = 0;
    // The keys of the views under the top one, covered by it.
    std::vector<uint64_t> coveredKeys;
    KUIElement *OnGetGameLayer() override { return layer; }
    KUIElement *OnGetTopView() override { return top; }
    uint64_t OnGetTopViewKey() override { return topKey ? topKey : ScreenStack::OnGetTopViewKey(); }
    bool OnTriggerTutorial(const std::string &) override { return false; }
    bool OnIsTutorialPopupShown() override { return tipShown; }
    bool OnIsOutOfPlay() override { return outOfPlay; }
    bool OnIsViewCovered(uint64_t viewKey) override {
        return std::find(coveredKeys.begin(), coveredKeys.end(), viewKey) != coveredKeys.end();
    }
    void OnShowTutorialArrow(const std::string &, int32_t, int32_t) override {}
    void OnHideTutorialArrow() override {}
    void OnCloseTopView() override {}
};

// One installed for its lifetime: the stack that was installed before comes
// back when it goes, also when a test stops at a failed assertion.
class InstalledPickedTop : public PickedTopStack {
public:
    InstalledPickedTop() : before(ScreenStack::Installed()) { ScreenStack::Install(this); }
    ~InstalledPickedTop() override { ScreenStack::Install(before); }
    InstalledPickedTop(const InstalledPickedTop &) = delete;
    InstalledPickedTop &operator=(const InstalledPickedTop &) = delete;

private:
    ScreenStack *before;
};

} // namespace hudtest
