#include "tests/game/app/CityScreensPlay.h"

#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/support/TestSupport.h"

namespace cityplay {

void CityScreensPlay::WindowPoint(KUIElement *element, float localX, float localY, int32_t &x, int32_t &y) {
    KUIElement::updateAll();
    float windowX = 0, windowY = 0;
    element->localToWindow(localX, localY, &windowX, &windowY);
    x = static_cast<int32_t>(windowX);
    y = static_cast<int32_t>(windowY);
}

void CityScreensPlay::MoveOnto(KUIElement *element) {
    int32_t x = 0, y = 0;
    WindowPoint(element, element->getWidth() / 2.0f, element->getHeight() / 2.0f, x, y);
    MoveTo(x, y);
}

uint32_t CityScreensPlay::Pixel(int32_t x, int32_t y) {
    const auto &frames = testsupport::headless().frames;
    if (frames.empty()) return 0;
    const KWindowSystemHeadless::Frame &frame = frames.back();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
    return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFF;
}

::testing::AssertionResult CityScreensPlay::SettingsOpenedAndClosedOverTheBuilding() {
    PressKey(VK_ESCAPE);
    if (::testing::AssertionResult open = WaitForScreen("ViewSettings"); !open) return open;
    Step(15);
    if (::testing::AssertionResult closed = ClickNamed("BTN_CLOSE"); !closed) return closed;
    if (!StepUntil([] { return dynamic_cast<ViewBuilding *>(TopView()) != nullptr; }, kScreenFrames))
        return ::testing::AssertionFailure() << "no building screen after the settings closed; " << Describe();
    return ::testing::AssertionSuccess();
}

std::vector<std::string> CityScreensPlay::ShownTexts(KUIElement *root) {
    std::vector<GuiText *> texts;
    AllShown<GuiText>(root, texts);
    std::vector<std::string> shown;
    for (GuiText *text : texts)
        if (text->getText() && *text->getText() && text->alpha > 0.0f) shown.push_back(text->getText());
    return shown;
}

} // namespace cityplay
