#include "game/ui/widgets/GuiScrollbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/IScrollable.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr size_t kMaxMaskFileName = 511;

int32_t truncated(double value) {
    return TessalyExtensions::TruncateToInt32(value);
}

// Every box alive, oldest first, for the wheel to find the one under the
// pointer.
std::vector<GuiScrollbox *> &LiveBoxes() {
    static std::vector<GuiScrollbox *> boxes;
    return boxes;
}

// Shown when it and each of its parents is, up to the root of the tree.
bool ShownOnScreen(const KUIElement *element) {
    for (; element; element = element->getParent()) {
        if (!element->visible) return false;
        if (element == KUIElement::s_root) return true;
    }
    return false;
}

} // namespace

GuiScrollbox::GuiScrollbox(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiScrollbox");
    Init();
    if (node) InitWithXML(node);
    LiveBoxes().push_back(this);
}

GuiScrollbox::~GuiScrollbox() {
    std::vector<GuiScrollbox *> &boxes = LiveBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    content = nullptr;
    scrollbar = nullptr;
    mask = nullptr;
    ReleaseMask();
    EventHandler::RemoveEventsRelatedTo(this);
    namedChildren.clear();
}

KUIElement *GuiScrollbox::Construct(KUIElement *parent, XMLData *node) {
    return new GuiScrollbox(parent, node);
}

void GuiScrollbox::RegisterFactoryRow() {
    GuiFactory::Register("scrollbox", Construct);
}

void GuiScrollbox::Init() {
    setSize(float(ScreenGeometry::LogicalWidth()), 900.0f);
    step = 20;
    offsetX = offsetY = 0;
    baseX = baseY = 0;
    animationDelay = 0;
    animationDuration = 250;
    scrollMode = kRowMode;
    dirty = true;
    content = nullptr;
    scrollbar = nullptr;
    mask = nullptr;
}

void GuiScrollbox::ReleaseMask() {
    if (maskGraphic) Draw::ReleaseImage(maskGraphic);
    maskGraphic = nullptr;
}

void GuiScrollbox::InitWithXML(XMLData *node) {
    if (!node) return;
    content = nullptr;
    scrollbar = nullptr;
    mask = nullptr;
    ReleaseMask();
    EventHandler::RemoveEventsRelatedTo(this);

    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(float(IntProperty(node, "offsetX")), float(IntProperty(node, "offsetY")));

    XMLData *maskNode = nullptr;
    for (int i = 0; i < node->GetChildCount(); i++) {
        XMLData *child = node->ChildAt(i);
        if (!child) continue;
        if (child->GetName() == "mask") {
            maskNode = child;
            maskPosition = i;
            continue;
        }
        KUIElement *built = GuiFactory::Create(child, this, nullptr);
        if (!built) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        if (!childName.empty()) namedChildren[childName] = built;
        if (child->GetName() == "scrollbar") scrollbar = static_cast<GuiScrollbar *>(built);
    }
    if (maskNode) BuildMask(maskNode);
    if (node->HasProperty("eventBase"))
        SetEventBase(node->GetProperty("eventBase"));
    else
        eventBase.clear();
}

void GuiScrollbox::BuildMask(XMLData *node) {
    ReleaseMask();
    XMLData *file = node ? node->GetChild("file") : nullptr;
    if (!file) return;
    std::string fileName = file->GetValue();
    if (fileName.size() > kMaxMaskFileName) fileName.resize(kMaxMaskFileName);
    maskGraphic = Draw::GetImage(fileName.c_str());
    mask = new KUIImage(this);
    mask->moveToIndex(maskPosition);
    mask->setPosition(float(IntProperty(node, "offsetX")), float(IntProperty(node, "offsetY")));
    const float w = maskGraphic ? float(truncated(maskGraphic->getWidth())) : 0.0f;
    const float h = maskGraphic ? float(truncated(maskGraphic->getHeight())) : 0.0f;
    mask->setSize(w, h);
    if (maskGraphic) mask->setGraphic(maskGraphic, 0.0f, 0.0f, w, h);
    mask->setClipping(true, kClipReferenceAlpha, false);
}

