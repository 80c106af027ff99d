// The game on a real X server, driven as a new player drives it: Xvfb on a
// free display, the built program with SDL's X11 video driver and a fresh
// home folder, real key presses, pointer moves and clicks from xdotool, the
// window's pictures from xwd, and the window manager's close request at the
// end. The pictures are compared with those the headless start-up saves in
// the build folder for a 1600 x 1200 full-screen desktop. The naming walk
// runs twice, its frames forced onto the window surface and through SDL's
// renderer (ORVANTA_PRESENT); the other walks take the game's own choice.
// The naming walk plays the checked build of the program (Orvanta2_checked:
// the same main and libraries with the draw check and the picture-scale
// check over every frame) and fails on each finding it reports that the open
// lists do not name; the other walks play the shipped program.
// The whole walk is bounded: every wait has a deadline inside kWalkLimit and
// whatever the walk started is killed by its process id at the end. The
// bounds are generous: on a loaded machine the window and the screens come
// late, and the X tools may fail while the window is still being mapped, so
// every call that can safely be repeated is repeated until the walk's
// deadline. CTest runs the walk alone (RUN_SERIAL), and walks of other test
// runs on the same machine wait for each other, so that their windows get
// the cores they need. Each game has a state folder of its own: a copy of the
// game running beside the walk with another folder (another X session's)
// leaves it alone, and the walk starts one to show it. Beside the walk: the
// X server going away under the game, a stop signal in the no-sound box and
// during the loading, and the window destroyed by another client; each ends
// the game its own way, with its status and its log ended. When Xvfb or the
// X tools are missing or cannot start, the tests are skipped with the reason.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Picture.h"

#ifndef ORVANTA_E2E_GAME
#define ORVANTA_E2E_GAME "Orvanta2"
#endif
#ifndef ORVANTA_E2E_CHECKED_GAME
#define ORVANTA_E2E_CHECKED_GAME "Orvanta2_checked"
#endif
#ifndef ORVANTA_E2E_PICTURES
#define ORVANTA_E2E_PICTURES "e2e"
#endif

