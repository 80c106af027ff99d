// GuiGenericFactory: builds the toolkit's base widgets from XML layout nodes
// by their tag, and re-stacks freshly built children by their "order". It is
// the fallback of the game's widget factory and the element factory a button
// uses for its child nodes until the game installs its own.
#pragma once

#include "game/ui/widgets/GuiFactory.h"

class KUIElement;
class XMLData;

class GuiGenericFactory {
public:
    using OrderTable = GuiOrderTable;

    virtual ~GuiGenericFactory() = default;

    // The widget of the node's tag (exact, case-sensitive) as a child of the
    // parent, filed in the order table when one is given; null for any other
    // tag or a null node.
    static KUIElement *Create(XMLData *node, KUIElement *parent, OrderTable *orderTable);
    // Gives the listed elements the first child positions of their parent:
    // ascending order value, equal values in build order.
    static void ApplyOrder(OrderTable *orderTable);
    // Makes the game's widget factory hand unknown tags to Create and
    // re-stack containers with ApplyOrder. Called at start-up.
    static void RegisterWithFactory();
};
