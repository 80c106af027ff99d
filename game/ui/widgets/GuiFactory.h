// GuiFactory: widgets built from XML layout nodes.
//  [SECTION] Tags        the registry of tag → constructor that each widget's
//                        folder fills at start-up (so this folder names no
//                        later one); an unregistered tag goes to the generic
//                        factory when one is installed, else gives null
//  [SECTION] Templates   named widget nodes of the merged data's "templates"
//                        element, referred to, not copied
//  [SECTION] Containers  CreateAllFromXML builds every child of a container
//                        node under one parent, files the results in the
//                        caller's tables and re-stacks them by "order";
//                        ContainerAnimation is the record of an "anim" node
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KUIElement;
class XMLData;

// Elements built from one container, by ascending "order" value, each list
// in build order. Refers to the elements, does not own them.
using GuiOrderTable = std::map<int32_t, std::vector<KUIElement *>>;
// Builds one widget from a node as a child of the parent, filing it in the
// order table when one is given; null when the tag is not its own.
using GuiElementFactory = KUIElement *(*)(XMLData *node, KUIElement *parent, GuiOrderTable *order);
// Re-stacks the elements of an order table among their parent's children.
using GuiOrderApplier = void (*)(GuiOrderTable *order);

// A container's slide and scale, read from an "anim" node.
struct ContainerAnimation {
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    float fromScaleX = 1.0f;
    float fromScaleY = 1.0f;
    float toScaleX = 1.0f;
    float toScaleY = 1.0f;
    int32_t holdDelay = 0;
    int32_t duration = 0;

    // The defaults, replaced by each attribute present: positions read as
    // whole numbers, scales as fractions, times as whole milliseconds.
    static ContainerAnimation FromXML(XMLData *node);
};

class GuiFactory {
public:
    // A widget class's constructor from (parent, node).
    using Constructor = KUIElement *(*)(KUIElement *parent, XMLData *node);

    // [SECTION] Tags
    // Files the constructor under the tag (compared exactly); a later row
    // replaces an earlier one, a null constructor removes the row.
    static void Register(const std::string &tag, Constructor constructor);
    // The widget of the node's tag, a child of the parent, filed in the
    // order table under its "order" (0 when absent). An unregistered tag is
    // handed to the generic factory unchanged, which files by order itself.
    static KUIElement *Create(XMLData *node, KUIElement *parent, GuiOrderTable *order);
    // Set by the generic factory at start-up: its Create and ApplyOrder.
    static GuiElementFactory s_genericCreate;
    static GuiOrderApplier s_applyOrder;

    // [SECTION] Templates
    // Name (case-sensitive) to node of the merged data document.
    static std::map<std::string, XMLData *> TemplateTable;
    // Files every named child of the merged data's "templates" element; a
    // later name replaces an earlier one.
    static void LoadTemplates();
    static XMLData *GetTemplate(std::string name);
    // The widget of the named template, or null when there is no template
    // of that name.
    static KUIElement *CreateFromTemplate(std::string name, KUIElement *parent, GuiOrderTable *order);
};

// [SECTION] Containers
// Builds every child of the node (nothing for a null node) under the parent
// in document order, then re-stacks them by "order". Each table is optional:
// named elements (a non-empty "name"), local templates ("template" nodes),
// text elements ("text" widgets, named or not), antic elements ("antic"
// widgets with a name) and animations ("anim" nodes, under their name,
// empty included). Tags are compared ignoring case here.
void CreateAllFromXML(std::map<std::string, KUIElement *> *namedElements,
                      std::map<std::string, XMLData *> *localTemplates, XMLData *node, KUIElement *parent,
                      std::vector<KUIElement *> *textElements,
                      std::map<std::string, KUIElement *> *anticElements,
                      std::map<std::string, ContainerAnimation> *animations);