namespace {

using e2e::ChildProcess;
using e2e::Clock;
using e2e::Picture;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The bound of each test's walk; CTest's own limit of 1800 s for all of them
// lies beyond their sum and the wait for another test run's walk.
constexpr auto kWalkLimit = seconds(270);
constexpr auto kXvfbStartLimit = seconds(60);
constexpr auto kWindowLimit = seconds(120);
constexpr auto kExitLimit = seconds(60);
constexpr auto kToolLimit = seconds(30);
constexpr auto kPollPause = milliseconds(250);
// How long a walk waits for the walk of another test run to end.
constexpr auto kOtherWalkLimit = seconds(600);
constexpr int32_t kScreenWidth = 1600;
constexpr int32_t kScreenHeight = 1200;
// Where the pointer rests while the window is captured: on the lower bar,
// as in the reference pictures.
constexpr int32_t kParkX = 4;
constexpr int32_t kParkY = kScreenHeight - 4;
// The device draws the same bytes on any machine, but the screens animate in
// real time here and in fixed frames there (the caret's blink, the title,
// the credits line at the foot of the menu, the pointer): at most this many
// pixels, 1.5 % of the screen, may differ. The screens the walk tells apart
// differ by far more (the naming box alone covers some 150,000 pixels).
constexpr int64_t kAnimatedPixels = 28800;
// The settings capture must differ from the main-menu capture on at least
// this share of the pixels where their references differ.
constexpr double kSettingsShare = 0.95;
const char *const kPlayerName = "Ann";
const char *const kWindowTitle = "^Orvanta 2$";

// Removes a folder and everything in it.
void RemoveTree(const std::string &path) {
    nftw(
        path.c_str(), [](const char *name, const struct stat *, int, FTW *) { return remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The first file of that name under a folder, searched depth first.
std::string FindFile(const std::string &folder, const std::string &name) {
    DIR *dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent *entry = readdir(dir)) {
        const std::string child = entry->d_name;
        if (child == "." || child == "..") continue;
        const std::string path = folder + "/" + child;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode))
            found = FindFile(path, name);
        else if (child == name)
            found = path;
        if (!found.empty()) break;
    }
    closedir(dir);
    return found;
}

std::string ReadText(const std::string &path) {
    const std::vector<unsigned char> bytes = e2e::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A button's centre on the screen, from the headless start-up's notes.
struct Point {
    int32_t x = -1;
    int32_t y = -1;
};
Point NotedPoint(const std::string &notes, const std::string &name) {
    std::istringstream lines(notes);
    std::string key;
    Point point;
    while (lines >> key >> point.x >> point.y)
        if (key == name) return point;
    return {};
}

class RealDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TakeMachineLock()) << "another real-display walk held the machine for "
                                       << kOtherWalkLimit.count() << " s";
        start = Clock::now();
        deadline = start + kWalkLimit;
        char folderName[] = "/tmp/orvanta-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(folderName), nullptr);
        work = folderName;
        home = work + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    }
    void TearDown() override {
        game.Kill();
        server.Kill();
        if (machineLock >= 0) close(machineLock);
        if (!HasFailure()) RemoveTree(work);
        else std::cout << "The walk's files stay in " << work << "\n";
    }

    // Takes the lock that real-display walks of every test run on this
    // machine share, waiting while another walk holds it.
    bool TakeMachineLock() {
        const std::string path = "/tmp/orvanta2-real-display-" + std::to_string(getuid()) + ".lock";
        machineLock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (machineLock < 0) return true; // no lock to share: nothing to wait for
        const auto until = Clock::now() + kOtherWalkLimit;
        while (flock(machineLock, LOCK_EX | LOCK_NB) != 0) {
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(kPollPause);
        }
        return true;
    }

    // Starts Xvfb on a free display; the reason when it cannot.
    std::string StartServer() {
        for (const char *tool : {"Xvfb", "xdotool", "xwd"})
            if (!e2e::OnPath(tool)) return std::string(tool) + " is not installed (scripts/install-deps.sh --tests)";
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return "no pipe for the display number";
        const std::string size = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        const bool started =
            server.Start({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", size, "-nolisten",
                          "tcp", "-nolisten", "unix", "-noreset"},
                         e2e::EnvironmentWith({}), "", work + "/xvfb.txt", numberPipe[1]);
        close(numberPipe[1]);
        std::string number;
        const auto until = std::min(deadline, Clock::now() + kXvfbStartLimit);
        while (started && number.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd readable{numberPipe[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
            if (poll(&readable, 1, int(std::max<int64_t>(left, 0))) <= 0) break;
            char buffer[32];
            const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, size_t(got));
        }
        close(numberPipe[0]);
        while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back())))
            number.pop_back();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            server.Kill();
            std::string log = ReadText(work + "/xvfb.txt");
            if (log.size() > 400) log = log.substr(log.size() - 400);
            return "Xvfb did not start: " + log;
        }
        display = ":" + number;
        return "";
    }

    std::vector<std::string> ToolEnvironment() const {
        return e2e::EnvironmentWith({{"DISPLAY", display}, {"XAUTHORITY", ""}});
    }
    // Runs xdotool once; its output, or empty with a test failure. For
    // input that must not be repeated (keys typed, clicks).
    std::string Xdotool(const std::vector<std::string> &arguments) {
        bool ok = false;
        const std::string output = RunXdotool(arguments, Clock::now() + kToolLimit, &ok);
        EXPECT_TRUE(ok) << "xdotool " << arguments.front() << " failed at " << Elapsed() << " s";
        return output;
    }
    // Runs xdotool again and again until it succeeds (searches, focus,
    // pointer moves: calls that may fail while the window is being mapped
    // and are harmless to repeat); its output, or empty with a test failure
    // once `until` or the walk's deadline has passed.
    std::string XdotoolUntil(const std::vector<std::string> &arguments, Clock::time_point until) {
        until = std::min(until, deadline);
        for (;;) {
            bool ok = false;
            const std::string output = RunXdotool(arguments, until, &ok);
            if (ok) return output;
            if (Clock::now() + kPollPause >= until) {
                ADD_FAILURE() << "xdotool " << arguments.front() << " kept failing until " << Elapsed() << " s";
                return "";
            }
            std::this_thread::sleep_for(kPollPause);
        }
    }
    std::string RunXdotool(const std::vector<std::string> &arguments, Clock::time_point until, bool *ok) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return e2e::RunTool(argv, ToolEnvironment(), std::min(until, deadline), ok);
    }
    // The window's picture as xwd dumps it; false while the window cannot
    // be dumped (it may not be mapped yet).
    bool Capture(Picture *picture, std::string *error) {
        bool ok = false;
        const std::string file = work + "/capture.xwd";
        e2e::RunTool({"xwd", "-silent", "-id", window, "-out", file}, ToolEnvironment(),
                     std::min(Clock::now() + kToolLimit, deadline), &ok);
        if (!ok) *error = "xwd failed";
        return ok && e2e::DecodeXwd(e2e::ReadBytes(file), picture, error);
    }
    void Park() { XdotoolUntil({"mousemove", std::to_string(kParkX), std::to_string(kParkY)}, deadline); }
    void Click(const Point &at) {
        XdotoolUntil({"mousemove", std::to_string(at.x), std::to_string(at.y)}, deadline);
        Xdotool({"click", "1"});
    }
    // The focus goes to the root window and comes back to the game's window
    // in one call with the pointer's jump and the click, as a script that
    // hands the window the focus before each click does: the press comes
    // with the window's focus event.
    void ClickAsTheFocusComesBack(const Point &at) {
        Display *x = XOpenDisplay(display.c_str());
        ASSERT_TRUE(x) << "no connection to " << display;
        const std::string root = std::to_string(DefaultRootWindow(x));
        XCloseDisplay(x);
        Xdotool({"windowfocus", root, "windowfocus", window, "mousemove", std::to_string(at.x),
                 std::to_string(at.y), "click", "1"});
    }
    // Captures the window until it shows the reference within the
    // tolerance, pressing `key` (if any) before each capture; the last
    // capture either way.
    bool WaitForPicture(const Picture &reference, const char *key, Picture *capture) {
        std::string error;
        for (;;) {
            if (key) Xdotool({"key", key});
            if (Capture(capture, &error)) {
                const e2e::Difference difference = e2e::Compare(reference, *capture);
                if (difference.sameSize && difference.pixels <= kAnimatedPixels) return true;
                error = std::to_string(difference.pixels) + " pixels differ, by up to " +
                        std::to_string(difference.largest) + ", between (" + std::to_string(difference.left) +
                        "," + std::to_string(difference.top) + ") and (" + std::to_string(difference.right) +
                        "," + std::to_string(difference.bottom) + ")";
            }
            if (Clock::now() + kPollPause >= deadline) {
                ADD_FAILURE() << "at " << Elapsed() << " s: " << error;
                return false;
            }
            std::this_thread::sleep_for(kPollPause);
        }
    }
    // Keeps a picture that failed its check beside the walk's files.
    std::string Keep(const Picture &picture, const std::string &name) {
        const std::string path = work + "/" + name + ".ppm";
        e2e::WritePpm(path, picture);
        return path;
    }
    static bool LoadReference(const std::string &name, Picture *picture) {
        std::string error;
        const bool ok = e2e::DecodePpm(e2e::ReadBytes(std::string(ORVANTA_E2E_PICTURES) + "/" + name), picture,
                                       &error);
        if (!ok) ADD_FAILURE() << name << ": " << error << " (the headless start-up test saves it)";
        return ok;
    }
    // Sends the window manager's close request: a WM_DELETE_WINDOW client
    // message of the WM_PROTOCOLS protocol.
    bool RequestClose() {
        Display *x = XOpenDisplay(display.c_str());
        if (!x) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(std::strtoul(window.c_str(), nullptr, 10));
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const Status sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
        XSync(x, False);
        XCloseDisplay(x);
        return sent != 0;
    }
    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Starts the game on the walk's display with a home folder of its own.
    void StartGame(ChildProcess &process, const std::string &homeFolder, const std::string &videoDriver = "x11",
                   const std::string &audioDriver = "dummy", const std::string &output = "output.txt",
                   const std::string &gamePath = ORVANTA_E2E_GAME) {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(process.Start({gamePath},
                                  e2e::EnvironmentWith({{"DISPLAY", display},
                                                        {"HOME", homeFolder},
                                                        {"XDG_DATA_HOME", ""},
                                                        {"XAUTHORITY", ""},
                                                        {"SDL_VIDEODRIVER", videoDriver},
                                                        {"SDL_AUDIODRIVER", audioDriver},
                                                        {"ORVANTA_PRESENT", presentPath},
                                                        {"ORVANTA_DRAW_WALK", std::string(test->test_suite_name()) +
                                                                                  "." + test->name()}}),
                                  gamePath.substr(0, gamePath.rfind('/')), work + "/" + output));
    }
    // What the checked program's draw check reported at its end: the frames
    // it checked (-1 when it reported nothing) and its findings, one a line.
    static int64_t DrawCheckReport(const std::string &output, std::string *findings) {
        int64_t frames = -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            long long count = 0;
            if (std::sscanf(line.c_str(), "draw check: %lld frames checked", &count) == 1) frames = count;
            else if (line.rfind("draw check found", 0) == 0) *findings += line + "\n";
        }
        return frames;
    }
    static std::string LogOf(const std::string &homeFolder) {
        return ReadText(homeFolder + "/.local/share/Pellorin/Orvanta2/log.txt");
    }
    // Waits until the game's log holds the text; false at the deadline.
    bool WaitForLog(const std::string &homeFolder, const std::string &text) {
        while (LogOf(homeFolder).find(text) == std::string::npos) {
            if (Clock::now() + kPollPause >= deadline) return false;
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }
    // The log's last lines, for the test's output.
    static std::string LastLines(const std::string &log, int count) {
        size_t at = log.find_last_not_of("\r\n");
        for (int i = 0; i < count && at != std::string::npos && at > 0; ++i)
            at = log.rfind('\n', at - 1);
        return at == std::string::npos ? log : log.substr(at + 1);
    }
    static std::string LastLine(const std::string &log) { return LastLines(log, 1); }
    // Waits for the game's end; its wait status and the seconds it took from
    // `from`, or a failure at the walk's deadline.
    bool WaitForEnd(Clock::time_point from, int *status, double *took) {
        const bool ended = game.WaitUntil(std::min(deadline, Clock::now() + kExitLimit), status);
        *took = std::chrono::duration<double>(Clock::now() - from).count();
        return ended;
    }
    // The start-up to the main menu: the naming screen, Ann typed.
    void NameAnn() {
        Picture naming, menu, capture;
        ASSERT_TRUE(LoadReference("newprofile.ppm", &naming));
        ASSERT_TRUE(LoadReference("mainmenu.ppm", &menu));
        std::istringstream found(XdotoolUntil({"search", "--sync", "--onlyvisible", "--name", kWindowTitle},
                                              Clock::now() + kWindowLimit));
        ASSERT_TRUE(found >> window) << "no visible window named Orvanta 2 within the time";
        XdotoolUntil({"windowfocus", "--sync", window}, deadline);
        ASSERT_TRUE(WaitForPicture(naming, "Escape", &capture)) << Keep(capture, "naming");
        Xdotool({"key", "--repeat", "32", "BackSpace"});
        Xdotool({"type", "--delay", "60", kPlayerName});
        Xdotool({"key", "Return"});
        Park();
        ASSERT_TRUE(WaitForPicture(menu, nullptr, &capture)) << Keep(capture, "mainmenu");
    }
    // Whether a top-level window of the display has that UTF-8 name.
    bool HasWindowNamed(const std::string &name) {
        Display *x = XOpenDisplay(display.c_str());
        if (!x) return false;
        const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char *value = nullptr;
                if (XGetWindowProperty(x, children[i], netName, 0, 64, False, utf8, &type, &format, &items, &after,
                                       &value) == Success &&
                    value) {
                    found = std::string(reinterpret_cast<char *>(value), items) == name;
                    XFree(value);
                }
            }
            if (children) XFree(children);
        }
        XCloseDisplay(x);
        return found;
    }

    Clock::time_point start;
    Clock::time_point deadline;
    std::string work;
    std::string home;
    std::string display;
    std::string window;
    ChildProcess server;
    ChildProcess game;
    int machineLock = -1;
    // The way frames reach the window, forced (empty: the game's choice).
    std::string presentPath;
};

