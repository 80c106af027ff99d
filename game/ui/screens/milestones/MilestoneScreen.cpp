#include "game/ui/screens/milestones/MilestoneScreen.h"

#include <utility>

#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/GuiText.h"

MilestoneScreen::MilestoneScreen(std::string viewClass, const std::string &layout, std::string closeEventName)
    : View(std::move(viewClass)), closeEvent(std::move(closeEventName)) {
    LoadTemplate(layout);
    LeastScreen::ArmContinueButton(this, closeEvent.c_str());
}

void MilestoneScreen::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released))
        LeastScreen::Close(this);
    else
        ClickSoleButtonForKey(keyCode, released);
}

void MilestoneScreen::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}

KUIElement *MilestoneScreen::Element(const std::string &key) const {
    auto found = namedElements.find(key);
    return found == namedElements.end() ? nullptr : found->second;
}

GuiText *MilestoneScreen::Text(const std::string &key) const {
    return ElementAs<GuiText>(key, "GuiText");
}

bool MilestoneScreen::SetText(const std::string &key, const std::string &stringID,
                              const std::vector<std::string> &values) {
    GuiText *text = Text(key);
    if (!text) return false;
    return text->SetStringID(stringID, values);
}

void MilestoneScreen::SetShown(const std::string &key, bool shown) const {
    if (KUIElement *element = Element(key)) element->setVisible(shown, false);
}

bool MilestoneScreen::IsShown(const std::string &key) const {
    KUIElement *element = Element(key);
    return element && element->visible;
}
