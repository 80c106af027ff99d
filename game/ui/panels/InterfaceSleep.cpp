#include "game/ui/panels/InterfaceSleep.h"

#include "game/framework/EEvent.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"

InterfaceSleep::InterfaceSleep(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "sleep") {
    init();
}

InterfaceSleep::~InterfaceSleep() = default;

void InterfaceSleep::init() {
    setSleepEvent("EVENT_SLEEP_NOW");
    setShown("out_of_time", false);
    setShown("BTN_BACK", true);
}

void InterfaceSleep::ShowGoHomeToSleep() {
    setSleepEvent("EVENT_CLOSE");
    setShown("out_of_time", true);
    setShown("BTN_BACK", false);
    auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_SLEEP"));
    if (auto *label = button ? dynamic_cast<GuiText *>(button->GetElement("btn_sleep0")) : nullptr)
        label->SetStringID("GO_HOME_TO_SLEEP");
}

void InterfaceSleep::setSleepEvent(const char *eventName) {
    if (auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_SLEEP")))
        button->SetClickEvent(new EEvent(eventName));
}

void InterfaceSleep::setShown(const char *widgetName, bool shown) {
    if (KUIElement *widget = element("main", widgetName)) widget->setVisible(shown, false);
}
