// The test build of the program (Orvanta2_checked): the shipped program's
// main and libraries, with the draw check (DrawCheck.h) and the picture-scale
// recorder (PictureScale.h) over every frame of the run, as the headless
// walks have them. The real-display walk plays it on a real X server; at the
// end of the run it writes on standard error, each line beginning with
// "draw check", how many frames it checked and every finding that the open
// lists do not name. The environment variable ORVANTA_DRAW_WALK names the
// walk (its full test name), so that the open entries bound to that walk
// and no longer met are reported too. Never installed or shipped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/platform/os/KProcessStop.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/PictureScale.h"

Orvanta2 *NewCheckedGame();

namespace {

drawcheck::Checker *g_draws = nullptr;

// The window's events as the game takes them; a press of the left button is
// noted first, so that the check judges what the click changed.
bool CheckedWindowEvent(KWindowEvent *event) {
    if (event && event->type == KWindowEvent::kButtonDown && event->button == 1 && g_draws) g_draws->BeforeClick();
    return View::HandleWindowEvent(event);
}

std::string ClassOf(const KUIElement *element) {
    const char *mangled = typeid(*element).name();
    int status = 0;
    char *plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// The screen on top, named as the headless walks name it: the view, and for
// a building its id and the panel shown.
std::string ScreenName() {
    View *top = View::GetTopView();
    if (!top) return "";
    std::string name = top->GetClassName();
    if (auto *building = dynamic_cast<ViewBuilding *>(top)) {
        name += " " + building->buildingId;
        if (building->currentPanel) name += " " + ClassOf(building->currentPanel);
    }
    return name;
}

// Every line of the text, each beginning with the prefix.
void WriteLines(const std::string &prefix, const std::string &text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) std::fprintf(stderr, "%s%s\n", prefix.c_str(), line.c_str());
}

class CheckedOrvanta2 final : public Orvanta2 {
public:
    void run() override {
        KProcessStop::runBegins();
        PrepareRun();
        int64_t frames = 0;
        {
            picturescale::Recorder scales;
            drawcheck::Checker draws;
            g_draws = &draws;
            draws.SetScope([] { return static_cast<KUIElement *>(View::GetTopView()); });
            for (bool running = true; running; ++frames) {
                // Set again each frame: a window made anew takes the game's
                // own callback.
                if (gameWindow) gameWindow->setEventCallback(CheckedWindowEvent);
                const float lw = float(LogicalWidth()), lh = float(kLogicalHeight);
                if (fullscreenFlag)
                    draws.SetScreen(lw * placement.scale, lh * placement.scale, placement.offsetX, placement.offsetY);
                else
                    draws.SetScreen(lw, lh);
                running = RunFrame();
                const std::string screen = ScreenName();
                scales.Attribute(screen);
                draws.Attribute(screen);
                draws.FramePassed();
            }
            draws.Settle();
            const char *walk = std::getenv("ORVANTA_DRAW_WALK");
            std::fprintf(stderr, "draw check: %lld frames checked\n", static_cast<long long>(frames));
            WriteLines("draw check found: ", draws.Report(walk ? walk : ""));
            WriteLines("draw check found a picture too large: ", scales.Report());
            std::fflush(stderr);
            g_draws = nullptr;
            if (gameWindow) gameWindow->setEventCallback(View::HandleWindowEvent);
        }
        FinishRun();
    }
};

} // namespace

Orvanta2 *NewCheckedGame() {
    return new CheckedOrvanta2();
}
