#include "game/ui/hud/GuiStadiumTimer.h"

#include "engine/core/KMiscTools.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

uint32_t ClockNow() {
    return static_cast<uint32_t>(KMiscTools::readClockMs());
}

} // namespace

GuiStadiumTimer::GuiStadiumTimer(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, node) {
    lastClock = ClockNow();
    Finish();
    InitWithXML(node);
    auto found = childMap.find("timer");
    timerText = found == childMap.end() ? nullptr : dynamic_cast<GuiText *>(found->second);
    if (!timerText) KMiscTools::logLine("GuiStadiumTimer: template without the text \"timer\"; nothing shows");
}

GuiStadiumTimer::~GuiStadiumTimer() {
    childMap.clear();
}

KUIElement *GuiStadiumTimer::Construct(KUIElement *parent, XMLData *node) {
    return new GuiStadiumTimer(parent, node);
}

void GuiStadiumTimer::RegisterFactoryRow() {
    GuiFactory::Register("stadium_timer", Construct);
}

void GuiStadiumTimer::InitWithXML(XMLData *node) {
    if (!node) return;
    onScreenX = IntProperty(node, "offsetX", 0);
    onScreenY = IntProperty(node, "offsetY", 0);
    offScreenX = IntProperty(node, "offscreenX", 0);
    offScreenY = IntProperty(node, "offscreenY", 0);
    durationAnimation = IntProperty(node, "durationAnimation", 1000);
    durationWatch = IntProperty(node, "durationWatch", 5999);
    setPosition(static_cast<float>(offScreenX), static_cast<float>(offScreenY));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        // The sprite's own frames, read by the sprite.
        if (child->HasName("file")) continue;
        KUIElement *built = GuiFactory::Create(child, this, nullptr);
        if (!built) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        if (!childName.empty()) childMap[childName] = built;
    }
}

void GuiStadiumTimer::Finish() {
    started = false;
    finished = true;
    remaining = 0;
    EventHandler::TriggerEvents(new EEvent("EVENT_STADIUM_TIMER_COMPLETE"));
}

void GuiStadiumTimer::onDoneAnimating() {
    if (!started) return;
    remaining = durationWatch;
    started = true;
    finished = false;
    lastClock = ClockNow();
}

void GuiStadiumTimer::update() {
    if (started && !finished) Tick();
}

void GuiStadiumTimer::Tick() {
    const uint32_t now = ClockNow();
    remaining -= static_cast<int32_t>(now - lastClock);
    lastClock = now;
    const int32_t seconds = remaining / 1000;
    if (timerText)
        timerText->SetStringID("STADIUM_TIMER_FORMAT", FormatTwoDigits(seconds / 60), FormatTwoDigits(seconds % 60),
                               std::string());
    if (remaining <= 0) Finish();
}

std::string GuiStadiumTimer::FormatTwoDigits(int32_t n) {
    const std::string text = std::to_string(n);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}
