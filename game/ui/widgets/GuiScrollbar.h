// GuiScrollbar: a vertical scroll bar built from the tag "scrollbar": a
// track between an up and a down arrow and a thumb whose length and place
// the owner sets. It knows nothing of the content: arrow clicks, thumb
// moves and the end of a press leave as named events.
// GuiScrollbarThumb: the thumb sprite; a press on it drags the bar.
// Track and thumb are each one graphic stacked from a top, a middle and a
// bottom picture; the bar owns both graphics and their pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiSprite.h"

class GuiButton;
class GuiScrollbarThumb;
class KGraphic;
class XMLData;

class GuiScrollbar : public KUIElement {
public:
    static constexpr const char *kUpArrowFile = "images/interfaces/btn_arrow_upBGbackground_0.png";
    static constexpr const char *kDownArrowFile = "images/interfaces/btn_arrow_downBGbackground_0.png";
    static constexpr const char *kTrackFiles[3] = {"images/ui/siteScrollbarBackTop0.png",
                                                   "images/ui/siteScrollbarBackMid0.png",
                                                   "images/ui/siteScrollbarBackBot0.png"};
    static constexpr const char *kThumbFiles[3] = {"images/ui/siteScrollbarTop0.png",
                                                   "images/ui/siteScrollbarMid0.png",
                                                   "images/ui/siteScrollbarBot0.png"};

    explicit GuiScrollbar(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiScrollbar() override;

    // The widget factory's constructor for the tag "scrollbar".
    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    // "name", "offsetX", "offsetY" and "height" (track and thumb length);
    // then the bar takes the arrows' width and the track's full height.
    void InitWithXML(XMLData *node);
    // Places the arrows, builds track and thumb, names the default events.
    void Init();

    // Clamped to 0..1; moves the thumb, raises nothing.
    void SetScrollFraction(float f);
    void SetUpButtonEvent(std::string eventName);
    void SetDownButtonEvent(std::string eventName);
    // Starting a drag records the pointer and the thumb; ending one raises
    // the release event.
    void SetDragging(bool on);
    bool IsDragging() const { return dragging; }

    void BuildTrack();
    // Replaces the thumb by one of the current thumb length; the old one is
    // deleted at the end of the frame.
    void BuildThumb();

    void onDown() override;
    void onPressEnded() override;
    // Follows the pointer while dragging.
    void update() override;

    // The graphic of the three pictures stacked, the middle one giving
    // middleRows rows (its last row repeated when it has fewer); null when
    // a picture is missing or their widths differ. The pixels are kept in
    // the buffer, which must live as long as the graphic.
    static KGraphic *BuildThreePart(const char *const files[3], int32_t middleRows,
                                    std::vector<uint32_t> &buffer);

    GuiScrollbarThumb *GetThumb() const { return thumb; }
    GuiSprite *GetTrack() const { return track; }
    GuiButton *GetUpArrow() const { return upArrow; }
    GuiButton *GetDownArrow() const { return downArrow; }
    float GetFraction() const { return fraction; }
    int32_t GetTrackLength() const { return trackLength; }

    // [SECTION] Record
    int32_t thumbLength = 0;
    int32_t trackLength = 0;
    float fraction = 0.0f;
    bool dragging = false;
    int32_t pressPointerY = 0;
    int32_t dragStartThumbY = 0;
    std::string upEventName;
    std::string downEventName;
    std::string changeEventName;
    std::string releaseEventName;

private:
    int32_t ArrowHeight(GuiButton *arrow) const;
    int32_t Travel() const { return trackLength - thumbLength; }

    GuiButton *upArrow = nullptr;
    GuiButton *downArrow = nullptr;
    GuiSprite *track = nullptr;
    GuiScrollbarThumb *thumb = nullptr;
    KGraphic *trackGraphic = nullptr;
    KGraphic *thumbGraphic = nullptr;
    std::vector<uint32_t> trackPixels;
    std::vector<uint32_t> thumbPixels;
};

class GuiScrollbarThumb : public GuiSprite {
public:
    explicit GuiScrollbarThumb(KUIElement *parentElement);
    ~GuiScrollbarThumb() override = default;

    // Both act on the owning bar (the thumb's parent).
    void onDown() override;
    void onPressEnded() override;

private:
    GuiScrollbar *Bar() const;
};
