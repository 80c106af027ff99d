// The real game (the built Orvanta2) in a window of an X server without a
// GPU: Xvfb on a free display at 1600 x 1200, driven by key presses and
// clicks from xdotool as the real-display walk drives it (its process
// helpers are compiled in). A new player names themselves and the game is
// measured at the main menu; then the player goes through the avatar
// creator to the map, where the game is measured idle (the tutorial's first
// tip open, the clouds and the people moving) and while the player walks to
// the self-help centre (the first two seconds of the walk); then the
// tutorial's first challenge is taken, its next tip declined, the player
// walks home and goes to bed, and the game is measured on the night's
// screen, which Escape then ends (the new day's log line shows that it was
// the night that was measured). It runs three
// times: full screen, the first start's default, in a window, the settings'
// full-screen box cleared at the main menu (the wide layout's 1600 x 900:
// the narrow layout takes effect only at the next start), and full screen
// on a 2560 x 1440 Xvfb. The typed name is checked: whatever name the game
// saved (a busy X server can drop keys) lets the walk go on, and the name
// is said. Each phase is measured from outside the game: its processor time
// over the wall time (/proc/<pid>/stat) and over the frames it showed (a
// frame's processor cost, beside the period of the frame cap), the frames
// and those its device found repeating the one before, over the game's own
// clock (the log's "Frames:" lines, which ORVANTA_FRAME_COUNT turns on),
// and its peak resident memory so far (VmHWM). `make bench` runs it pinned to one core, and the game,
// started from it, stays on that core. ORVANTA_PRESENT, when set, reaches
// the game (surface or renderer); ORVANTA_BENCH_GAME, when set, names
// another build of the game to measure (beside its data, as the built one
// is), for figures before and after a change. The lines read
//   window <screen> <width>x<height>: <ms> ms a frame, <cpu ms> ms of processor a frame, <cpu>% of a core at the cap, <MB> MB peak
//   window <screen> <width>x<height>: <repeated> of <frames> frames repeated, <n> generic draws a frame
//   window <screen> <width>x<height>: present <ms> ms a frame, <ratio>x a memcpy of the frame (<ms> ms)
// (the present: the game's processor time handing a frame to the window,
// without its waits for the X server, against a copy of that many bytes in
// this process on the same core).
// Without Xvfb or xdotool it says so and measures nothing. Its files stay
// under the build folder and go when a mode is measured.
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ChildProcess.h"

#ifndef ORVANTA_BENCH_GAME
#define ORVANTA_BENCH_GAME "Orvanta2"
#endif
#ifndef ORVANTA_BENCH_FOLDER
#define ORVANTA_BENCH_FOLDER "."
#endif

namespace {

using e2e::ChildProcess;
using e2e::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The X screens the game is measured on.
struct ScreenSize {
    int32_t width, height;
};
constexpr ScreenSize kScreen{1600, 1200};
constexpr ScreenSize kLargeScreen{2560, 1440};
// The logical screen of the wide layout, which a first start takes.
constexpr int32_t kLogicalWidth = 1600;
constexpr int32_t kLogicalHeight = 900;
constexpr auto kMeasure = seconds(15);
// Bounds only a hung game or X server reaches.
constexpr auto kStartLimit = seconds(240);
constexpr auto kStepLimit = seconds(60);
constexpr auto kToolLimit = seconds(30);
constexpr auto kPause = milliseconds(250);
const char *const kWindowTitle = "^Orvanta 2$";
// The walk after a click on the self-help centre is timed this long.
constexpr auto kWalk = milliseconds(2000);

// What the walk clicks, on the wide layout's logical screen.
struct Point {
    int32_t x, y;
};
constexpr Point kSettings{800, 302};
constexpr Point kFullScreenBox{506, 364};
constexpr Point kSettingsClose{1000, 684};
constexpr Point kPlay{800, 242};
// A tip's buttons stand centred under its text, which begins 170 pixels in
// from the tip's left edge and ends 40 before its right, 34 pixels above its
// bottom: the creator's first tip (140..520 by 660..860) and its question
// (570..1030 by 240..420).
constexpr Point kAvatarTipOk{395, 826};
constexpr Point kAvatarDone{1260, 824};
constexpr Point kAvatarContinue{955, 386};
constexpr Point kSelfHelp{470, 170};
// In the self-help centre, the tutorial's two tips: its first option, then
// the challenge accepted; back on the map, its next tip declined; the home's
// door and, inside, the bed.
constexpr Point kTutorialOption{566, 541};
constexpr Point kAcceptChallenge{1290, 685};
constexpr Point kDeclineTip{875, 506};
constexpr Point kHomeDoor{870, 224};
constexpr Point kSleep{1430, 460};
// The night is measured this long, from this long after the bed's click:
// it ends by itself after some 28 s at the frame cap.
constexpr auto kNightAfter = seconds(3);
constexpr auto kNight = seconds(8);

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game has done so far, read from outside.
struct Sample {
    Clock::time_point at;
    double cpuSeconds = 0;  // user and system time of the game's process
    long peakKb = 0;        // VmHWM
    uint64_t shown = 0;     // frames shown, as last logged
    uint64_t repeated = 0;  // of those, repeats of the frame before
    int64_t shownAt = 0;    // the game's clock (ms) of that line
    uint64_t presentUs = 0; // processor time spent handing the frames to the window
    uint64_t generic = 0;   // draws the device's reference pipeline drew (0 where the log has none)
};

struct Figure {
    std::string screen;
    int32_t width = 0, height = 0;
    double msPerFrame = 0;
    double cpuMsPerFrame = 0; // processor time a frame
    double cpuShare = 0;
    double peakMb = 0;
    uint64_t frames = 0, repeated = 0;
    double presentMs = 0; // handing one frame to the window
    double genericPerFrame = 0; // draws of the device's reference pipeline a frame
};

class Session {
public:
    ~Session() {
        game.Kill();
        server.Kill();
    }

