#include "game/ui/widgets/GuiTicker.h"

#include <algorithm>

#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

constexpr float kTickerHeight = 30.0f;

int32_t Truncated(float value) {
    return static_cast<int32_t>(value);
}

} // namespace

// [SECTION] GuiTickerSymbol

GuiTickerSymbol::GuiTickerSymbol(KUIElement *parentElement, XMLData *templateNode)
    : KUIElement(parentElement) {
    addClassTag("GuiTickerSymbol");
    if (!templateNode) return;
    if (templateNode->HasProperty("name")) setName(templateNode->GetProperty("name").c_str());
    setPosition(static_cast<float>(IntProperty(templateNode, "offsetX", 0)),
                static_cast<float>(IntProperty(templateNode, "offsetY", 0)));
    setSize(static_cast<float>(IntProperty(templateNode, "width", 0)),
            static_cast<float>(IntProperty(templateNode, "height", 0)));
    for (int i = 0; i < templateNode->GetChildCount(); ++i) {
        KUIElement *part = GuiFactory::Create(templateNode->ChildAt(i), this, nullptr);
        if (!part) continue;
        const char *partName = part->getName();
        if (partName && *partName) symbolElements[partName] = part;
    }
}

GuiTickerSymbol::~GuiTickerSymbol() = default;

KUIElement *GuiTickerSymbol::GetElement(const std::string &partName) const {
    auto found = symbolElements.find(partName);
    return found != symbolElements.end() ? found->second : nullptr;
}

// [SECTION] GuiTicker

GuiTicker::GuiTicker(KUIElement *parentElement, XMLData *node) : KUILayout(parentElement) {
    addClassTag("GuiTicker");
    setSize(static_cast<float>(ScreenGeometry::LogicalWidth()), kTickerHeight);
    layout();
    if (node) InitWithXML(node);
}

GuiTicker::~GuiTicker() = default;

KUIElement *GuiTicker::Construct(KUIElement *parent, XMLData *node) {
    return new GuiTicker(parent, node);
}

void GuiTicker::RegisterFactoryRow() {
    GuiFactory::Register("ticker", Construct);
}

void GuiTicker::InitWithXML(XMLData *node) {
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(0.0f, static_cast<float>(IntProperty(node, "offsetY", 0)));
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child || !child->HasName("symbol") || !child->HasProperty("name")) continue;
        const std::string templateName = child->GetProperty("name");
        if (!templateName.empty()) symbolTemplates[templateName] = child;
    }
    msPerPixel = IntProperty(node, "msPerPixel", 10);
    if (node->HasProperty("autostart") &&
        TessalyExtensions::ToLower(node->GetProperty("autostart")) == "true")
        onDoneAnimating();
}

GuiTickerSymbol *GuiTicker::CreateTickerSymbol(const std::string &templateName) {
    auto found = symbolTemplates.find(templateName);
    if (found == symbolTemplates.end()) return nullptr;
    return new GuiTickerSymbol(this, found->second);
}

void GuiTicker::onDoneAnimating() {
    if (!children.head) return;
    int32_t startX = Truncated(x);

    // Symbols that have left on the left go to the end of the row; their
    // width is added to the start so the others stay where they are on
    // screen. Positions are those of the previous layout.
    for (int32_t moved = 0, count = children.count; moved < count; ++moved) {
        KUIElement *first = children.head;
        if (!(x + first->x + first->width <= 0.0f)) break;
        startX += Truncated(first->width);
        first->bringToFront();
    }

    // Fixed-gap row with each symbol's own width.
    mode = kRow;
    ignoreChildWidths = false;
    setCellWidth(0.0f);

    const float screenWidth =
        windowWidth > 0.0f ? windowWidth : static_cast<float>(ScreenGeometry::LogicalWidth());
    int32_t target = 0;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->x >= screenWidth) target -= Truncated(child->width);
    if (target == startX) return;

    setPosition(static_cast<float>(startX), y);
    const double duration = static_cast<double>(startX - target) * msPerPixel;
    animatePositionTo(static_cast<float>(target), y, 0.0, duration, kEaseLinear);
}

// [SECTION] Sizing

void SetSizeToChildrenExtent(KUIElement *element) {
    if (!element) return;
    int32_t right = 0;
    int32_t bottom = 0;
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        right = std::max(right, Truncated(child->x + child->width));
        bottom = std::max(bottom, Truncated(child->y + child->height));
    }
    element->setSize(static_cast<float>(right), static_cast<float>(bottom));
}

bool GuiTicker::RunThroughWindow(GuiSprite *window) {
    KGraphic *mask = window ? window->GetFrameGraphic(0) : nullptr;
    if (!mask) return false;
    // The building screens' panels start this far left of the screen's
    // right edge in both layouts; the window ends this much short of them.
    constexpr int32_t kPanelsFromEdge = 780;
    constexpr int32_t kGapToPanels = 10;
    const float shownWidth =
        std::max(0.0f, float(ScreenGeometry::LogicalWidth() - kPanelsFromEdge - kGapToPanels) - window->getX());
    const float shownHeight = window->getHeight();
    window->setFrame(0, mask, 0.0f, 0.0f, shownWidth, shownHeight);
    window->setSize(shownWidth, shownHeight);
    window->moveInFrontOf(this);
    setParent(window);
    setPosition(0.0f, 0.0f);
    window->setClipping(true, 0.1f, false);
    // Symbols beyond the window's end scroll in.
    windowWidth = shownWidth;
    return true;
}
