// Game frames on the shipped content, headless: the real program object is
// driven as the smoke walk drives it (a new player, the avatar, the
// tutorial's first challenge accepted, every building opened) to every kind
// of screen: a popup over the map (the tutorial's tip), the city map, a
// building with its panel (the mall), city hall's job board, the night and
// the morning after it, and a milestone screen (the wedding). On each, every
// frame is updated, drawn and presented through the real loop and timed;
// pixman's composite of the device benchmark's S5 frame (a background, 40
// sprites, 400 glyphs and a dim on 1200 x 900) is timed in the same run as
// the yardstick, drawn at the size of the game's frame (its scenes scaled
// to it). Both layouts run, 1200 x 900 and the wide 1600 x 900, each at the
// logical size and full screen on a 2560 x 1440 desktop (the picture scaled
// to 1920 x 1440 or 2560 x 1440; the walk itself runs at the logical size).
// Each screen is timed twice, with the device's frame repeats off (every
// frame drawn) and on (a frame equal to the one before is not drawn again).
// Rounds of game frames, both ways, and of pixman's frame take turns; each
// figure is the median over the rounds of the rounds' median frames, and
// the ratio is the game's figure over pixman's, so that a busy moment of the
// machine counts against neither. The walk's checks of what is drawn run on
// every untimed frame and rest while frames are timed (the game has none).
// Goal on one core: every frame with repeats off at most 0.7x pixman's S5.
// Each screen also reports the most draws of one frame (repeats off) that
// the device's reference pipeline drew instead of its fast paths.
// `make bench` runs this pinned to one core; the lines at the end read
//   frame <screen> <width>x<height>: <ms> ms, <ratio>x pixman S5, <n> generic draws a frame
//   frame <screen> <width>x<height>: <ms> ms, <ratio>x pixman S5 (repeats on)
// and the process's peak resident memory once the walks to the open map
// were made, before any frame was timed:
//   walk peak resident memory: <MB> MB (<kB> kB)
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuildingCityhall.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "tests/game/app/SmokeVisits.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UITestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds of frames per screen; each round's median counts, their median is
// the figure.
constexpr int32_t kRounds = 5;
constexpr int32_t kFramesPerRound = 60;
// The same for the night, which ends by itself.
constexpr int32_t kBriefRounds = 3;
constexpr int32_t kBriefFrames = 20;
// Frames run untimed after the frame repeats are switched.
constexpr int32_t kSwitchFrames = 4;
// Frames run untimed first on each screen: panels slide in and settle.
constexpr int32_t kSettleFrames = 90;
constexpr int32_t kStartFrames = 2000;
constexpr int32_t kWalkFrames = 600;
constexpr int32_t kAnnounceFrames = 3000;
constexpr int32_t kEveryBuilding = 1000;
constexpr int32_t kLogicalHeight = 900;