// The walk runs with each way of showing frames forced: the window surface
// and SDL's renderer.
class RealDisplayPathTest : public RealDisplayTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        RealDisplayTest::SetUp();
        presentPath = GetParam();
    }
};

TEST_P(RealDisplayPathTest, ANewPlayerNamesThemselvesOpensTheSettingsAndClosesTheWindow) {
    Picture naming, menu, settings;
    ASSERT_TRUE(LoadReference("newprofile.ppm", &naming));
    ASSERT_TRUE(LoadReference("mainmenu.ppm", &menu));
    ASSERT_TRUE(LoadReference("settings.ppm", &settings));
    const std::string notes = ReadText(std::string(ORVANTA_E2E_PICTURES) + "/points.txt");
    const Point settingsButton = NotedPoint(notes, "BTN_SETTINGS");
    const Point closeButton = NotedPoint(notes, "BTN_CLOSE");
    ASSERT_GE(settingsButton.x, 0) << notes;
    ASSERT_GE(closeButton.x, 0) << notes;

    const std::string reason = StartServer();
    if (!reason.empty()) GTEST_SKIP() << reason;

    // A copy of the game with a state folder of its own runs beside the
    // walk's game, as another X session's would (without a window here, so
    // that only the walk's game shows one); the walk's game starts all the
    // same.
    const std::string besideHome = work + "/beside";
    ASSERT_EQ(mkdir(besideHome.c_str(), 0700), 0);
    ChildProcess beside;
    StartGame(beside, besideHome, "dummy", "dummy", "beside.txt");
    ASSERT_TRUE(WaitForLog(besideHome, "game window successfully created")) << "the copy beside never ran";

    StartGame(game, home, "x11", "dummy", "output.txt", ORVANTA_E2E_CHECKED_GAME);
    // The window is created hidden and shown once its device is made: only
    // a mapped window can take the focus, so the search waits for that.
    std::istringstream found(XdotoolUntil({"search", "--sync", "--onlyvisible", "--name", kWindowTitle},
                                          Clock::now() + kWindowLimit));
    ASSERT_TRUE(found >> window) << "no visible window named Orvanta 2 within the time";
    const double windowAt = Elapsed();
    // There is no window manager to give the new window the keyboard.
    XdotoolUntil({"windowfocus", "--sync", window}, deadline);
    ASSERT_FALSE(HasFailure()) << "the window never took the focus";

    // The splashes give way to any key; the first run's intro plays to its
    // end, then the naming screen asks for a name.
    Picture capture;
    ASSERT_TRUE(WaitForPicture(naming, "Escape", &capture))
        << "the naming screen did not come; last capture " << Keep(capture, "naming");
    const double namingAt = Elapsed();
    Xdotool({"key", "--repeat", "32", "BackSpace"});
    Xdotool({"type", "--delay", "60", kPlayerName});
    Xdotool({"key", "Return"});

    Park();
    ASSERT_TRUE(WaitForPicture(menu, nullptr, &capture))
        << "the main menu differs from its reference; capture " << Keep(capture, "mainmenu");
    const Picture menuCapture = capture;

    // The settings open with the first click, the one that brings the focus
    // back to the window.
    ClickAsTheFocusComesBack(settingsButton);
    Park();
    ASSERT_TRUE(WaitForPicture(settings, nullptr, &capture))
        << "the settings differ from their reference; capture " << Keep(capture, "settings");
    EXPECT_GE(e2e::SharedChange(menu, settings, menuCapture, capture), kSettingsShare)
        << "the settings screen is not drawn over the menu";

    Click(closeButton);
    Park();
    ASSERT_TRUE(WaitForPicture(menu, nullptr, &capture))
        << "closing the settings did not bring back the menu; capture " << Keep(capture, "menu-again");

    ASSERT_TRUE(RequestClose());
    int status = -1;
    ASSERT_TRUE(game.WaitUntil(std::min(deadline, Clock::now() + kExitLimit), &status))
        << "the game did not end within " << kExitLimit.count() << " s of the close request";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;

    std::string drawFindings;
    const int64_t checkedFrames = DrawCheckReport(ReadText(work + "/output.txt"), &drawFindings);
    EXPECT_GT(checkedFrames, 0) << "the checked program reported no frames checked";
    EXPECT_TRUE(drawFindings.empty()) << "the draw check found:\n" << drawFindings;

    const std::string logPath = FindFile(home, "log.txt");
    ASSERT_FALSE(logPath.empty()) << "no log.txt in the state folder";
    const std::string log = ReadText(logPath);
    std::string lastLine = log.substr(0, log.find_last_not_of("\r\n") + 1);
    lastLine = lastLine.substr(lastLine.find_last_of('\n') + 1);
    EXPECT_NE(lastLine.find("End log"), std::string::npos) << lastLine;
    EXPECT_NE(log.find("(ORVANTA_PRESENT=" + presentPath + ")"), std::string::npos)
        << "the path taken is not logged";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(Lower(line).find("error"), std::string::npos) << line;
    const std::string state = logPath.substr(0, logPath.rfind('/'));
    const std::string profiles = FindFile(state, "v43_ProfileManager.xml");
    ASSERT_FALSE(profiles.empty()) << "no profile list in " << state;
    EXPECT_NE(ReadText(profiles).find(std::string("\"") + kPlayerName + "\""), std::string::npos)
        << ReadText(profiles);

    EXPECT_TRUE(beside.Running() && kill(beside.Id(), 0) == 0) << "the copy beside ended";
    EXPECT_EQ(LogOf(besideHome).find("handed over"), std::string::npos) << LogOf(besideHome);
    std::cout << "The window came after " << windowAt << " s, the naming screen after " << namingAt
              << " s; the walk took " << Elapsed() << " s, " << checkedFrames << " frames draw-checked\n";
}

