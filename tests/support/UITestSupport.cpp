#include "tests/support/UITestSupport.h"

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIElement.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

int32_t UITest::clockNow = 0;

void UITest::SetUp() {
    installHeadlessWindowSystem();
    clockNow = 1000;
    KMiscTools::setClockSource([] { return clockNow; });
    window = std::make_unique<UITestWindow>();
    ASSERT_TRUE(window->openGameWindow(800, 600, 32, true, "ui"));
    KUIElement::s_window = window.get();
    KUIElement::initialize();
}

void UITest::TearDown() {
    KUIElement::resetToolkit();
    window.reset();
    KMiscTools::setClockSource(nullptr);
}

} // namespace testsupport