struct Figure {
    std::string screen;
    int32_t width = 0, height = 0;
    bool repeats = false;  // the device's frame repeats were on
    double ms = 0.0;       // the median over the rounds of the median game frame
    double pixmanMs = 0.0; // the same of pixman's S5 frame
    uint64_t repeated = 0; // frames the device did not draw again
    uint64_t generic = 0;  // the most generic-pipeline draws of one frame
    int32_t frames = 0;    // timed, each way
    double ratio() const { return ms / pixmanMs; }
};
std::vector<Figure> g_figures;
// The peak resident memory (kB) read after each layout's walk to the map.
long g_walkPeakKb = 0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time of `frames` calls of draw, in milliseconds; `before`
// runs untimed ahead of each.
template <class Draw, class Before> double MedianFrame(int32_t frames, Draw &&draw, Before &&before) {
    std::vector<double> each;
    for (int32_t i = 0; i < frames; ++i) {
        before();
        const auto start = Clock::now();
        draw();
        each.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(each);
}

// pixman's S5 frame of the device benchmark on a target of the game
// frame's size, every rectangle of the scene scaled with it (a glyph keeps
// its size: its place moves), made once for each size.
struct PixmanS5 {
    PixmanS5(int32_t width, int32_t height) : frame(scaled(width, height)), renderer(frame) {}

    // Cleared untimed, composited timed.
    double medianFrame(int32_t frames) {
        return MedianFrame(frames, [this] { renderer.draw(frame); }, [this] { renderer.clear(); });
    }

private:
    benchscene::Scene scaled(int32_t width, int32_t height) const {
        const std::vector<benchscene::Scene> scenes = benchscene::makeScenes(inputs);
        benchscene::Scene s5 =
            *std::find_if(scenes.begin(), scenes.end(), [](const benchscene::Scene &s) { return s.name == "S5"; });
        const double sx = double(width) / s5.width, sy = double(height) / s5.height;
        auto x = [sx](int v) { return int(std::lround(v * sx)); };
        auto y = [sy](int v) { return int(std::lround(v * sy)); };
        for (benchscene::Op &op : s5.ops) {
            if (op.kind == benchscene::Op::Glyphs) {
                for (benchscene::Op::Glyph &g : op.glyphs) {
                    g.dx = x(g.dx);
                    g.dy = y(g.dy);
                }
                continue;
            }
            const int right = x(op.dx + op.dw), bottom = y(op.dy + op.dh);
            op.dx = x(op.dx);
            op.dy = y(op.dy);
            op.dw = right - op.dx;
            op.dh = bottom - op.dy;
        }
        s5.width = width;
        s5.height = height;
        return s5;
    }

    benchscene::Inputs inputs;
    benchscene::Scene frame;
    benchscene::PixmanRenderer renderer;
};

// With FRAME_BENCH_PERF_CONTROL naming perf's control fifo (perf record
// --control fifo:<path> -D -1), the profile takes the timed game frames only.
void ProfilerSwitch(const char *command) {
    const char *path = getenv("FRAME_BENCH_PERF_CONTROL");
    if (!path) return;
    if (FILE *control = std::fopen(path, "w")) {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
}

// The process's peak resident memory so far in kB (VmHWM), 0 when unknown.
long PeakResidentKb() {
    long peak = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
        std::fclose(status);
    }
    return peak;
}

// The walk's checks of what is drawn, of picture scales and of the
// presented frame look at every element a frame draws and every pixel it
// shows; the game does none of it. They stay on for the walks and the
// settling frames, and rest while frames are timed.
class ChecksPaused {
public:
    explicit ChecksPaused(bool &framesLookedAt)
        : lookAtFrames(framesLookedAt), drawn(KUIElement::s_drawProbe), scaled(KUIImage::s_drawScaleProbe) {
        KUIElement::s_drawProbe = nullptr;
        KUIImage::s_drawScaleProbe = nullptr;
        lookAtFrames = false;
    }
    ~ChecksPaused() {
        KUIElement::s_drawProbe = drawn;
        KUIImage::s_drawScaleProbe = scaled;
        lookAtFrames = true;
    }
    ChecksPaused(const ChecksPaused &) = delete;
    ChecksPaused &operator=(const ChecksPaused &) = delete;

private:
    bool &lookAtFrames;
    KUIElement::DrawProbe drawn;
    KUIImage::DrawScaleProbe scaled;
};

PixmanS5 &Pixman(int32_t width, int32_t height) {
    static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<PixmanS5>> made;
    std::unique_ptr<PixmanS5> &pixman = made[{width, height}];
    if (!pixman) pixman = std::make_unique<PixmanS5>(width, height);
    return *pixman;
}

// The desktop whose full screen the large figures are taken on.
constexpr int32_t kLargeWidth = 2560, kLargeHeight = 1440;

class FrameBench : public smoke::SmokeVisits {
protected:
    // The game's own window: the logical screen, windowed, in place of the
    // fixture's small one (the toolkit is made again on it).
    void SetUp() override {
        smoke::SmokeVisits::SetUp();
        KUIElement::resetToolkit();
        window = std::make_unique<testsupport::UITestWindow>();
        ASSERT_TRUE(window->openGameWindow(LogicalWidth(), kLogicalHeight, 32, true, "frames"));
        KUIElement::s_window = window.get();
        KUIElement::initialize();
        window->setEventCallback(View::HandleWindowEvent);
        game->window = window.get();
        Orvanta2::gameWindow = window.get();
    }

    // From the first start to the map with every building open and nothing
    // waiting on top.
    // `overMap` runs while the tutorial's tip stands over the map.
    ::testing::AssertionResult ToTheOpenMap(const std::function<void()> &overMap) {
        if (auto named = StartAsNewPlayer("Ann", kStartFrames); !named) return named;
        Step(15);
        if (auto clicked = ClickNamed("BTN_PLAY"); !clicked) return clicked;
        if (!StepUntilTop("ViewAvatar", 60)) return ::testing::AssertionFailure() << "no avatar creator";
        if (auto answered = AnswerTip("AVATAR_CREATOR"); !answered) return answered;
        if (auto clicked = ClickNamed("BTN_DONE"); !clicked) return clicked;
        if (auto answered = AnswerTip("AVATAR_CREATOR_2", true); !answered) return answered;
        if (!StepUntil([] { return g_viewMap && View::GetTopView() == g_viewMap; }, 120))
            return ::testing::AssertionFailure() << "the avatar creator led to " << Top();
        // The tutorial's first steps, as a new player takes them: the
        // self-help centre's first challenge accepted, the rest declined.
        if (auto shown = WaitForTip("WELCOME_1"); !shown) return shown;
        if (auto visited = Visit("bldg_selfhelp", kWalkFrames); !visited) return visited;
        if (auto shown = WaitForTip("WELCOME_2"); !shown) return shown;
        if (auto clicked = ClickShown("BTN_7_1"); !clicked) return clicked;
        if (auto shown = WaitForTip("WELCOME_3"); !shown) return shown;
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        if (!StepUntil([] { return TopView() == g_viewMap; }, 300))
            return ::testing::AssertionFailure() << "accepting the challenge left " << Describe();
        if (auto shown = WaitForTip("WELCOME_5"); !shown) return shown;
        overMap();
        if (auto shown = WaitForTip("WELCOME_5"); !shown) return shown;
        g_buildingManager->unlockBuildingsUpTo(kEveryBuilding);
        if (auto declined = AnswerTip("WELCOME_5", false); !declined) return declined;
        if (!StepUntil([] { return TopView() == g_viewMap && !g_viewMap->unlockPending; }, kAnnounceFrames))
            return ::testing::AssertionFailure() << "the announcements did not end (" << Describe() << ")";
        return BackToMap(report);
    }

    // The screen on top settles, then its frames are timed in rounds, each
    // followed by a round of pixman's S5 frame at the same size, so that
    // both see the same state of the machine: at the logical size, then
    // full screen on the large desktop.
    // The night ends by itself after ViewSleep::kNightFrames: it is timed
    // in fewer, shorter rounds (`brief`).
    void Measure(const std::string &screen, bool brief = false) {
        // FRAME_BENCH_SCREENS, when set, names the screens to time (for a
        // profile of one screen); the others are passed through untimed.
        if (const char *only = getenv("FRAME_BENCH_SCREENS");
            only && std::string(only).find(screen) == std::string::npos)
            return;
        Orvanta2::SetPresentEvery(1);
        Step(brief ? kSwitchFrames : kSettleFrames);
        MeasureAtThisSize(screen, brief);
        if (!getenv("FRAME_BENCH_LOGICAL_ONLY")) {
            ASSERT_TRUE(window->toggleFullScreen(true, LogicalWidth(), kLogicalHeight)) << screen;
            Step(kSwitchFrames);
            MeasureAtThisSize(screen, brief);
            ASSERT_TRUE(window->toggleFullScreen(false, LogicalWidth(), kLogicalHeight)) << screen;
            Step(kSwitchFrames);
        }
        Orvanta2::SetPresentEvery(10);
    }

    void MeasureAtThisSize(const std::string &screen, bool brief) {
        const int32_t rounds = brief ? kBriefRounds : kRounds;
        const int32_t frames = brief ? kBriefFrames : kFramesPerRound;
        d3d9sw::Device *device = window->device;
        Figure off{screen, window->getActualWidth(), window->getActualHeight(), false};
        Figure on = off;
        on.repeats = true;
        PixmanS5 &pixman = Pixman(off.width, off.height);
        std::vector<double> offMs, onMs, pixmanMs;
        for (int32_t round = 0; round < rounds; ++round) {
            for (Figure *figure : {&off, &on}) {
                device->setRepeatFrames(figure->repeats);
                // The first frames after the switch show whether frames repeat.
                Step(kSwitchFrames);
                const uint64_t repeatedBefore = device->stats().repeatedFrames;
                ProfilerSwitch("enable");
                double gameMs = 0.0;
                {
                    ChecksPaused paused(lookAtFrames);
                    gameMs = MedianFrame(
                        frames, [this] { Step(); }, [] {});
                }
                ProfilerSwitch("disable");
                figure->repeated += device->stats().repeatedFrames - repeatedBefore;
                (figure->repeats ? onMs : offMs).push_back(gameMs);
                if (!figure->repeats) {
                    // Counted on untimed frames: every frame is drawn.
                    for (int32_t i = 0; i < kSwitchFrames; ++i) {
                        Step();
                        figure->generic = std::max(figure->generic, device->genericDrawsLastFrame());
                    }
                }
            }
            pixmanMs.push_back(pixman.medianFrame(frames));
        }
        device->setRepeatFrames(d3d9sw::SoftDeviceConfig::current().repeatFrames);
        off.frames = on.frames = rounds * frames;
        off.ms = Median(offMs);
        on.ms = Median(onMs);
        off.pixmanMs = on.pixmanMs = Median(pixmanMs);
        g_figures.push_back(off);
        g_figures.push_back(on);
    }

    smoke::VisitsReport report;
};

TEST_P(FrameBench, Screens) {
    // The large desktop, for the full-screen figures.
    KWindowSystemHeadless &desktop = testsupport::headless();
    desktop.desktopWidth = kLargeWidth;
    desktop.desktopHeight = kLargeHeight;
    desktop.modes.insert(desktop.modes.begin(), KDisplayMode{kLargeWidth, kLargeHeight, 32, 60});
    window->setAspectCorrection(true);

    ASSERT_TRUE(ToTheOpenMap([this] { Measure("popup"); }));
    g_walkPeakKb = std::max(g_walkPeakKb, PeakResidentKb());
    Measure("map");

    ASSERT_TRUE(GoInto("bldg_mall", report));
    auto *mall = dynamic_cast<ViewBuildingMall *>(TopView());
    ASSERT_TRUE(mall && mall->mallPanel) << Describe();
    ASSERT_TRUE(StepUntil([mall] { return mall->currentPanel == static_cast<Interface *>(mall->mallPanel); }, 120)) << Describe();
    Measure("mall");
    ASSERT_TRUE(LeaveToMap(report));

    ASSERT_TRUE(GoInto("bldg_cityhall", report));
    auto *hall = dynamic_cast<ViewBuildingCityhall *>(TopView());
    ASSERT_TRUE(hall && hall->interfaceCityhall) << Describe();
    AcceptPopups();
    InterfaceCityhall *board = hall->interfaceCityhall;
    ASSERT_TRUE(StepUntil([hall, board] { return hall->currentPanel == board; }, 120)) << Describe();
    Measure("cityhall-jobs");
    ASSERT_TRUE(LeaveToMap(report));

    // The night, its tally shown whole, and the morning after it, which
    // shows the race of an active challenge (one is made active where the
    // walk left none).
    ASSERT_NE(g_orvantaManager, nullptr);
    if (!g_orvantaManager->activeChallenge) {
        Challenge *race = g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_1");
        ASSERT_NE(race, nullptr);
        g_orvantaManager->setActiveChallenge(race);
        race->daysSinceStarted = 1;
    }
    ASSERT_TRUE(Visit(g_player->GetHome(), kWalkFrames)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_SLEEP")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewSleep", kScreenFrames)) << Describe();
    auto *night = static_cast<ViewSleep *>(TopView());
    // Lines that are nothing tonight are left out: every line it has.
    ASSERT_TRUE(StepUntil([night] { return night->linesShown == static_cast<int32_t>(night->lines.size()); },
                          ViewSleep::kLineFrames * (ViewSleep::kLineCount + 1)))
        << Describe();
    Measure("night", true);
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
    Measure("morning");
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kAnnounceFrames)) << Describe();
    AcceptPopups();

    // A milestone: the wedding. A friend made and dated, and the days the
    // marriage waits for counted, skip the weeks of play they take.
    NPC *ada = NPC::FindByID("npc_ada");
    ASSERT_NE(ada, nullptr);
    ada->AdjustRelationship(400);
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
    Step(2);
    DressForTheWedding();
    ASSERT_TRUE(ClickShown("BTN_FRIENDS")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_DATE")) << Describe();
    Step(2);
    g_player->daysSinceDating = 3;
    ASSERT_TRUE(ClickShown("BTN_MARRY")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewWedding", kScreenFrames)) << Describe();
    Measure("wedding");
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameBench, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) { return layout.param ? "Wide" : "Narrow"; });

