#include "engine/ui/KUISelector.h"

#include "engine/ui/KUIButton.h"

KUISelector::KUISelector(KUIElement *theParent) : KUILayout(theParent) {
    addClassTag("KUISelector");
}

std::vector<KUIButton *> KUISelector::buttonChildren() const {
    std::vector<KUIButton *> buttons;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->hasClassTag("KUIButton"))
            if (auto *button = dynamic_cast<KUIButton *>(child)) buttons.push_back(button);
    return buttons;
}

bool KUISelector::reportSelectionChange() {
    PassScope scope;
    onSelectionChanged();
    if (isDead(this)) return false;
    sendMessageCode(this, kMessageSelectionChanged, 0, 0, 0, 0, 0, 0);
    return !isDead(this);
}

void KUISelector::onSelectionChanged() {
    sendScriptMessage("onSelectionChanged");
}

void KUISelector::onChildrenChanged() {
    layout();
    if (!selectedButton) return;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child == selectedButton) return;
    selectedButton = nullptr;
    selectionChanged = true;
    reportSelectionChange();
}

void KUISelector::update() {
    // State hooks and handlers may delete buttons or the selector, so the
    // buttons are taken first and tested before every call.
    PassScope scope;
    const std::vector<KUIButton *> buttons = buttonChildren();
    bool changed = false;
    for (KUIButton *button : buttons) {
        if (isDead(button) || !button->clicked) continue;
        button->clicked = false;
        if (button != selectedButton) {
            selectedButton = button;
            selectionChanged = true;
            changed = true;
        }
    }
    if (!changed) return;

    for (KUIButton *button : buttons) {
        if (isDead(button)) continue;
        const int32_t current = button->getState();
        if (button == selectedButton) {
            if (current >= 1 && current != 4) button->setState(4);
        } else if (current == 4) {
            button->setState(1);
        }
        if (isDead(this)) return;
    }
    reportSelectionChange();
}

void KUISelector::clearSelection() {
    if (!selectedButton) return;
    selectedButton = nullptr;
    selectionChanged = true;
    PassScope scope;
    for (KUIButton *button : buttonChildren()) {
        if (isDead(button)) continue;
        if (button->getState() == 4) button->setState(1);
        if (isDead(this)) return;
    }
    reportSelectionChange();
}
