#include "game/ui/widgets/GuiScrollbar.h"

#include <cmath>
#include <memory>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kOldThumbDescriptor = 1500;

GuiButton *makeArrow(KUIElement *bar, const char *file) {
    auto *arrow = new GuiButton(bar, nullptr);
    arrow->AddSprite(file, -1, -1, "");
    return arrow;
}

} // namespace

// [SECTION] Scroll bar

GuiScrollbar::GuiScrollbar(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiScrollbar");
    upArrow = makeArrow(this, kUpArrowFile);
    downArrow = makeArrow(this, kDownArrowFile);
    if (node) InitWithXML(node);
    Init();
}

GuiScrollbar::~GuiScrollbar() {
    // The sprites showing the graphics go first, so no child is left
    // holding a freed graphic.
    delete track;
    track = nullptr;
    delete thumb;
    thumb = nullptr;
    delete trackGraphic;
    trackGraphic = nullptr;
    delete thumbGraphic;
    thumbGraphic = nullptr;
    upArrow = nullptr;
    downArrow = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
}

KUIElement *GuiScrollbar::Construct(KUIElement *parent, XMLData *node) {
    return new GuiScrollbar(parent, node);
}

void GuiScrollbar::RegisterFactoryRow() {
    GuiFactory::Register("scrollbar", Construct);
}

void GuiScrollbar::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(float(IntProperty(node, "offsetX")), float(IntProperty(node, "offsetY")));
    if (node->HasProperty("height")) {
        trackLength = IntProperty(node, "height");
        thumbLength = trackLength;
    } else {
        thumbLength = 0;
    }
    setSize(upArrow->getWidth(), float(trackLength + ArrowHeight(upArrow) + ArrowHeight(downArrow)));
}

void GuiScrollbar::Init() {
    fraction = 0.0f;
    dragging = false;
    pressPointerY = 0;
    dragStartThumbY = 0;
    upArrow->setPosition(0.0f, float(1 - ArrowHeight(upArrow)));
    downArrow->setPosition(0.0f, float(trackLength - 3));
    // The up arrow stands above the bar's top. A pointer test passes over
    // an element whose box, grown by its children's boxes only, misses the
    // point: the bar's own box reaches up over the arrow, so that the box
    // holding the bar (a list's scroll box) lets a click reach it.
    auto *reach = new KUIBounds();
    reach->setRectangle(0.0f, upArrow->getY(), getWidth(), getHeight());
    setBounds(reach, false);
    BuildTrack();
    BuildThumb();
    upArrow->bringToFront();
    downArrow->bringToFront();
    setInteractive(true);
    SetUpButtonEvent("EVENT_SCROLLBAR_UP_BUTTON");
    SetDownButtonEvent("EVENT_SCROLLBAR_DOWN_BUTTON");
    changeEventName = "EVENT_SCROLLBAR_SLIDER_CHANGE";
}

int32_t GuiScrollbar::ArrowHeight(GuiButton *arrow) const {
    return arrow ? TessalyExtensions::TruncateToInt32(arrow->getHeight()) : 0;
}

void GuiScrollbar::SetUpButtonEvent(std::string eventName) {
    upEventName = std::move(eventName);
    if (upArrow) upArrow->SetClickEvent(new EEventString(upEventName, getName()));
}

void GuiScrollbar::SetDownButtonEvent(std::string eventName) {
    downEventName = std::move(eventName);
    if (downArrow) downArrow->SetClickEvent(new EEventString(downEventName, getName()));
}

// [SECTION] Three-part graphics

KGraphic *GuiScrollbar::BuildThreePart(const char *const files[3], int32_t middleRows,
                                       std::vector<uint32_t> &buffer) {
    KImage parts[3];
    for (int i = 0; i < 3; i++)
        Draw::LoadImageData(&parts[i], files[i]);
    const int32_t w = parts[0].getWidth();
    if (!parts[0].getPixels() || !parts[1].getPixels() || !parts[2].getPixels() || w <= 0 ||
        parts[1].getWidth() != w || parts[2].getWidth() != w) {
        DebugPrint(kChannelError, "GuiScrollbar: the three parts of '%s' are missing or of unequal width\n", files[0]);
        return nullptr;
    }
    if (middleRows < 0) middleRows = 0;
    const int32_t middleHeight = parts[1].getHeight();
    if (middleRows > 0 && middleHeight <= 0) return nullptr;
    const int64_t rows = int64_t(parts[0].getHeight()) + middleRows + parts[2].getHeight();
    if (rows <= 0 || rows * w * 4 > KImage::kMaxPixelBytes) {
        DebugPrint(kChannelError, "GuiScrollbar: no graphic of %lld rows for '%s'\n", static_cast<long long>(rows),
                   files[0]);
        return nullptr;
    }
    buffer.assign(size_t(rows) * size_t(w), 0);
    uint32_t *out = buffer.data();
    auto copyRow = [&](const KImage &image, int32_t row) {
        const uint32_t *in = image.getPixels() + size_t(row) * size_t(w);
        out = std::copy(in, in + w, out);
    };
    for (int32_t r = 0; r < parts[0].getHeight(); r++)
        copyRow(parts[0], r);
    for (int32_t r = 0; r < middleRows; r++)
        copyRow(parts[1], std::min(r, middleHeight - 1));
    for (int32_t r = 0; r < parts[2].getHeight(); r++)
        copyRow(parts[2], r);

    KGraphic *graphic = KRenderer::newGraphicForRenderer();
    if (!graphic) return nullptr;
    if (!graphic->makeFromPixels(buffer.data(), w, int32_t(rows), true, true, false, nullptr)) {
        delete graphic;
        return nullptr;
    }
    return graphic;
}

