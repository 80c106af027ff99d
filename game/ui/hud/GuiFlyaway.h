// GuiFlyaway: the rising stat-change text with its icon that appears at the
// mouse pointer when a value of the player changes (+25, -1,200, ...). The
// amount stands on a dark band, so that its light words read over the
// bright map and the light panels alike.
//  - Create queues a hidden flyaway of one of 14 kinds (template
//    "FLYAWAY_POSITIVE_..." for even kinds, "FLYAWAY_NEGATIVE_..." for odd
//    ones) at the pointer; UpdateAll, once a frame, starts the oldest queued
//    one on every 400 ms tick: it rises 150 units over 1500 ms and fades out
//    over the second half, clear of the texts the screen on top shows, its
//    panels' title bars, the buttons on its panels and the one clicked
//    under the pointer, its tabs, meters, challenge chart and tutorial
//    ring, and the flyaways still rising, wholly inside each panel's frame
//    the pointer is in and outside the others: from
//    its place, or the nearest place with room, for as much of the 150 as
//    is clear; with no room near the pointer it is not shown. Faded
//    flyaways are deleted one per frame. A queued flyaway waits while a
//    text of the screen on top still slides into place (a few ticks at
//    most) and while a screen holds the queue for words it is about to
//    show. A screen opened over the one a flyaway started on covers it:
//    it goes on out of sight.
//  - PreloadImages / ReleaseImages hold the icon and star pictures from
//    start-up to shut-down, so a flyaway finds them in the image cache.
// Main thread only: the queue, the active list and the tick counters are
// file-level state; a flyaway deleted with its layer leaves both lists.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class GuiText;
class XMLData;

using FlyawayType = int32_t;

class GuiFlyaway : public KUIElement {
public:
    static constexpr int32_t kKindCount = 14;
    static constexpr int32_t kTickMs = 400;

    // Built from the kind's template; a kind outside 0..13 has none and the
    // flyaway stays empty.
    GuiFlyaway(KUIElement *parentElement, FlyawayType kind);
    ~GuiFlyaway() override;

    // Applies "name", "offsetX"/"offsetY", builds the children and keeps the
    // one named "TXT_TEXT" (any case) as the text; then to the front.
    void InitWithXML(XMLData *node);
    GuiText *GetText() const { return text; }
    // The dark band under the amount's words; null without its picture.
    GuiSprite *GetBand() const { return band; }

    // Queues one flyaway of the kind for the amount; nothing with the
    // "effects" setting off or an amount of 0.
    static void Create(FlyawayType kind, int32_t amount);
    // Takes one reference on each flyaway picture, in a fixed order.
    static void PreloadImages();
    // Returns those references in the same order.
    static void ReleaseImages();
    // The per-frame step: the 400 ms tick, starting and deleting flyaways.
    static void UpdateAll();
    // While held, queued flyaways wait: a screen that is about to show
    // words where they would rise (a result told once a show ends) holds
    // them until those words are up, so they rise clear of them.
    static void Hold(bool on);

    // The amount as a flyaway shows it: "+1000" for exactly 1000, else the
    // grouped number, with "+" when positive.
    static std::string FormatAmount(int32_t amount);
    // The template name of a kind; empty outside 0..13.
    static const char *TemplateName(FlyawayType kind);
    static const std::deque<GuiFlyaway *> &Pending();
    static const std::vector<GuiFlyaway *> &Active();
    // Forgets the queue, the list and the counters (the flyaways themselves
    // belong to the game layer).
    static void ResetState();

private:
    // Moves the flyaway, not yet shown, to the place nearest its own from
    // which it rises clear of the texts of the screen on top, and sets the
    // rise to what is clear there (150 at most). False where no place near
    // the pointer has room.
    bool PlaceClear(float &rise);
    // Measures what it draws, from its own corner, into drawn*.
    void MeasureDrawn();
    // Lays the dark band under the amount's words, once they are set.
    void LayBand();

    GuiText *text = nullptr;
    GuiSprite *band = nullptr;
    // What it draws, from its own corner, and the height it rises to.
    float drawnLeft = 0.0f, drawnTop = 0.0f, drawnRight = 0.0f, drawnBottom = 0.0f;
    float restY = 0.0f;
    // The pointer as it was made, in its holder's space.
    float pointerX = 0.0f, pointerY = 0.0f;
    // The screen on top when it started, whose change it tells.
    uint64_t screenKey = 0;
};