KUIElement *GuiScrollbox::GetNamedChild(const std::string &childKey) const {
    auto found = namedChildren.find(childKey);
    return found == namedChildren.end() ? nullptr : found->second;
}

void GuiScrollbox::SetEventBase(std::string base) {
    eventBase = std::move(base);
    if (scrollbar) {
        scrollbar->SetUpButtonEvent(MakeEventName("_UP"));
        scrollbar->SetDownButtonEvent(MakeEventName("_DOWN"));
        scrollbar->changeEventName = MakeEventName("_SLIDER_V_CHANGED");
        scrollbar->releaseEventName = MakeEventName("_SLIDER_V_RELEASED");
    } else {
        DebugPrint(kChannelError, "GuiScrollbox '%s': an event base without a scroll bar\n", getName());
    }
    EventHandler::RemoveEventsRelatedTo(this);
    EventHandler::appendMemberCallback("EVENT_GRIDAREA_ITEMS_CHANGED", this, &GuiScrollbox::OnItemsChanged);
    EventHandler::appendMemberCallback(MakeEventName("_UP"), this, &GuiScrollbox::OnScrollUp);
    EventHandler::appendMemberCallback(MakeEventName("_DOWN"), this, &GuiScrollbox::OnScrollDown);
    EventHandler::appendMemberCallback(MakeEventName("_SLIDER_V_CHANGED"), this,
                                       &GuiScrollbox::OnSliderChanged);
    EventHandler::appendMemberCallback(MakeEventName("_SLIDER_V_RELEASED"), this,
                                       &GuiScrollbox::OnSliderReleased);
}

// [SECTION] Content and bar

int32_t GuiScrollbox::MaskHeight() const {
    return mask ? truncated(mask->getHeight()) : 0;
}

IScrollableByRow *GuiScrollbox::Rows() const {
    return dynamic_cast<IScrollableByRow *>(content);
}

KUIElement *GuiScrollbox::ContentElement(const char *operation) const {
    KUIElement *element = content ? content->GetScrollElement() : nullptr;
    if (!element) DebugPrint(kChannelError, "GuiScrollbox '%s': %s without a content\n", getName(), operation);
    return element;
}

void GuiScrollbox::ScrollToTop() {
    if (scrollbar) scrollbar->SetScrollFraction(0.0f);
    if (KUIElement *element = content ? content->GetScrollElement() : nullptr) {
        // Without a mask the content stays under its own parent.
        if (mask) element->setParent(mask);
        baseX = truncated(element->getX());
        baseY = truncated(element->getY());
        offsetX = offsetY = 0;
    }
    dirty = true;
    UpdateScrollbar();
}

void GuiScrollbox::SetScrollPosition(int32_t row) {
    IScrollableByRow *rows = scrollMode == kRowMode ? Rows() : nullptr;
    if (!rows) return;
    rows->SetRow(row);
    offsetY = -rows->GetRowPosition(rows->GetRow());
    dirty = true;
    UpdateScrollbar();
}

void GuiScrollbox::UpdateScrollbar() {
    if (!scrollbar || !content) {
        DebugPrint(kChannelError, "GuiScrollbox '%s': no scroll bar or content to bring in line\n", getName());
        return;
    }
    const int32_t maskHeight = MaskHeight();
    const int32_t contentHeight = content->GetContentHeight();
    float fraction = 0.0f;
    bool hide = false;
    if (scrollMode == kPixelMode) {
        const int32_t range = contentHeight - maskHeight;
        if (range != 0) fraction = float(-double(offsetY) / double(range));
    } else {
        IScrollableByRow *rows = Rows();
        if (rows && rows->GetNumItems() > 0 && rows->GetMaxScrollableRowIndex() != 0)
            fraction = float(double(rows->GetRow()) / double(rows->GetMaxScrollableRowIndex()));
        else
            hide = true;
    }
    int32_t newThumbLength;
    if (contentHeight == 0) {
        newThumbLength = scrollbar->trackLength;
        scrollbar->setVisible(false, false);
    } else {
        double ratio = double(maskHeight) / double(contentHeight);
        if (ratio > 1.0) ratio = 1.0;
        newThumbLength = truncated(scrollbar->trackLength * ratio);
        scrollbar->setVisible(!(ratio == 1.0 || hide), false);
    }
    if (newThumbLength != scrollbar->thumbLength) {
        scrollbar->thumbLength = newThumbLength;
        scrollbar->BuildThumb();
    }
    scrollbar->SetScrollFraction(fraction);
}

