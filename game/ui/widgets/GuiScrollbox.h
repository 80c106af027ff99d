// GuiScrollbox: a masked window through which a content element is seen,
// moved up and down by a GuiScrollbar child. Built from the tag
// "scrollbox" with its children (the bar, a "mask", decorations); the
// screen that owns the content attaches it and calls ScrollToTop. Box and
// bar talk through events named after the box's event base. Row mode
// (content implementing IScrollableByRow) steps by whole rows; pixel mode
// by a fixed step. Offsets change at once; the content follows over 250 ms.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiScrollbar;
class IScrollable;
class IScrollableByRow;
class KGraphic;
class KUIImage;
class XMLData;

class GuiScrollbox : public KUIElement {
public:
    // The alpha below which a clipping mask's pixels do not show what it clips.
    static constexpr float kClipReferenceAlpha = 0.1f;
    enum ScrollMode : int32_t { kPixelMode = 0, kRowMode = 1 };

    explicit GuiScrollbox(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiScrollbox() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void Init();
    void InitWithXML(XMLData *node);
    void BuildMask(XMLData *node);
    void SetEventBase(std::string base);
    std::string MakeEventName(const std::string &suffix) const { return eventBase + suffix; }

    // Takes the content in under the mask and resets the offsets.
    void ScrollToTop();
    // Row mode only.
    void SetScrollPosition(int32_t row);
    // Thumb length, visibility and place from the content.
    void UpdateScrollbar();
    void PlaceContent();
    void update() override;

    // The pointer's wheel at (x, y) of the window: the front-most shown box
    // whose window holds the point scrolls by `steps` (positive up); false
    // when no box is there.
    static bool ScrollAt(float x, float y, int32_t steps);

    void OnScrollUp(EEvent *event);
    void OnScrollDown(EEvent *event);
    void OnSliderChanged(EEvent *event);
    void OnSliderReleased(EEvent *event);
    void OnItemsChanged(EEvent *event);

    GuiScrollbar *GetScrollbar() const { return scrollbar; }
    KUIImage *GetMask() const { return mask; }
    KUIElement *GetNamedChild(const std::string &childKey) const;

    // [SECTION] Record
    // Not owned; set by the screen that owns the content.
    IScrollable *content = nullptr;
    int32_t maskPosition = 0;
    bool dirty = true;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t baseX = 0;
    int32_t baseY = 0;
    int32_t animationDelay = 0;
    int32_t animationDuration = 250;
    std::string eventBase;
    std::map<std::string, KUIElement *> namedChildren;
    int32_t step = 20;
    int32_t scrollMode = kRowMode;

private:
    int32_t MaskHeight() const;
    IScrollableByRow *Rows() const;
    // The content's element, or null (with a note) when there is none.
    KUIElement *ContentElement(const char *operation) const;
    void ReleaseMask();

    GuiScrollbar *scrollbar = nullptr;
    KGraphic *maskGraphic = nullptr;
    KUIImage *mask = nullptr;
};
