#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemSDL.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(SingleInstance, TheProcessWideRuleFormsTheClassNameAndBringsTheGameForward) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("state");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    KDisplay::stateFolder = folder.c_str();
    std::string game = "Game" + std::to_string(getpid());
    EXPECT_FALSE(KDisplay::activateRunningInstance(game.c_str()));
    KDisplay::stateFolder = nullptr;
    EXPECT_EQ(KDisplay::getInstanceFinding(), "");
    EXPECT_EQ(std::string(KDisplay::getInstanceClassName()), "__tessaly_wclass_" + game + "__");
    KSingleInstance later;
    EXPECT_TRUE(later.activateOrListen(KDisplay::getInstanceClassName(), folder));
    EXPECT_EQ(later.outcome(), KSingleInstance::Outcome::HandedOver);
    testsupport::installHeadlessWindowSystem();
    KMiscTools::resetLog();
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Game", "1");
    EXPECT_EQ(KDisplay::pollInstanceRequests(), 1);
    KMiscTools::endLog();
    ASSERT_EQ(testsupport::headless().calls.size(), 1u);
    EXPECT_EQ(testsupport::headless().calls[0].kind, "bringToFront");
    EXPECT_NE(testsupport::readFile(dir.file("log.txt")).find(
                  "Game: another start for this state folder handed over to this copy"),
              std::string::npos);
    KMiscTools::resetLog();
}

TEST(Dialogs, MessageBoxAndReportReachTheBackendWithTheirTexts) {
    testsupport::installHeadlessWindowSystem();
    auto &windowSystem = testsupport::headless();
    KWindowD3D9 window;
    window.fullScreen = true;
    KDisplay::gameWindow = &window;
    KDisplay::cursorHidden = true;
    windowSystem.cursorCount = -1;

    EXPECT_EQ(KDisplay::messageBox("Caption", "Text"), 1);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.returnToFullScreen);
    EXPECT_TRUE(KDisplay::cursorHidden);
    EXPECT_LT(windowSystem.cursorCount, 0);

    windowSystem.queueAnswer(1);
    EXPECT_EQ(KDisplay::showReportDialog("Missing file", "Quit", "Error", "Retry"), 1);
    EXPECT_EQ(KDisplay::showReportDialog("Missing file", "Quit", "Error", nullptr), 0);
    KDisplay::gameWindow = nullptr;
    KDisplay::cursorHidden = false;

    ASSERT_EQ(windowSystem.calls.size(), 3u);
    EXPECT_EQ(windowSystem.calls[0].kind, "messageBox");
    EXPECT_EQ(windowSystem.calls[0].caption, "Caption");
    EXPECT_EQ(windowSystem.calls[0].text, "Text");
    EXPECT_EQ(windowSystem.calls[1].kind, "reportDialog");
    EXPECT_EQ(windowSystem.calls[1].secondButton, "Retry");
    EXPECT_EQ(windowSystem.calls[2].firstButton, "Quit");
}

TEST(Dialogs, TheSDLBackendDoesNotBlockOnTheDummyDriver) {
    KWindowSystemSDL sdl;
    EXPECT_EQ(sdl.messageBox("Caption", "Text"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", "Retry"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", nullptr), 0);
}

} // namespace