bool PinnedToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
}

} // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    KMiscTools::initSystem();
    testsupport::installHeadlessWindowSystem();
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory([]() -> dsnd::Backend * { return new dsnd::ManualBackend(); });
    const int failed = RUN_ALL_TESTS();
    std::printf("\nGame frames through the real loop against pixman's S5 frame, timed in turns; the median "
                "over the rounds of each round's median frame%s\n",
                PinnedToOneCore() ? ", pinned to one core" : " (NOT pinned: run through `make bench`)");
    for (const Figure &f : g_figures)
        std::printf(
            "  %s %dx%d, repeats %s: game %.3f ms, pixman S5 %.3f ms, %llu of %d frames not drawn again\n",
            f.screen.c_str(), f.width, f.height, f.repeats ? "on" : "off", f.ms, f.pixmanMs,
            static_cast<unsigned long long>(f.repeated), f.frames);
    for (const Figure &f : g_figures) {
        if (f.repeats) {
            std::printf("frame %s %dx%d: %.3f ms, %.2fx pixman S5 (repeats on)\n", f.screen.c_str(), f.width,
                        f.height, f.ms, f.ratio());
        } else {
            std::printf("frame %s %dx%d: %.3f ms, %.2fx pixman S5, %llu generic draws a frame\n",
                        f.screen.c_str(), f.width, f.height, f.ms, f.ratio(),
                        static_cast<unsigned long long>(f.generic));
        }
    }
    std::printf("walk peak resident memory: %.1f MB (%ld kB)\n", double(g_walkPeakKb) / 1024.0, g_walkPeakKb);
    return failed;
}
