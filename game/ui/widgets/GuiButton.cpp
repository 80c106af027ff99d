#include "game/ui/widgets/GuiButton.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr const char *kClickSound = "sounds/sfx/old/mouseClick.ogg";
constexpr const char *kRolloverSound = "sounds/sfx/old/mouseRollover.ogg";

std::vector<GuiButton *> &Buttons() {
    static std::vector<GuiButton *> buttons;
    return buttons;
}

GuiButton::ElementFactory &Factory() {
    static GuiButton::ElementFactory factory = nullptr;
    return factory;
}

} // namespace

GuiButton::GuiButton(KUIElement *parentElement, XMLData *node) : KUIButton(parentElement) {
    addClassTag("GuiButton");
    Init();
    if (node) InitWithXML(node);
    clickSound = SoundSystem::LoadSample(kClickSound, 100, false, 1);
    rolloverSound = SoundSystem::LoadSample(kRolloverSound, 100, false, 1);
    Buttons().push_back(this);
}

GuiButton::~GuiButton() {
    Clear();
    auto &buttons = Buttons();
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

void GuiButton::Init() {
    pressedOffsetApplied = false;
    active = true;
    animateSprites = true;
    pressOffset = true;
    stopSpritesWhenInactive = true;
    shadow = nullptr;
    overlay = nullptr;
    clickSound = nullptr;
    rolloverSound = nullptr;
    clickEvent = nullptr;
    rolloverEvent = nullptr;
    rolloutEvent = nullptr;
    presets.clear();
    setMessageCallback(HandleMessage);
}

void GuiButton::Clear() {
    // One element may be filed under several names: each is deleted once.
    std::set<KUIElement *> owned;
    for (auto &entry : elements)
        if (entry.second) owned.insert(entry.second);
    elements.clear();
    owned.erase(shadow);
    owned.erase(overlay);
    delete shadow;
    shadow = nullptr;
    delete overlay;
    overlay = nullptr;
    for (KUIElement *element : owned)
        delete element;

    SoundSystem::ReleaseSample(clickSound);
    clickSound = nullptr;
    SoundSystem::ReleaseSample(rolloverSound);
    rolloverSound = nullptr;
    SetEvent(clickEvent, nullptr);
    SetEvent(rolloverEvent, nullptr);
    SetEvent(rolloutEvent, nullptr);
    EventHandler::RemoveEventsRelatedTo(this);
}

void GuiButton::InitWithXML(XMLData *node) {
    if (!Factory()) Factory() = GuiGenericFactory::Create;
    Clear();
    if (!node) {
        DebugPrint(kChannelError, "GuiButton::InitWithXML()  XMLData does not exist\n");
        return;
    }
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("rotation"))
        setRotation(TessalyExtensions::ParseFloat(node->GetProperty("rotation")));
    setCenter(0.0f, 0.0f);
    const bool hasScaleX = node->HasProperty("scaleX");
    const bool hasScaleY = node->HasProperty("scaleY");
    if (hasScaleX || hasScaleY)
        setScaleXY(hasScaleX ? TessalyExtensions::ParseFloat(node->GetProperty("scaleX")) : 1.0f,
                   hasScaleY ? TessalyExtensions::ParseFloat(node->GetProperty("scaleY")) : 1.0f);
    setPosition(static_cast<float>(IntProperty(node, "offsetX")),
                static_cast<float>(IntProperty(node, "offsetY")));
    if (node->HasProperty("event")) SetClickEvent(new EEvent(node->GetProperty("event")));

    // Indexed rather than through the node's cursor: the child factories walk
    // the cursors of their own nodes.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child) continue;
        if (child->HasName("position")) {
            const std::string presetName = child->HasProperty("name") ? child->GetProperty("name") : "";
            SetPositionPreset(presetName, IntProperty(child, "offsetX"), IntProperty(child, "offsetY"));
            continue;
        }
        const bool isSprite = child->HasName("sprite");
        if (isSprite && child->PropertyEquals("name", "disable")) {
            delete overlay;
            overlay = Factory()(child, this, nullptr);
            // The overlay shows only while the button is disabled.
            if (overlay && state != 0) overlay->setVisible(false, false);
            continue;
        }
        if (isSprite && child->PropertyEquals("name", "shadow")) {
            delete shadow;
            shadow = Factory()(child, this, nullptr);
            if (shadow) {
                shadowOffsetX = shadow->getX();
                shadowOffsetY = shadow->getY();
            }
            continue;
        }
        KUIElement *element = Factory()(child, this, nullptr);
        if (!element) continue;
        // The button takes the pointer, not its parts.
        element->setInteractive(false);
        AddElement(child->HasProperty("name") ? child->GetProperty("name") : "", element);
    }
    if (shadow) shadow->sendToBack();
    if (overlay) overlay->bringToFront();
}

