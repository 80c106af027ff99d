// GuiAvatarBox: the scrolling ring of the avatar creator. Entries (buttons
// whose child "AVATAR" is a GuiAvatar) stand 175 pixels apart in an endless
// horizontal ring, seen through a mask image, and the ring glides so that
// the entry of the chosen head or body comes to x = 175.
//  - The sprite's own frame stepping is replaced by the glide: the box shows
//    the frame it had at construction.
//  - Entries are owned by the element tree (the clip container when there
//    is a mask), never by the box.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"

class KGraphic;
class KUIImage;
class XMLData;

class GuiAvatarBox : public GuiSprite {
public:
    static constexpr int32_t kSpacing = 175;
    static constexpr int32_t kWrapLow = -175;
    static constexpr int32_t kWrapHigh = 775;
    // The window shows four places, at x = 0, 175, 350 and 525.
    static constexpr int32_t kWindowPlaces = 4;
    // The entries stand at the top of the mask, so that a slot as high as the
    // mask fills it and nothing of an entry shows below its slot.
    static constexpr int32_t kEntryY = 0;
    static constexpr int32_t kRestStep = 25;
    static constexpr int32_t kScrollStep = 100;

    // With a node, InitWithXML runs.
    GuiAvatarBox(KUIElement *parentElement, XMLData *node);
    ~GuiAvatarBox() override;

    // The sprite's own node, then a "mask" child with a "file" child (the
    // clip container) and every other child built by the GUI factory.
    void InitWithXML(XMLData *node) override;
    // Appends an entry (into the clip container when there is one) at the
    // entry height; its x comes from the next update.
    void AddEntry(KUIElement *element);
    // Glide to the entry whose avatar shows the head or body; the last match
    // wins, no match changes nothing.
    void ScrollToHead(const std::string &headId);
    void ScrollToBody(const std::string &bodyId);

    // Per frame: steps the scroll position toward the target and places the
    // entries around the ring.
    void update() override;

    float GetTarget() const { return target; }
    // The avatar creator moves the ring by whole entries directly.
    void SetTarget(float newTarget) { target = newTarget; }
    float GetScrollPosition() const { return scrollPosition; }
    int32_t GetStep() const { return step; }
    int32_t GetRingWidth() const { return ringWidth; }
    const std::vector<KUIElement *> &GetEntries() const { return entries; }
    KUIImage *GetClipContainer() const { return clipContainer; }

private:
    void ScrollTo(const std::string &id, bool byHead);

    std::vector<KUIElement *> entries;
    int32_t ringWidth = 0;
    int32_t step = kRestStep;
    float scrollPosition = 1.0f;
    float target = 1.0f;
    KGraphic *maskImage = nullptr;
    KUIImage *clipContainer = nullptr;
};
