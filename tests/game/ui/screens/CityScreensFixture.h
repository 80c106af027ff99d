// The city tests' fixture in the game suite, where the screens are linked
// in: the simulation's calls go to the screens' own listener, the tips show
// in a screen at the bottom of the view stack, and the one reset takes the
// screens down with the simulation.
#pragma once

#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/support/FreshProcess.h"

namespace screentest {

// The screen under every city test of the game suite: the tips the rules
// trigger show in it as ids only, so no tip waits for another's answer.
class TipView : public View {
public:
    TipView() : View("TipView") {}
    void ShowTutorialPopup(const std::string &id, const std::string &, int32_t, int32_t, int32_t, int32_t,
                           int32_t) override {
        shownTips.push_back(id);
    }
    std::vector<std::string> shownTips;
};

// A character or city fixture of the simulation's tests, with the screens.
template <class Base> class WithScreens : public Base {
protected:
    void Reset() override { gametest::ResetToFreshProcess(); }
    // Built on the empty stack, it pushes itself.
    void AttachScreens() override { tipView = new TipView(); }

    TipView *tipView = nullptr;
};

using CityScreensFixture = WithScreens<citytest::CityFixture>;

} // namespace screentest