// [SECTION] Children

void GuiButton::AddElement(const std::string &childName, KUIElement *element) {
    elements[childName] = element;
    if (element) setSize(std::max(width, element->getWidth()), std::max(height, element->getHeight()));
    if (overlay) overlay->bringToFront();
}

KUIElement *GuiButton::GetElement(const std::string &childName) const {
    auto found = elements.find(childName);
    return found != elements.end() ? found->second : nullptr;
}

bool GuiButton::HasElement(const std::string &childName) const {
    return elements.count(childName) != 0;
}

template <class Action> void GuiButton::ForEachSprite(Action action) {
    for (auto &entry : elements)
        if (entry.second && entry.second->hasClassTag("GuiSprite"))
            action(static_cast<GuiSprite *>(entry.second));
}

template <class Action> void GuiButton::ForEachMeter(Action action) {
    for (auto &entry : elements)
        if (entry.second && entry.second->hasClassTag("GuiMeter"))
            action(static_cast<GuiMeter *>(entry.second));
}

void GuiButton::AddSprite(const std::string &fileOrPrefix, int32_t first, int32_t last,
                          const std::string &suffix) {
    auto *sprite = new GuiSprite(this, 2, false);
    if (first >= 0 && last >= 0)
        sprite->AddFramesByPattern(fileOrPrefix.c_str(), first, last, suffix.c_str(), 1, false, 0);
    else
        sprite->AddFrame(fileOrPrefix.c_str(), 1, false, 0);
    AddElement(fileOrPrefix, sprite);
}

void GuiButton::AddText(const std::string &childName, float textWidth, float textHeight, float textX,
                        float textY, const std::string &stringID, int32_t alignment,
                        int32_t verticalAlignment) {
    auto *label = new GuiText(this);
    label->setSize(textWidth, textHeight);
    label->setPosition(textX, textY);
    label->SetStringID(stringID);
    label->setAlignment(alignment);
    label->setVerticalAlignment(verticalAlignment);
    AddElement(childName, label);
}

void GuiButton::SetShadow(const std::string &fileName, float shadowX, float shadowY) {
    delete shadow;
    auto *sprite = new GuiSprite(this, 0, false);
    sprite->AddFrame(fileName.c_str(), 1, false, 0);
    sprite->setPosition(shadowX, shadowY);
    sprite->sendToBack();
    shadow = sprite;
    shadowOffsetX = shadowX;
    shadowOffsetY = shadowY;
}

void GuiButton::SetDisabledOverlay(const std::string &fileName) {
    delete overlay;
    auto *sprite = new GuiSprite(this, 0, false);
    sprite->AddFrame(fileName.c_str(), 1, false, 0);
    overlay = sprite;
    if (state != 0) overlay->setVisible(false, false);
}

// [SECTION] Child label texts

GuiText *GuiButton::Label(const std::string &childName, const char *operation) const {
    KUIElement *child = GetElement(childName);
    if (child && child->hasClassTag("GuiText")) return static_cast<GuiText *>(child);
    DebugPrint(kChannelDebug, "GuiButton::%s()  GuiText '%s' does not exist\n", operation, childName.c_str());
    return nullptr;
}

void GuiButton::SetStringID(const std::string &childName, const std::string &id) {
    if (GuiText *label = Label(childName, "SetStringID")) label->SetStringID(id);
}