void GuiScrollbox::update() {
    if (!dirty) return;
    PlaceContent();
    dirty = false;
}

void GuiScrollbox::PlaceContent() {
    KUIElement *element = content ? content->GetScrollElement() : nullptr;
    if (!element) return;
    const int32_t toX = baseX + offsetX;
    int32_t toY = baseY + offsetY;
    const int32_t lowest = MaskHeight() - baseY - content->GetContentHeight();
    if (toY < lowest) {
        toY = lowest;
        offsetY = toY - baseY;
    }
    if (toY > baseY) {
        toY = baseY;
        offsetY = 0;
    }
    element->animatePositionTo(float(toX), float(toY), animationDelay, animationDuration, KUIElement::kEaseLinear);
}

// [SECTION] Listeners

bool GuiScrollbox::ScrollAt(float x, float y, int32_t steps) {
    const std::vector<GuiScrollbox *> &boxes = LiveBoxes();
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        GuiScrollbox *shown = *box;
        if (!ShownOnScreen(shown) || !shown->content) continue;
        float localX = 0.0f, localY = 0.0f;
        shown->windowToLocal(x, y, &localX, &localY);
        const KUIElement *window = shown->mask ? static_cast<const KUIElement *>(shown->mask) : shown;
        if (localX < 0.0f || localY < 0.0f || localX >= window->getWidth() || localY >= window->getHeight())
            continue;
        for (int32_t i = 0; i < std::abs(steps); ++i) {
            if (steps > 0)
                shown->OnScrollUp(nullptr);
            else
                shown->OnScrollDown(nullptr);
        }
        return true;
    }
    return false;
}

void GuiScrollbox::OnScrollUp(EEvent *) {
    if (!ContentElement("a scroll up")) return;
    if (scrollMode == kPixelMode) {
        offsetY += step;
    } else if (IScrollableByRow *rows = Rows()) {
        rows->SetRow(rows->GetRow() - 1);
        offsetY = -rows->GetRowPosition(rows->GetRow());
    }
    dirty = true;
    UpdateScrollbar();
}

void GuiScrollbox::OnScrollDown(EEvent *) {
    if (!ContentElement("a scroll down")) return;
    if (scrollMode == kPixelMode) {
        offsetY -= step;
    } else if (IScrollableByRow *rows = Rows()) {
        rows->SetRow(rows->GetRow() + 1);
        offsetY = -rows->GetRowPosition(rows->GetRow());
    }
    dirty = true;
    UpdateScrollbar();
}

void GuiScrollbox::OnSliderChanged(EEvent *event) {
    auto *moved = dynamic_cast<EEventFloat *>(event);
    if (!moved || !ContentElement("a slider move")) return;
    offsetY = truncated(double(MaskHeight() - content->GetContentHeight()) * double(moved->GetFloat()));
    dirty = true;
}

void GuiScrollbox::OnSliderReleased(EEvent *) {
    IScrollableByRow *rows = scrollMode == kRowMode ? Rows() : nullptr;
    if (!rows) return;
    const int32_t range = MaskHeight() - content->GetContentHeight();
    // With nothing to scroll over, the first row.
    const double ratio = range != 0 ? double(offsetY) / double(range) : 0.0;
    const int32_t row = truncated(rows->GetMaxScrollableRowIndex() * ratio + 0.1);
    rows->SetRow(row);
    offsetY = -rows->GetRowPosition(row);
    dirty = true;
    UpdateScrollbar();
}

void GuiScrollbox::OnItemsChanged(EEvent *event) {
    auto *changed = dynamic_cast<EEventElement *>(event);
    KUIElement *element = content ? content->GetScrollElement() : nullptr;
    if (!changed || !element || changed->GetElement() != element) return;
    if (scrollMode == kRowMode) {
        if (IScrollableByRow *rows = Rows()) offsetY = -rows->GetRowPosition(rows->GetRow());
    }
    dirty = true;
    UpdateScrollbar();
}
