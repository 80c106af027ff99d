#include "game/ui/widgets/GuiSortButton.h"

#include <algorithm>
#include <cstring>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

void show(KUIElement *element, bool on) {
    if (element) element->setVisible(on, false);
}

} // namespace

// [SECTION] GuiSortButton

GuiSortButton::GuiSortButton(KUIElement *parentElement, XMLData *node) : GuiButton(parentElement, node) {
    // Exact names; a later child of a name replaces an earlier one.
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        const char *childName = child->getName();
        if (!childName) continue;
        if (std::strcmp(childName, "spr_arrow_ascending") == 0) ascendingArrow = child;
        if (std::strcmp(childName, "spr_arrow_descending") == 0) descendingArrow = child;
        if (std::strcmp(childName, "background") == 0) background = dynamic_cast<GuiSprite *>(child);
    }
    InitWithXML(node);
    SetClickEvent(new EEventElement("EVENT_SORT_BUTTON_CLICKED", this));
    show(ascendingArrow, direction == 0);
    show(descendingArrow, direction != 0);
}

GuiSortButton::~GuiSortButton() = default;

KUIElement *GuiSortButton::Construct(KUIElement *parent, XMLData *node) {
    return new GuiSortButton(parent, node);
}

void GuiSortButton::InitWithXML(XMLData *node) {
    setName(node && node->HasProperty("name") ? node->GetProperty("name").c_str() : "");
    sortID = node && node->HasProperty("sortID") ? node->GetProperty("sortID") : std::string();
}

// [SECTION] GuiSortGroup

GuiSortGroup::GuiSortGroup(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    if (node) InitWithXML(node);
    EventHandler::appendMemberCallback("EVENT_SORT_BUTTON_CLICKED", this, &GuiSortGroup::OnSortButtonClicked);
}

GuiSortGroup::~GuiSortGroup() {
    EventHandler::RemoveEventsRelatedTo(this);
}

KUIElement *GuiSortGroup::Construct(KUIElement *parent, XMLData *node) {
    return new GuiSortGroup(parent, node);
}

void GuiSortGroup::RegisterFactoryRows() {
    GuiFactory::Register("sortgroup", Construct);
    GuiFactory::Register("sortbutton", GuiSortButton::Construct);
}

void GuiSortGroup::InitWithXML(XMLData *node) {
    if (!node) return;
    const auto intProperty = [node](const char *key) {
        return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
    };
    const int32_t offsetX = intProperty("offsetX");
    const int32_t offsetY = intProperty("offsetY");
    float right = 1.0f;
    float bottom = 1.0f;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *childNode = node->ChildAt(i);
        KUIElement *element = childNode ? GuiFactory::Create(childNode, this, nullptr) : nullptr;
        if (!element) continue;
        if (childNode->GetName() == "sortbutton") {
            if (auto *button = dynamic_cast<GuiSortButton *>(element)) buttons.push_back(button);
        }
        right = std::max(right, element->getX() + element->getWidth());
        bottom = std::max(bottom, element->getY() + element->getHeight());
    }
    setSize(right, bottom);
    setPosition(float(offsetX), float(offsetY));
}

void GuiSortGroup::OnSortButtonClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElement *>(event);
    auto *button = clicked ? dynamic_cast<GuiSortButton *>(clicked->GetElement()) : nullptr;
    if (!button) return;
    EventHandler::TriggerEvents(new EEventSortGroup("EVENT_SORTGROUP", button->sortID, button->direction));
    ShowActiveButton(button);
}

void GuiSortGroup::ShowActiveButton(GuiSortButton *button) {
    for (GuiSortButton *listed : buttons) {
        if (listed->background) listed->background->Rewind();
        show(listed->ascendingArrow, false);
        show(listed->descendingArrow, false);
    }
    if (!button) return;
    if (button->background) button->background->GotoLastFrame();
    show(button->direction == 0 ? button->ascendingArrow : button->descendingArrow, true);
}
