#include "game/ui/hud/GuiSleepInfo.h"

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GameUtilities.h"

GuiSleepInfo::GuiSleepInfo(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiSleepInfo");
    if (node) InitWithXML(node);
}

GuiSleepInfo::~GuiSleepInfo() {
    elements.clear();
}

KUIElement *GuiSleepInfo::Construct(KUIElement *parent, XMLData *node) {
    return new GuiSleepInfo(parent, node);
}

void GuiSleepInfo::RegisterFactoryRow() {
    GuiFactory::Register("sleep_info", Construct);
}

void GuiSleepInfo::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("rotation")) setRotation(FloatProperty(node, "rotation", 0.0f));
    if (node->HasProperty("scaleX") || node->HasProperty("scaleY"))
        setScaleXY(FloatProperty(node, "scaleX", 1.0f), FloatProperty(node, "scaleY", 1.0f));
    const int32_t atX = node->HasProperty("offsetX") ? TessalyExtensions::ParseInt(node->GetProperty("offsetX")) : 0;
    const int32_t atY = node->HasProperty("offsetY") ? TessalyExtensions::ParseInt(node->GetProperty("offsetY")) : 0;
    setPosition(static_cast<float>(atX), static_cast<float>(atY));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        KUIElement *built = GuiFactory::Create(child, this, nullptr);
        const bool named = child->HasProperty("name");
        const std::string childName = named ? child->GetProperty("name") : std::string();
        if (named && childName.empty()) continue;
        elements[childName] = built;
    }
    if (KUIElement *line = GetElement("SPR_LINE")) line->setVisible(false, false);
    setSize(1.0f, 1.0f);
}

KUIElement *GuiSleepInfo::GetElement(const std::string &childName) {
    auto found = elements.find(childName);
    return found == elements.end() ? nullptr : found->second;
}

void GuiSleepInfo::UpdateLine() {
    if (KUIElement *line = GetElement("SPR_LINE")) line->setVisible(true, false);
}