    // Starts Xvfb on a free display; the reason when it cannot.
    std::string StartServer(const std::string &folder, ScreenSize screen) {
        work = folder;
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return "no pipe for the display number";
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
        const bool started = server.Start({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen",
                                           "0", size, "-nolisten", "tcp", "-nolisten", "unix", "-noreset"},
                                          e2e::EnvironmentWith({}), "", work + "/xvfb.txt", numberPipe[1]);
        close(numberPipe[1]);
        std::string number;
        const auto until = Clock::now() + kStartLimit;
        while (started && number.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd readable{numberPipe[0], POLLIN, 0};
            if (poll(&readable, 1, 1000) < 0) break;
            if (!(readable.revents & POLLIN)) continue;
            char buffer[32];
            const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, size_t(got));
        }
        close(numberPipe[0]);
        while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back())))
            number.pop_back();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return "Xvfb did not start: " + ReadText(work + "/xvfb.txt");
        display = ":" + number;
        return "";
    }

    bool StartGame() {
        home = work + "/home";
        mkdir(home.c_str(), 0700);
        const char *other = std::getenv("ORVANTA_BENCH_GAME");
        const std::string gamePath = other && *other ? other : ORVANTA_BENCH_GAME;
        return game.Start({gamePath},
                          e2e::EnvironmentWith({{"DISPLAY", display},
                                                {"HOME", home},
                                                {"XDG_DATA_HOME", ""},
                                                {"XAUTHORITY", ""},
                                                {"SDL_VIDEODRIVER", "x11"},
                                                {"SDL_AUDIODRIVER", "dummy"},
                                                {"ORVANTA_FRAME_COUNT", "1"}}),
                          gamePath.substr(0, gamePath.rfind('/')), work + "/output.txt");
    }

    std::string Log() const { return ReadText(home + "/.local/share/Pellorin/Orvanta2/log.txt"); }

    // Runs xdotool until it succeeds or the limit passes; its output.
    bool Xdotool(const std::vector<std::string> &arguments, std::string *output = nullptr,
                 Clock::duration limit = kToolLimit) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const auto until = Clock::now() + limit;
        for (;;) {
            bool ok = false;
            const std::string out = e2e::RunTool(
                argv, e2e::EnvironmentWith({{"DISPLAY", display}, {"XAUTHORITY", ""}}), until, &ok);
            if (ok) {
                if (output) *output = out;
                return true;
            }
            if (Clock::now() + kPause >= until) return false;
            std::this_thread::sleep_for(kPause);
        }
    }

    bool FindWindow() {
        std::string found;
        if (!Xdotool({"search", "--sync", "--onlyvisible", "--name", kWindowTitle}, &found, kStartLimit))
            return false;
        std::istringstream(found) >> window;
        return !window.empty() && Xdotool({"windowfocus", "--sync", window});
    }

    // The window's size.
    bool Size(int32_t *width, int32_t *height) {
        std::string out;
        if (!Xdotool({"getwindowgeometry", "--shell", window}, &out)) return false;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) *width = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) *height = std::atoi(line.c_str() + 7);
        }
        return *width > 0 && *height > 0;
    }

    // A click at a point of the logical screen, wherever the window shows it.
    bool Click(int32_t x, int32_t y) {
        int32_t width = 0, height = 0;
        if (!Size(&width, &height)) return false;
        // The logical screen keeps its aspect in the window, between bars.
        const double scale = std::min(double(width) / kLogicalWidth, double(height) / kLogicalHeight);
        const int32_t left = int32_t((width - kLogicalWidth * scale) / 2);
        const int32_t top = int32_t((height - kLogicalHeight * scale) / 2);
        const std::string at[2] = {std::to_string(left + int32_t(x * scale)),
                                   std::to_string(top + int32_t(y * scale))};
        return Xdotool({"mousemove", "--window", window, at[0], at[1]}) && Xdotool({"click", "1"});
    }
    bool Key(const std::string &key) { return Xdotool({"key", key}); }

    Sample Read() {
        Sample sample;
        sample.at = Clock::now();
        const std::string stat = ReadText("/proc/" + std::to_string(game.Id()) + "/stat");
        // The fields after the command's closing parenthesis; utime and
        // stime are the 14th and 15th of the line.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        unsigned long long ticks = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index)
            if (index >= 14) ticks += std::strtoull(field.c_str(), nullptr, 10);
        sample.cpuSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
        std::istringstream status(ReadText("/proc/" + std::to_string(game.Id()) + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) sample.peakKb = std::strtol(line.c_str() + 6, nullptr, 10);
        const std::string log = Log();
        const size_t last = log.rfind("Frames: ");
        if (last != std::string::npos) {
            unsigned long long shown = 0, repeated = 0, presentUs = 0, generic = 0;
            long long at = 0;
            if (std::sscanf(log.c_str() + last,
                            "Frames: %llu shown, %llu repeated, %llu us handing them over, at %lld ms; %llu "
                            "generic draws",
                            &shown, &repeated, &presentUs, &at, &generic) >= 4) {
                sample.shown = shown;
                sample.repeated = repeated;
                sample.presentUs = presentUs;
                sample.shownAt = at;
                sample.generic = generic;
            }
        }
        return sample;
    }

    // Measures the game over `span`: the frames between the game's own
    // counts, the processor time between the bench's readings.
    Figure Measure(const std::string &screen, Clock::duration span) {
        Figure figure;
        figure.screen = screen;
        Size(&figure.width, &figure.height);
        const Sample first = Read();
        std::this_thread::sleep_for(span);
        const Sample last = Read();
        const double wall = std::chrono::duration<double>(last.at - first.at).count();
        figure.frames = last.shown - first.shown;
        figure.repeated = last.repeated - first.repeated;
        figure.msPerFrame =
            figure.frames ? double(last.shownAt - first.shownAt) / double(figure.frames) : 0.0;
        figure.cpuShare = (last.cpuSeconds - first.cpuSeconds) / wall * 100.0;
        figure.cpuMsPerFrame =
            figure.frames ? (last.cpuSeconds - first.cpuSeconds) * 1000.0 / double(figure.frames) : 0.0;
        figure.presentMs =
            figure.frames ? double(last.presentUs - first.presentUs) / 1000.0 / double(figure.frames) : 0.0;
        figure.peakMb = double(last.peakKb) / 1024.0;
        figure.genericPerFrame = figure.frames ? double(last.generic - first.generic) / double(figure.frames) : 0.0;
        return figure;
    }

    // Waits until the log holds the text.
    bool WaitForLog(const std::string &text, Clock::duration limit = kStepLimit) {
        const auto until = Clock::now() + limit;
        while (Log().find(text) == std::string::npos) {
            if (Clock::now() >= until || !game.Running()) return false;
            std::this_thread::sleep_for(kPause);
        }
        return true;
    }

    // Counts the lines of the log that hold the text.
    size_t LogCount(const std::string &text) {
        const std::string log = Log();
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // The walk of one mode, adding its figures; false where it stopped
    // (`step` names it).
    bool Run(bool windowed, const std::string &mode, std::vector<Figure> &figures) {
        // Any name the game saved: keys the X server dropped give another
        // name, which serves the walk as well.
        const std::string saved = "Save: the game of '";
        // The splashes and the first run's intro give way to Escape; the
        // naming box takes the name. Until a name is saved, each try
        // clears the box first.
        step = "the naming";
        const auto until = Clock::now() + kStartLimit;
        while (LogCount(saved) == 0) {
            if (Clock::now() >= until) return false;
            if (!Key("Escape") || !Xdotool({"key", "--repeat", "8", "BackSpace"}) ||
                !Xdotool({"type", "--delay", "40", "Ann"}) || !Key("Return"))
                return false;
            std::this_thread::sleep_for(seconds(2));
        }
        const std::string log = Log();
        const size_t named = log.find(saved) + saved.size();
        const std::string name = log.substr(named, log.find('\'', named) - named);
        if (name != "Ann") std::printf("window bench: the name arrived as '%s' (%s); the walk goes on\n", name.c_str(), mode.c_str());
        if (windowed) {
            step = "the settings";
            // The settings, then their full-screen box; again when the
            // window did not come back at the logical size (a slow game had
            // not opened the settings yet).
            const auto by = Clock::now() + kStartLimit;
            for (bool inWindow = false; !inWindow;) {
                if (Clock::now() >= by) return false;
                if (!Click(kSettings.x, kSettings.y)) return false;
                std::this_thread::sleep_for(seconds(3));
                if (!Click(kFullScreenBox.x, kFullScreenBox.y)) return false;
                // The window is made again at the logical size.
                const auto remade = Clock::now() + seconds(15);
                while (!inWindow && Clock::now() < remade) {
                    std::string found;
                    int32_t width = 0, height = 0;
                    if (Xdotool({"search", "--onlyvisible", "--name", kWindowTitle}, &found)) {
                        std::istringstream(found) >> window;
                        inWindow = Size(&width, &height) && height == kLogicalHeight;
                    }
                    if (!inWindow) std::this_thread::sleep_for(kPause);
                }
            }
            Xdotool({"windowfocus", "--sync", window});
            if (!Click(kSettingsClose.x, kSettingsClose.y)) return false;
        }
        std::this_thread::sleep_for(seconds(2));
        Park();
        figures.push_back(Measure("menu " + mode, kMeasure));

        // Play: the avatar creator's tip, done, and on to the map.
        step = "the avatar creator";
        const size_t savesBefore = LogCount(saved);
        if (!Click(kPlay.x, kPlay.y)) return false;
        // The creator's tip, its done button and the question after it, in
        // turn until the map opens: a slow game may not have shown the next
        // one when it is clicked (the clicks where nothing is open choose a
        // head or a body, or nothing).
        step = "the map";
        const auto mapBy = Clock::now() + kStartLimit;
        while (LogCount(saved) == savesBefore) {
            if (Clock::now() >= mapBy) return false;
            for (const Point &at : {kAvatarTipOk, kAvatarDone, kAvatarContinue}) {
                std::this_thread::sleep_for(seconds(2));
                if (LogCount(saved) != savesBefore) break;
                if (!Click(at.x, at.y)) return false;
            }
        }
        std::this_thread::sleep_for(seconds(3));
        Park();
        figures.push_back(Measure("map " + mode, kMeasure));
        // The tutorial sends the player to the self-help centre: the walk
        // there takes some three seconds.
        step = "the walk";
        if (!Click(kSelfHelp.x, kSelfHelp.y)) return false;
        Park();
        figures.push_back(Measure("walk " + mode, kWalk));

        // In the self-help centre, the tutorial's challenge is taken; the
        // map saves the game as it comes back. A slow game may not show a
        // tip yet when it is clicked: the clicks are made again until then.
        step = "the tutorial's challenge";
        const size_t savesInTown = LogCount(saved);
        const auto challengeBy = Clock::now() + kStartLimit;
        while (LogCount(saved) == savesInTown) {
            if (Clock::now() >= challengeBy) return false;
            for (const Point &at : {kTutorialOption, kAcceptChallenge}) {
                std::this_thread::sleep_for(seconds(3));
                if (LogCount(saved) != savesInTown) break;
                if (!Click(at.x, at.y)) return false;
            }
        }
        // The next tip declined, the walk home and the bed.
        step = "the night";
        const std::string dawn = "Day: day ";
        const size_t daysBefore = LogCount(dawn);
        for (const Point &at : {kDeclineTip, kHomeDoor, kSleep}) {
            std::this_thread::sleep_for(seconds(4));
            if (!Click(at.x, at.y)) return false;
        }
        std::this_thread::sleep_for(kNightAfter);
        Park();
        const Figure night = Measure("night " + mode, kNight);
        // Escape ends the night; the new day begins once it and the
        // morning have passed.
        if (!Key("Escape")) return false;
        const auto dawnBy = Clock::now() + kStepLimit;
        while (LogCount(dawn) == daysBefore) {
            if (Clock::now() >= dawnBy || !game.Running()) return false;
            std::this_thread::sleep_for(seconds(2));
            Key("Escape");
        }
        figures.push_back(night);
        return true;
    }

    void Park() { Xdotool({"mousemove", "--window", window, "4", "4"}); }

    ChildProcess server, game;
    std::string work, home, display, window;
    std::string step;
};

// The median time of a memcpy of a frame of that size, in milliseconds.
double MemcpyMs(int32_t width, int32_t height) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    std::vector<double> each;
    for (int i = 0; i < 41; ++i) {
        from[size_t(i)] = uint8_t(i);
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        // The copy is kept: the compiler must assume the memory is read.
        asm volatile("" : : "r"(to.data()) : "memory");
        each.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(each.begin(), each.end());
    return each[each.size() / 2];
}

bool PinnedToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
}

} // namespace