void GuiScrollbar::BuildTrack() {
    delete trackGraphic;
    trackGraphic = nullptr;
    delete track;
    track = nullptr;
    KImage top, bottom;
    Draw::LoadImageData(&top, kTrackFiles[0]);
    Draw::LoadImageData(&bottom, kTrackFiles[2]);
    const int32_t full = trackLength + ArrowHeight(upArrow) + ArrowHeight(downArrow);
    trackGraphic = BuildThreePart(kTrackFiles, full - top.getHeight() - bottom.getHeight(), trackPixels);
    track = new GuiSprite(this, 0, false);
    track->AddFrameGraphic(trackGraphic, 1);
    track->SetReleaseImages(false);
    track->setPosition(0.0f, upArrow ? upArrow->getY() : 0.0f);
    track->setInteractive(false);
}

void GuiScrollbar::BuildThumb() {
    delete thumbGraphic;
    thumbGraphic = nullptr;
    KImage top, bottom;
    Draw::LoadImageData(&top, kThumbFiles[0]);
    Draw::LoadImageData(&bottom, kThumbFiles[2]);
    const int32_t ends = top.getHeight() + bottom.getHeight();
    thumbGraphic = BuildThreePart(kThumbFiles, thumbLength >= ends ? thumbLength - ends : 1, thumbPixels);
    if (thumb) PendingGarbage::Add(kOldThumbDescriptor, thumb);
    thumb = new GuiScrollbarThumb(this);
    thumb->AddFrameGraphic(thumbGraphic, 1);
    thumb->SetReleaseImages(false);
    thumb->setPosition(0.0f, float(Travel()) * fraction);
}

// [SECTION] Thumb place and dragging

void GuiScrollbar::SetScrollFraction(float f) {
    if (!(f >= 0.0f)) f = 0.0f; // NaN included
    if (f > 1.0f) f = 1.0f;
    fraction = f;
    if (thumb) thumb->setPosition(0.0f, f * float(Travel()));
}

void GuiScrollbar::SetDragging(bool on) {
    dragging = on;
    if (on) {
        pressPointerY = ScreenGeometry::GetMouseY();
        dragStartThumbY = thumb ? TessalyExtensions::TruncateToInt32(thumb->getY()) : 0;
    } else {
        EventHandler::TriggerEvents(new EEvent(releaseEventName));
    }
}

void GuiScrollbar::onDown() {
    SetDragging(true);
    // The thumb's centre goes under the pointer.
    float windowX = 0.0f, windowY = 0.0f;
    localToWindow(0.0f, 0.0f, &windowX, &windowY);
    const int32_t top = ScreenGeometry::ScreenToGameY(TessalyExtensions::TruncateToInt32(windowY));
    int32_t start = TessalyExtensions::TruncateToInt32(double(pressPointerY) - top - thumbLength / 2);
    if (start > Travel()) start = Travel();
    if (start < 0) start = 0;
    dragStartThumbY = start;
}

void GuiScrollbar::onPressEnded() {
    SetDragging(false);
}

void GuiScrollbar::update() {
    if (!dragging || !thumb) return;
    int32_t thumbY = dragStartThumbY - pressPointerY + ScreenGeometry::GetMouseY();
    if (thumbY > Travel()) thumbY = Travel();
    if (thumbY < 0) thumbY = 0;
    thumb->setPosition(0.0f, float(thumbY));
    // Without travel the thumb cannot move: no fraction to report.
    if (Travel() <= 0) return;
    float f = float(thumbY) / float(Travel());
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    if (f == fraction) return;
    fraction = f;
    EventHandler::TriggerEvents(new EEventFloat(changeEventName, f));
}

// [SECTION] Thumb

GuiScrollbarThumb::GuiScrollbarThumb(KUIElement *parentElement)
    : GuiSprite(parentElement, static_cast<XMLData *>(nullptr)) {
    interactive = true;
}

GuiScrollbar *GuiScrollbarThumb::Bar() const {
    KUIElement *owner = getParent();
    return owner && owner->hasClassTag("GuiScrollbar") ? static_cast<GuiScrollbar *>(owner) : nullptr;
}

void GuiScrollbarThumb::onDown() {
    if (GuiScrollbar *bar = Bar()) bar->SetDragging(true);
}

void GuiScrollbarThumb::onPressEnded() {
    if (GuiScrollbar *bar = Bar()) bar->SetDragging(false);
}
