#include "game/ui/widgets/GuiCheckLabel.h"

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"

GuiCheckLabel::GuiCheckLabel(KUIElement *parentElement, bool isChecked, XMLData *node)
    : KUIElement(parentElement) {
    addClassTag("GuiCheckLabel");
    setSize(20.0f, 20.0f);
    SetChecked(isChecked);
    if (node) InitWithXML(node);
}

void GuiCheckLabel::InitWithXML(XMLData *node) {
    label = nullptr;
    if (node) {
        using TessalyExtensions::ParseInt;
        if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
        int32_t offsetX = node->HasProperty("offsetX") ? ParseInt(node->GetProperty("offsetX")) : 0;
        int32_t offsetY = node->HasProperty("offsetY") ? ParseInt(node->GetProperty("offsetY")) : 0;
        setPosition(static_cast<float>(offsetX), static_cast<float>(offsetY));

        if (XMLData *child = node->GetChildWithProperty("sprite", "name", "background"))
            new GuiSprite(this, child);
        if (XMLData *child = node->GetChildWithProperty("sprite", "name", "box"))
            box = new GuiSprite(this, child);
        if (XMLData *child = node->GetChildWithProperty("sprite", "name", "check")) {
            check = new GuiSprite(this, child);
            check->setVisible(checked, false);
        }
        if (XMLData *child = node->GetChildWithProperty("sprite", "name", "ex")) {
            cross = new GuiSprite(this, child);
            crossed = !checked;
            cross->setVisible(crossed, false);
        }
        if (XMLData *child = node->GetChildWithProperty("text", "name", "label"))
            label = new GuiText(this, child);
    }
    FitSizeToChildren(this);
}

void GuiCheckLabel::SetChecked(bool on) {
    checked = on;
    if (check) check->setVisible(on, false);
}

void GuiCheckLabel::SetCrossed(bool on) {
    crossed = on;
    if (cross) cross->setVisible(on, false);
}

void GuiCheckLabel::SetStringID(const std::string &id, const std::vector<std::string> &values) {
    if (label) {
        if (values.empty())
            label->SetStringID(id);
        else
            label->SetStringID(id, values);
    }
    FitSizeToChildren(this);
}

void GuiCheckLabel::SetStringID(const std::string &id, const std::string &text) {
    if (label) label->SetStringID(id, text, std::string(), std::string());
    FitSizeToChildren(this);
}