void GuiButton::SetStringID(const std::string &childName, const std::string &id,
                            const std::vector<std::string> &values) {
    if (GuiText *label = Label(childName, "SetStringID")) label->SetStringID(id, values);
}

void GuiButton::SetStringID(const std::string &childName, const std::string &id, int32_t value0,
                            int32_t value1, int32_t value2) {
    if (GuiText *label = Label(childName, "SetStringID")) label->SetStringID(id, value0, value1, value2);
}

void GuiButton::SetStringID(const std::string &childName, const std::string &id, float value0, float value1,
                            float value2) {
    if (GuiText *label = Label(childName, "SetStringID")) label->SetStringID(id, value0, value1, value2);
}

void GuiButton::SetStringID(const std::string &childName, const std::string &id, const std::string &value0,
                            const std::string &value1, const std::string &value2) {
    if (GuiText *label = Label(childName, "SetStringID")) label->SetStringID(id, value0, value1, value2);
}

void GuiButton::SetStringValues(const std::string &childName, const std::vector<std::string> &values) {
    if (GuiText *label = Label(childName, "SetStringValues")) label->SetStringValues(values);
}

void GuiButton::SetStringValues(const std::string &childName, int32_t value0, int32_t value1,
                                int32_t value2) {
    if (GuiText *label = Label(childName, "SetStringValues")) label->SetStringValues(value0, value1, value2);
}

void GuiButton::SetStringValues(const std::string &childName, float value0, float value1, float value2) {
    if (GuiText *label = Label(childName, "SetStringValues")) label->SetStringValues(value0, value1, value2);
}

void GuiButton::SetStringValues(const std::string &childName, const std::string &value0,
                                const std::string &value1, const std::string &value2) {
    if (GuiText *label = Label(childName, "SetStringValues")) label->SetStringValues(value0, value1, value2);
}

// [SECTION] Settings

void GuiButton::SetActive(bool isActive) {
    active = isActive;
    if (!isActive && stopSpritesWhenInactive) ForEachSprite([](GuiSprite *sprite) { sprite->Stop(); });
}

void GuiButton::SetAllActive(bool isActive) {
    for (GuiButton *button : Buttons())
        button->SetActive(isActive);
}

void GuiButton::SetElementFactory(ElementFactory factory) {
    Factory() = factory;
}

GuiButton::ElementFactory GuiButton::GetElementFactory() {
    return Factory();
}

// [SECTION] Events and sounds

void GuiButton::SetEvent(EEvent *&slot, EEvent *event) {
    if (slot != event) delete slot;
    slot = event;
}

void GuiButton::SetClickEvent(EEvent *event) {
    SetEvent(clickEvent, event);
}

void GuiButton::SetRolloverEvent(EEvent *event) {
    SetEvent(rolloverEvent, event);
}

void GuiButton::SetRolloutEvent(EEvent *event) {
    SetEvent(rolloutEvent, event);
}

void GuiButton::SetSound(KSound *&slot, const std::string &fileName) {
    SoundSystem::ReleaseSample(slot);
    slot = fileName.empty() ? nullptr : SoundSystem::LoadSample(fileName, 100, false, 1);
}

void GuiButton::SetClickSound(const std::string &fileName) {
    SetSound(clickSound, fileName);
}

void GuiButton::SetRolloverSound(const std::string &fileName) {
    SetSound(rolloverSound, fileName);
}

void GuiButton::RaiseCopy(const EEvent *event) {
    if (event) EventHandler::TriggerEvents(event->Clone());
}

void GuiButton::OnRollOut() {
    ForEachSprite([](GuiSprite *sprite) {
        if (sprite->GetRollover()) sprite->Play();
    });
    RaiseCopy(rolloutEvent);
}

// [SECTION] Position presets

void GuiButton::SetPositionPreset(const std::string &presetName, int32_t presetX, int32_t presetY) {
    presets[presetName] = PositionPreset{static_cast<float>(presetX), static_cast<float>(presetY)};
}