int main() {
    struct Mode {
        const char *name;
        bool windowed;
        ScreenSize screen;
    };
    const Mode modes[] = {{"full screen", false, kScreen}, {"windowed", true, kScreen}, {"full screen", false, kLargeScreen}};
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (!e2e::OnPath(tool)) {
            std::printf("window bench skipped: %s is not installed (scripts/install-deps.sh --tests)\n",
                        tool);
            return 0;
        }
    }
    std::vector<Figure> figures;
    for (const Mode &run : modes) {
        const bool windowed = run.windowed;
        const std::string mode = std::string(run.name) + " on " + std::to_string(run.screen.width) + "x" +
                                 std::to_string(run.screen.height);
        const std::string folder = std::string(ORVANTA_BENCH_FOLDER) + "/window-bench-" +
                                   std::to_string(getpid()) + (windowed ? "-windowed-" : "-full-") +
                                   std::to_string(run.screen.width);
        std::system(("rm -rf '" + folder + "'").c_str());
        mkdir(folder.c_str(), 0700);
        Session session;
        if (const std::string reason = session.StartServer(folder, run.screen); !reason.empty()) {
            std::printf("window bench skipped: %s\n", reason.c_str());
            return 0;
        }
        if (!session.StartGame() || !session.FindWindow()) {
            std::printf("window bench: the game showed no window (see %s)\n", folder.c_str());
            return 1;
        }
        if (!session.Run(windowed, mode, figures)) {
            std::printf("window bench: the walk %s stopped at %s (see %s)\n", mode.c_str(),
                        session.step.c_str(), folder.c_str());
            return 1;
        }
        session.game.Kill();
        session.server.Kill();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    std::printf("\nThe game in a window of Xvfb%s; each phase over %lld s\n",
                PinnedToOneCore() ? ", pinned to one core" : " (NOT pinned: run through `make bench`)",
                static_cast<long long>(kMeasure.count()));
    for (const Figure &f : figures)
        std::printf("window %s %dx%d: %.1f ms a frame, %.2f ms of processor a frame, %.0f%% of a core at the cap, "
                    "%.0f MB peak\n",
                    f.screen.c_str(), f.width, f.height, f.msPerFrame, f.cpuMsPerFrame, f.cpuShare, f.peakMb);
    for (const Figure &f : figures)
        std::printf("window %s %dx%d: %llu of %llu frames repeated, %.2f generic draws a frame\n", f.screen.c_str(),
                    f.width, f.height, static_cast<unsigned long long>(f.repeated),
                    static_cast<unsigned long long>(f.frames), f.genericPerFrame);
    for (const Figure &f : figures) {
        const double copy = MemcpyMs(f.width, f.height);
        std::printf("window %s %dx%d: present %.3f ms a frame, %.2fx a memcpy of the frame (%.3f ms)\n",
                    f.screen.c_str(), f.width, f.height, f.presentMs, f.presentMs / copy, copy);
    }
    return 0;
}
