#include "game/ui/widgets/GuiQuantitySelector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIText.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiText.h"

namespace {

constexpr float kMinimumPageFraction = 0.0725f;
// A held + or - waits this many frames (about 0.4 s at 30 frames a
// second), then steps every kRepeatEveryFrames; after kTensAfter steps it
// counts in tens and after kHundredsAfter in hundreds, where the range is
// wide enough for them.
constexpr int32_t kRepeatDelayFrames = 12;
constexpr int32_t kRepeatEveryFrames = 2;
constexpr int32_t kTensAfter = 10;
constexpr int32_t kHundredsAfter = 20;

// Whether the button is pressed with the pointer still on it (a press on
// one of its children counts).
bool isHeld(const KUIElement *button) {
    if (!button || !button->visible || !button->enabled) return false;
    for (const KUIElement *up = KUIElement::s_pressedElement; up; up = up->getParent())
        if (up == button) return KUIElement::s_pressedElement->getState() == 3;
    return false;
}

// A whole number held to the int32 range, with grouped thousands.
std::string formatWhole(double value) {
    constexpr double low = double(std::numeric_limits<int32_t>::min());
    constexpr double high = double(std::numeric_limits<int32_t>::max());
    if (!(value == value)) value = 0.0;
    return FormatWithThousandsSeparator(int32_t(std::clamp(value, low, high)));
}

} // namespace

GuiQuantitySelector::GuiQuantitySelector(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiQuantitySelector");
    Init();
    InitWithXML(node);
}

GuiQuantitySelector::~GuiQuantitySelector() {
    EventHandler::RemoveEventsRelatedTo(this);
    delete resultEvent;
    resultEvent = nullptr;
}

KUIElement *GuiQuantitySelector::Construct(KUIElement *parent, XMLData *node) {
    return new GuiQuantitySelector(parent, node);
}

void GuiQuantitySelector::RegisterFactoryRow() {
    GuiFactory::Register("quantity_select", Construct);
}

void GuiQuantitySelector::Init() {
    using Self = GuiQuantitySelector;
    EventHandler::appendMemberCallback("EVENT_GUI_QUANTITY_SELECTOR_CANCEL", this, &Self::OnCancel);
    EventHandler::appendMemberCallback("EVENT_GUI_QUANTITY_SELECTOR_MORE", this, &Self::OnMore);
    EventHandler::appendMemberCallback("EVENT_GUI_QUANTITY_SELECTOR_LESS", this, &Self::OnLess);
    EventHandler::appendMemberCallback("EVENT_GUI_QUANTITY_SELECTOR_OK_AMOUNT", this, &Self::OnOk);
    EventHandler::appendMemberCallback("EVENT_SCROLLBAR_SLIDER_CHANGE", this, &Self::OnSliderChanged);
    EventHandler::appendMemberCallback("EVENT_SCROLLBAR_SLIDER_ON_UP", this, &Self::OnSliderReleased);
    maximum = 1.0f;
    unitValue = 0;
    title = amountLabel = secondLabel = nullptr;
    currentAmount = total = nullptr;
    slider = nullptr;
    moreButton = lessButton = okButton = cancelButton = nullptr;
}

void GuiQuantitySelector::InitWithXML(XMLData *node) {
    if (node) {
        const auto intProperty = [node](const char *key) {
            return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
        };
        if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
        setPosition(float(intProperty("offsetX")), float(intProperty("offsetY")));
        for (int i = 0; i < node->GetChildCount(); ++i) {
            XMLData *childNode = node->ChildAt(i);
            KUIElement *element = childNode ? GuiFactory::Create(childNode, this, nullptr) : nullptr;
            if (!element) continue;
            const std::string childName = childNode->HasProperty("name") ? childNode->GetProperty("name") : "";
            const auto button = [element](const char *eventName) {
                auto *built = dynamic_cast<GuiButton *>(element);
                if (built) built->SetClickEvent(new EEventElement(eventName, built));
                return built;
            };
            if (childName == "title") {
                title = element;
            } else if (childName == "amt_label") {
                amountLabel = element;
            } else if (childName == "current_amt") {
                currentAmount = dynamic_cast<GuiText *>(element);
            } else if (childName == "slider_amt") {
                slider = dynamic_cast<GuiSlider *>(element);
                if (!slider) continue;
                // The knob stretches with the page fraction, its 16-pixel
                // ends kept.
                for (int32_t s : {1, 3, 2}) {
                    slider->getThumb()->setStateSlicing(s, true, 16, 16, false, 0, 0);
                    slider->stretchThumbX[s] = true;
                    slider->stretchThumbY[s] = false;
                }
            } else if (childName == "amt_label2" || childName == "current_amt2") {
                if (auto *text = dynamic_cast<KUIText *>(element)) text->setText(" ");
                if (childName == "amt_label2") {
                    secondLabel = element;
                } else {
                    total = dynamic_cast<GuiText *>(element);
                }
            } else if (childName == "more") {
                moreButton = button("EVENT_GUI_QUANTITY_SELECTOR_MORE");
            } else if (childName == "less") {
                lessButton = button("EVENT_GUI_QUANTITY_SELECTOR_LESS");
            } else if (childName == "ok") {
                okButton = button("EVENT_GUI_QUANTITY_SELECTOR_OK_AMOUNT");
            } else if (childName == "back_cancel") {
                cancelButton = button("EVENT_GUI_QUANTITY_SELECTOR_CANCEL");
            }
        }
    }
    if (slider) slider->setValueAndNotify(0.0f);
    setSize(1, 1);
}

