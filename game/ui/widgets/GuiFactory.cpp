#include "game/ui/widgets/GuiFactory.h"

#include <cctype>

#include "game/framework/GameData.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {

std::map<std::string, GuiFactory::Constructor> &Registry() {
    static std::map<std::string, GuiFactory::Constructor> rows;
    return rows;
}

bool SameIgnoringCase(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// Present attributes only: GetProperty would add an empty one.
int32_t IntAttribute(XMLData *node, const char *key, int32_t fallback) {
    return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : fallback;
}

float FloatAttribute(XMLData *node, const char *key, float fallback) {
    return node->HasProperty(key) ? TessalyExtensions::ParseFloat(node->GetProperty(key)) : fallback;
}

} // namespace

GuiElementFactory GuiFactory::s_genericCreate = nullptr;
GuiOrderApplier GuiFactory::s_applyOrder = nullptr;
std::map<std::string, XMLData *> GuiFactory::TemplateTable;

ContainerAnimation ContainerAnimation::FromXML(XMLData *node) {
    ContainerAnimation record;
    record.fromX = static_cast<float>(IntAttribute(node, "fromX", 0));
    record.fromY = static_cast<float>(IntAttribute(node, "fromY", 0));
    record.toX = static_cast<float>(IntAttribute(node, "toX", 0));
    record.toY = static_cast<float>(IntAttribute(node, "toY", 0));
    record.fromScaleX = FloatAttribute(node, "fromScaleX", 1.0f);
    record.fromScaleY = FloatAttribute(node, "fromScaleY", 1.0f);
    record.toScaleX = FloatAttribute(node, "toScaleX", 1.0f);
    record.toScaleY = FloatAttribute(node, "toScaleY", 1.0f);
    record.holdDelay = IntAttribute(node, "holdDelay", 0);
    record.duration = IntAttribute(node, "duration", 0);
    return record;
}

// [SECTION] Tags

void GuiFactory::Register(const std::string &tag, Constructor constructor) {
    if (constructor)
        Registry()[tag] = constructor;
    else
        Registry().erase(tag);
}

KUIElement *GuiFactory::Create(XMLData *node, KUIElement *parent, GuiOrderTable *order) {
    if (!node) return nullptr;
    auto row = Registry().find(node->GetName());
    if (row == Registry().end()) return s_genericCreate ? s_genericCreate(node, parent, order) : nullptr;
    KUIElement *element = row->second(parent, node);
    if (element && order) (*order)[IntAttribute(node, "order", 0)].push_back(element);
    return element;
}

// [SECTION] Templates

void GuiFactory::LoadTemplates() {
    XMLData *templates = g_gameData ? g_gameData->GetChild("templates") : nullptr;
    if (!templates) return;
    for (int i = 0; i < templates->GetChildCount(); ++i) {
        XMLData *child = templates->ChildAt(i);
        if (child && child->HasProperty("name")) TemplateTable[child->GetProperty("name")] = child;
    }
}

XMLData *GuiFactory::GetTemplate(std::string name) {
    auto found = TemplateTable.find(name);
    return found == TemplateTable.end() ? nullptr : found->second;
}

KUIElement *GuiFactory::CreateFromTemplate(std::string name, KUIElement *parent, GuiOrderTable *order) {
    XMLData *node = GetTemplate(name);
    if (!node) {
        NameRegistry::NoteFailedLookup("template", name);
        return nullptr;
    }
    return Create(node, parent, order);
}

// [SECTION] Containers

void CreateAllFromXML(std::map<std::string, KUIElement *> *namedElements,
                      std::map<std::string, XMLData *> *localTemplates, XMLData *node, KUIElement *parent,
                      std::vector<KUIElement *> *textElements,
                      std::map<std::string, KUIElement *> *anticElements,
                      std::map<std::string, ContainerAnimation> *animations) {
    if (!node) return;
    GuiOrderTable order;
    // By index: a widget reading its own node may move the container's
    // shared child cursor.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child) break;
        const std::string name = child->GetProperty("name");
        const std::string tag = child->GetName();
        KUIElement *element = GuiFactory::Create(child, parent, &order);
        if (element) {
            if (!name.empty()) {
                if (namedElements) (*namedElements)[name] = element;
                if (anticElements && SameIgnoringCase(tag, "antic")) (*anticElements)[name] = element;
            }
            if (textElements && SameIgnoringCase(tag, "text")) textElements->push_back(element);
        } else if (animations && SameIgnoringCase(tag, "anim")) {
            (*animations)[name] = ContainerAnimation::FromXML(child);
        } else if (localTemplates && SameIgnoringCase(tag, "template")) {
            (*localTemplates)[name] = child;
        }
    }
    if (GuiFactory::s_applyOrder) GuiFactory::s_applyOrder(&order);
}