GuiButton::PositionPreset GuiButton::GetPositionPreset(const std::string &presetName) const {
    auto found = presets.find(presetName);
    if (found == presets.end()) {
        DebugPrint(kChannelWarning, "GetPositionPreset()  Position preset '%s' has not been defined\n", presetName.c_str());
        return PositionPreset();
    }
    return found->second;
}

void GuiButton::SetPositionToPreset(const std::string &presetName) {
    auto found = presets.find(presetName);
    if (found == presets.end()) {
        DebugPrint(kChannelWarning, "SetPositionToPreset()  Position preset '%s' has not been defined\n",
                   presetName.c_str());
        return;
    }
    setPosition(found->second.x, found->second.y);
}

void GuiButton::AnimatePositionToPreset(const std::string &presetName, double delay, double duration,
                                        int32_t easing) {
    auto found = presets.find(presetName);
    if (found == presets.end()) {
        DebugPrint(kChannelWarning, "AnimatePositionToPreset()  Position preset '%s' has not been defined\n",
                   presetName.c_str());
        return;
    }
    animatePositionTo(found->second.x, found->second.y, delay, duration, easing);
}

// [SECTION] Element hooks

void GuiButton::setState(int32_t newState) {
    if (active) {
        if (newState == 0) {
            if (overlay) overlay->setVisible(true, false);
            ForEachSprite([](GuiSprite *sprite) { sprite->Rewind(); });
        } else {
            if (state == 0 && overlay) overlay->setVisible(false, false);
            if (newState == 3) {
                if (pressOffset && pressMovement && !pressedOffsetApplied) {
                    setPosition(x + 2.0f, y + 2.0f);
                    // The shadow stays where it was on screen.
                    if (shadow) shadow->setPosition(shadowOffsetX - 2.0f, shadowOffsetY - 2.0f);
                    pressedOffsetApplied = true;
                }
            } else if (newState == 1 || newState == 2 || newState == 4) {
                if (pressMovement && pressedOffsetApplied) {
                    setPosition(x - 2.0f, y - 2.0f);
                    if (shadow) shadow->setPosition(shadowOffsetX, shadowOffsetY);
                    pressedOffsetApplied = false;
                }
                if (animateSprites && (newState == 1 || newState == 2)) PlayStateSprites(newState);
            }
        }
    }
    // The element's own change, past the engine button's per-state pictures:
    // a game button draws through its children.
    KUIElement::setState(newState);
}

void GuiButton::PlayStateSprites(int32_t newState) {
    if (newState == 2) {
        PlayRolloverSprites(true);
        ForEachMeter([](GuiMeter *meter) { meter->onMouseOver(); });
    } else if (newState == 1) {
        PlayRolloverSprites(false);
        ForEachMeter([](GuiMeter *meter) { meter->onMouseLeave(); });
    }
}

void GuiButton::PlayRolloverSprites(bool forward) {
    ForEachSprite([forward](GuiSprite *sprite) {
        if (!sprite->GetRollover()) return;
        if (forward)
            sprite->Play();
        else
            sprite->PlayBackwards();
    });
}

void GuiButton::setText(const char *shownText) {
    DebugPrint(kChannelWarning,
               "GuiButton::setText(%s)  This method should no longer be used.  Use SetStringID() to ensure "
               "easier localization\n",
               shownText ? shownText : "");
}

void GuiButton::onDoneAnimating() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_DONE", this));
}

void GuiButton::HandleMessage(KUIMessage *message) {
    if (!message || !message->element || !message->element->hasClassTag("GuiButton")) return;
    auto *button = static_cast<GuiButton *>(message->element);
    if (!button->active) return;
    // The event goes last: a listener may delete the button.
    if (message->code == KUIButton::kMessageClick) {
        if (button->clickSound && !LoadingIndicator::IsShown()) button->clickSound->playSample();
        button->RaiseCopy(button->clickEvent);
    } else if (message->code == KUIMessage::kel(1)) {
        if (button->rolloverSound && !LoadingIndicator::IsShown()) button->rolloverSound->playSample();
        button->RaiseCopy(button->rolloverEvent);
    } else if (message->code == KUIMessage::kel(2)) {
        button->RaiseCopy(button->rolloutEvent);
    }
}
