// GuiTip: the tooltip panel, a nine-piece frame that fades in while the
// pointer rests on a bound button, and the slot of the one tooltip shown.
//  - The contents come from a named definition of the merged data's
//    "tooltips" element, built with the widget factory; what changes from
//    one showing to the next is the list of substitution values.
//  - Placement comes from a screen's "tooltip" element: fixed, or floating
//    beside the pointer; a bottom-aligned tooltip grows upwards.
//  - Buttons bound with AddTooltip raise "EVENT_TOOLTIP_SHOW" and
//    "EVENT_TOOLTIP_HIDE" naming the tooltip; at most one is shown.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/EventRecords.h"

class EEvent;
class EEventTip;
class GuiButton;
class GuiSprite;
class GuiText;
class XMLData;

class GuiTip : public KUIElement {
public:
    enum FloatMode : int32_t {
        kFloatNone = 0,
        kFloatLeft = 1,
        kFloatRight = 2,
        kFloatAbove = 3,
        kFloatBelow = 4
    };

    explicit GuiTip(KUIElement *parentElement, XMLData *node = nullptr);
    // Empties the shown-tip slot when it holds this tooltip.
    ~GuiTip() override;
    GuiTip(const GuiTip &) = delete;
    GuiTip &operator=(const GuiTip &) = delete;

    // The factory's maker for the tag "tooltip": the class by the node's
    // "type" ("item", "course", "job", "upgrade", else plain); null for a
    // null node.
    static KUIElement *CreateTip(XMLData *node, KUIElement *parentElement);
    // Files CreateTip as the widget factory's row "tooltip".
    static void RegisterFactoryRow();

    // Placement and behaviour keys of a screen's "tooltip" element.
    void initFromXML(XMLData *node);
    // Rebuilds the contents from the named definition; a name the data does
    // not hold leaves them empty and the size unchanged.
    void initWithTip(const std::string &tipName);

    // Shows the tooltip with the event's text when the event names it.
    virtual void Show(EEventTip *event);
    // Fills the tooltip from the text; the content kinds override it.
    virtual void SetText(NotificationText newText);
    // Shows the tooltip, files it as the shown one and fades it in after a
    // pause; a tooltip shown before is hidden at once.
    void Show();
    // Hides the tooltip; the slot is the caller's to empty.
    void Hide();

    // Makes the button raise this tooltip's show and hide events on rollover
    // and rollout; a shown tooltip describing the same record takes the new
    // values at once.
    void AddTooltip(GuiButton *button, NotificationText newText);
    // The text of the shown tooltip; only while one is shown.
    static NotificationText GetShownText();
    const NotificationText &GetText() const { return text; }
    KUIElement *GetContent() const { return content; }
    // Counts the builds of the contents, so that a holder of a content
    // element can tell whether a rebuild has deleted it.
    int32_t GetContentBuilds() const { return contentBuilds; }
    // A content element or sub-template by its "name", or null.
    KUIElement *GetElement(const std::string &key) const;
    XMLData *GetTemplate(const std::string &templateName) const;
    const std::vector<GuiText *> &GetTexts() const { return texts; }
    bool IsAutoHeight() const { return autoHeight; }
    int32_t GetAutoHeightExtra() const { return autoHeightExtra; }

    // Listeners of "EVENT_TOOLTIP_SHOW" and "EVENT_TOOLTIP_HIDE". The event's
    // tooltip is only compared, never used: buttons keep their events after
    // the tooltip may be gone.
    void OnTooltipShow(EEvent *event);
    void OnTooltipHide(EEvent *event);

    // Lays out the frame for the size, then sizes the element; a tooltip
    // aligned to the bottom grows upwards from its base.
    void setSize(float newWidth, float newHeight) override;
    // Follows the pointer when floating, not fixed and visible.
    void update() override;
    // The position a floating tooltip takes for the pointer at (mx, my) in
    // the parent's space. Beside an anchor it stands clear of the anchor's
    // box on its side (left, right, above, below), else that far from the
    // pointer. With the screen's size in that space (its right and bottom
    // edges), a tip that would cross an edge moves to the other side, of
    // the anchor or the pointer, then above or below an anchor it finds no
    // room beside, and is last pushed inside.
    void FollowPointer(int32_t mx, int32_t my, int32_t screenRight = 0, int32_t screenBottom = 0);
    // The element the tooltip explains, whose box it keeps clear of while
    // shown; its box is taken now, in the parent's space. Null: none, the
    // tooltip keeps its distance from the pointer alone.
    void SetAnchor(KUIElement *item);
    bool HasAnchor() const { return anchored; }

    int32_t GetFloatMode() const { return floatMode; }
    bool IsFixed() const { return fixed; }
    int32_t GetVAlign() const { return vAlign; }
    int32_t GetBaseY() const { return baseY; }
    KUIElement *GetFrame() const { return frame; }
    GuiSprite *GetBackground() const { return background; }
    const std::vector<GuiSprite *> &GetCorners() const { return corners; }
    const std::vector<GuiSprite *> &GetSides() const { return sides; }

    // The tooltip shown now, or null; at most one is shown.
    static GuiTip *s_shownTip;

private:
    NotificationText text{"", ""};
    int32_t floatMode = kFloatNone;
    KUIElement *frame = nullptr;
    KUIElement *content = nullptr;
    std::map<std::string, XMLData *> templates;
    bool fixed = false;
    GuiSprite *background = nullptr;
    std::vector<GuiSprite *> corners;
    std::vector<GuiSprite *> sides;
    std::map<std::string, KUIElement *> elements;
    std::vector<GuiText *> texts;
    int32_t vAlign = 0;
    int32_t baseY = 0;
    bool autoHeight = false;
    int32_t autoHeightExtra = 0;
    int32_t contentBuilds = 0;
    // The explained element's box in the parent's space, when anchored.
    bool anchored = false;
    float anchorLeft = 0.0f, anchorTop = 0.0f, anchorRight = 0.0f, anchorBottom = 0.0f;
};