void GuiQuantitySelector::SetRange(float, float newMaximum) {
    maximum = std::floor(newMaximum);
    // No cash on hand and the like: nothing to choose.
    if (!(maximum >= 1.0f)) maximum = 0.0f;
    if (slider) {
        const float fraction = maximum >= 1.0f ? 1.0f / maximum : 1.0f;
        slider->setPageFraction(std::max(fraction, kMinimumPageFraction));
        if (maximum < 1.0f) slider->setValueAndNotify(0.0f);
    }
    UpdateTexts();
}

void GuiQuantitySelector::SetTexts(std::string label, int32_t unit) {
    unitValue = unit;
    if (auto *text = dynamic_cast<KUIText *>(secondLabel)) text->setText(label.c_str());
    UpdateTexts();
}

void GuiQuantitySelector::SetAmount(float amount) {
    amount = std::min(amount, maximum);
    amount = std::max(amount, 0.0f);
    if (!slider) return;
    slider->setValueAndNotify(maximum >= 1.0f ? amount / maximum : 0.0f);
}

void GuiQuantitySelector::SetResultEvent(EEventStringFloat *event) {
    if (event == resultEvent) return;
    delete resultEvent;
    resultEvent = event;
}

float GuiQuantitySelector::GetAmount() const {
    if (!slider || !(maximum >= 1.0f)) return 0.0f;
    return float(TessalyExtensions::Round(maximum * slider->getValue()));
}

void GuiQuantitySelector::UpdateTexts() {
    const float amount = GetAmount();
    if (currentAmount) currentAmount->SetStringValues(formatWhole(amount), "", "");
    if (unitValue != 0 && total)
        total->SetStringValues(formatWhole(std::floor(double(unitValue) * double(amount))), "", "");
}

bool GuiQuantitySelector::From(EEvent *event, const GuiButton *button) {
    auto *element = dynamic_cast<EEventElement *>(event);
    return button && element && element->GetElement() == button;
}

void GuiQuantitySelector::Raise(float amount) {
    if (!resultEvent) return;
    EEventStringFloat *copy = resultEvent->Clone();
    copy->value = amount;
    EventHandler::TriggerEvents(copy);
}

void GuiQuantitySelector::OnCancel(EEvent *event) {
    if (From(event, cancelButton)) Raise(0.0f);
}

// A click steps by one; the release that ends a hold which already counted
// adds nothing more.
void GuiQuantitySelector::OnMore(EEvent *event) {
    if (!From(event, moreButton)) return;
    if (heldSteps == 0) SetAmount(GetAmount() + 1.0f);
    heldFrames = heldSteps = 0;
}

void GuiQuantitySelector::OnLess(EEvent *event) {
    if (!From(event, lessButton)) return;
    if (heldSteps == 0) SetAmount(GetAmount() - 1.0f);
    heldFrames = heldSteps = 0;
}

void GuiQuantitySelector::update() {
    const bool more = isHeld(moreButton);
    if (!more && !isHeld(lessButton)) {
        heldFrames = heldSteps = 0;
        return;
    }
    ++heldFrames;
    if (heldFrames < kRepeatDelayFrames || (heldFrames - kRepeatDelayFrames) % kRepeatEveryFrames != 0) return;
    float step = 1.0f;
    if (heldSteps >= kHundredsAfter && maximum >= 1000.0f)
        step = 100.0f;
    else if (heldSteps >= kTensAfter && maximum >= 100.0f)
        step = 10.0f;
    ++heldSteps;
    SetAmount(GetAmount() + (more ? step : -step));
}

void GuiQuantitySelector::OnOk(EEvent *event) {
    if (From(event, okButton)) Raise(GetAmount());
}

void GuiQuantitySelector::OnSliderChanged(EEvent *) {
    UpdateTexts();
}

void GuiQuantitySelector::OnSliderReleased(EEvent *) {
    SetAmount(GetAmount());
    UpdateTexts();
}