INSTANTIATE_TEST_SUITE_P(Paths, RealDisplayPathTest, ::testing::Values("surface", "renderer"),
                         [](const ::testing::TestParamInfo<const char *> &path) {
                             return std::string(path.param);
                         });

TEST_F(RealDisplayTest, TheXServerGoingAwayEndsTheGameItsOwnWay) {
    const std::string reason = StartServer();
    if (!reason.empty()) GTEST_SKIP() << reason;
    StartGame(game, home);
    NameAnn();
    ASSERT_FALSE(HasFailure());

    const auto killed = Clock::now();
    server.Kill();
    int status = -1;
    double took = 0;
    ASSERT_TRUE(WaitForEnd(killed, &status, &took)) << "the game did not end after its X server went away";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 69) << "wait status " << status;
    const std::string log = LogOf(home);
    EXPECT_NE(LastLine(log).find("End log"), std::string::npos) << log;
    for (const char *line : {"System: the connection to the X server was lost",
                             "System: stop request (display connection lost); closing the game",
                             "D3D9: cleaned up"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    const std::string profiles = FindFile(home, "v43_ProfileManager.xml");
    ASSERT_FALSE(profiles.empty());
    EXPECT_NE(ReadText(profiles).find(std::string("\"") + kPlayerName + "\""), std::string::npos);
    std::cout << "The game ended " << took << " s after its X server was killed; its log ends:\n"
              << LastLines(log, 5);
}

TEST_F(RealDisplayTest, SigtermInTheNoSoundBoxEndsTheGame) {
    const std::string reason = StartServer();
    if (!reason.empty()) GTEST_SKIP() << reason;
    // No audio driver of that name: the game tells the player it runs
    // silent, in a box that waits for an answer.
    StartGame(game, home, "x11", "none-such");
    while (!HasWindowNamed("No sound")) {
        ASSERT_LT(Clock::now() + kPollPause, deadline) << "the no-sound box never came";
        std::this_thread::sleep_for(kPollPause);
    }
    const auto signalled = Clock::now();
    ASSERT_EQ(kill(game.Id(), SIGTERM), 0);
    int status = -1;
    double took = 0;
    ASSERT_TRUE(WaitForEnd(signalled, &status, &took)) << "the game sat in its box";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "wait status " << status;
    std::cout << "The game ended " << took << " s after SIGTERM in its no-sound box\n";
}

TEST_F(RealDisplayTest, SigtermWhileLoadingEndsTheGameItsOwnWay) {
    const std::string reason = StartServer();
    if (!reason.empty()) GTEST_SKIP() << reason;
    StartGame(game, home);
    // The loading screen's step comes with the first frames after the
    // window's device.
    ASSERT_TRUE(WaitForLog(home, "game window successfully created"));
    const auto signalled = Clock::now();
    ASSERT_EQ(kill(game.Id(), SIGTERM), 0);
    int status = -1;
    double took = 0;
    ASSERT_TRUE(WaitForEnd(signalled, &status, &took));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "wait status " << status;
    const std::string log = LogOf(home);
    EXPECT_NE(LastLine(log).find("End log"), std::string::npos) << log;
    EXPECT_NE(log.find("stop request (SIGTERM)"), std::string::npos) << log;
    std::cout << "The game ended " << took << " s after SIGTERM at its loading; its log ends:\n"
              << LastLines(log, 4);
}

TEST_F(RealDisplayTest, AWindowDestroyedByAnotherClientClosesTheGame) {
    const std::string reason = StartServer();
    if (!reason.empty()) GTEST_SKIP() << reason;
    StartGame(game, home);
    NameAnn();
    ASSERT_FALSE(HasFailure());
    // The focus on the root window, as when the player switches away: the
    // game waits for input in the background while its window is destroyed.
    std::istringstream roots(XdotoolUntil({"search", "--maxdepth", "0", ""}, deadline));
    std::string root;
    ASSERT_TRUE(roots >> root) << "no root window";
    Xdotool({"windowfocus", root});
    const auto closed = Clock::now();
    Xdotool({"windowclose", window});
    int status = -1;
    double took = 0;
    ASSERT_TRUE(WaitForEnd(closed, &status, &took));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::string log = LogOf(home);
    EXPECT_NE(LastLine(log).find("End log"), std::string::npos) << log;
    EXPECT_NE(log.find("System: the X server destroyed the game window; closing the game"), std::string::npos);
    EXPECT_NE(log.find("D3D9: cleaned up"), std::string::npos) << log;
    std::cout << "The game ended " << took << " s after its window was destroyed; its log ends:\n"
              << LastLines(log, 4);
}

} // namespace
