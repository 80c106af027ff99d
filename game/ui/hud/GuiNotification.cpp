#include "game/ui/hud/GuiNotification.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIText.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/CityServices.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr float kLabelY = 250.0f;
// On the map the middle of the town at that height is the Mall's sign, words
// drawn into its picture: a notice there starts higher, over the feet of the
// first row of buildings, clear of the sign.
constexpr float kMapLabelY = 206.0f;
// The most an item's picture is shown across at rest.
constexpr float kRestingIconSize = 96.0f;
// Between the icon's foot and the text's top.
constexpr float kIconGap = 6.0f;
constexpr int32_t kHoldFrames = 70;
constexpr int32_t kGapFrames = 15;
// A record up this long has been read: the player who moves on to another
// screen leaves it behind, and it is not shown there again.
constexpr int32_t kReadFrames = 30;
constexpr int32_t kStarBurstType = 9;
constexpr int32_t kIconGarbageTag = 500;
// The room kept beside a label for the star burst that goes off under it,
// and under it for the stars falling while they can be seen.
constexpr float kStarAside = 80.0f;
constexpr float kStarFall = 200.0f;
// How far under the foot of the swollen words the burst goes off: its
// stars start up to 20 above it, and a star goes out within its own size
// (48) of the words, so all of them start lit and clear of the words.
constexpr float kStarDrop = 68.0f;
// The most the pop swells the label.
constexpr float kNoticePopScale = 1.2f;
// The steps the label is moved by, up and down, to find a clear place, and
// the margin kept around it (the pop swells it a little past its size).
constexpr float kPlaceStep = 16.0f;
constexpr float kPlaceMargin = 8.0f;
constexpr float kNoticeSwell = 0.1f;
// Room under a label's last line for the outline.
constexpr float kLabelPad = 4.0f;
// How far the bob lifts the notice from its place; it never sinks below it.
constexpr float kBobRise = 6.0f;
// Texts this faint are not read yet, though a fade brings them in.
constexpr float kReadAlpha = 0.05f;
// A picture larger than this share of the screen is its backdrop, not a
// panel's frame.
constexpr float kBackdropShare = 0.6f;
// A panel's top text this near its top is its title.
constexpr float kTitleReach = 40.0f;

struct NoticeArea {
    float x0, y0, x1, y1;
    bool Meets(const NoticeArea &other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

// The boxes, in the space of `into`, of the texts shown under `element`.
void CollectNoticeTexts(KUIElement *element, KUIElement *into, std::vector<NoticeArea> &boxes,
                        bool animated = false) {
    // A text still too faint to read counts while an animation may bring
    // it in: a screen fading in shows its texts a moment later.
    animated = animated || element->isAnimating();
    if (!element->visible || (element->effectiveAlpha < kReadAlpha && !animated)) return;
    if (element->hasClassTag("KUIText")) {
        auto *text = static_cast<KUIText *>(element);
        if (text->getText() && *text->getText()) {
            NoticeArea box{1e30f, 1e30f, -1e30f, -1e30f};
            const float w = std::min(text->getWidth(), text->measureTextWidth(text->getText()) + 2.0f);
            const float h = std::min(text->getHeight(), text->getTextHeight() + 2.0f);
            float left = 0;
            if (text->layoutAlignment == 1) left = text->getWidth() - w;
            if (text->layoutAlignment == 2) left = (text->getWidth() - w) * 0.5f;
            // Lines set to the foot or the middle of a taller box stand
            // there, not at its top.
            float top = 0;
            if (text->verticalAlignment != 0) {
                top = text->getHeight() - text->layoutHeight;
                if (text->verticalAlignment == 2) top *= 0.5f;
                top = std::clamp(std::floor(top), 0.0f, text->getHeight() - h);
            }
            for (const KVector2 corner :
                 {KVector2{left, top}, KVector2{left + w, top}, KVector2{left, top + h}, KVector2{left + w, top + h}}) {
                // The world runs y up.
                const KVector2 in{corner.x, -corner.y};
                KVector2 out;
                KMatrix4x4::transformPoint2D(&element->worldMatrix, &in, &out);
                float x = 0, y = 0;
                into->windowToLocal(out.x, -out.y, &x, &y);
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
            }
            boxes.push_back(box);
        }
    }
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        CollectNoticeTexts(child, into, boxes, animated);
}

// The element's whole box, in the space of `into`, from its four corners as
// they stand on the window.
NoticeArea AreaInto(KUIElement *element, KUIElement *into) {
    NoticeArea box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const KVector2 corner : {KVector2{0, 0}, KVector2{element->getWidth(), 0}, KVector2{0, element->getHeight()},
                                  KVector2{element->getWidth(), element->getHeight()}}) {
        float x = 0, y = 0;
        element->localToWindow(corner.x, corner.y, &x, &y);
        into->windowToLocal(x, y, &x, &y);
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    return box;
}

} // namespace

ScreenTextArea ElementAreaInto(KUIElement *element, KUIElement *into) {
    const NoticeArea area = AreaInto(element, into);
    return {area.x0, area.y0, area.x1, area.y1};
}

namespace {

// The boxes, in the space of `into`, of the pictures with words drawn into
// them (signs) shown under `element`: those of a screen still seen under
// the one on top too.
void CollectSigns(KUIElement *element, KUIElement *into, std::vector<NoticeArea> &signs) {
    if (!element->visible || element->effectiveAlpha < kReadAlpha) return;
    if (element->hasClassTag("Words")) signs.push_back(AreaInto(element, into));
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        CollectSigns(child, into, signs);
}

// A picture that shows something: one with a frame of a graphic.
bool ShowsPicture(const KUIImage *image) {
    if (image->animationCount < 1 || image->frameCount < 1) return false;
    if (image->currentAnimation < 0 || image->currentAnimation >= image->animationCount) return false;
    const int32_t f = image->animations[size_t(image->currentAnimation)].currentFrame;
    return f >= 0 && f < image->frameCount && image->frames[size_t(f)].graphic;
}

// The part of `area` within `clip`; empty (x0 >= x1) where they do not meet.
NoticeArea ClipArea(const NoticeArea &area, const NoticeArea &clip) {
    return {std::max(area.x0, clip.x0), std::max(area.y0, clip.y0), std::min(area.x1, clip.x1),
            std::min(area.y1, clip.y1)};
}

bool Empty(const NoticeArea &area) {
    return area.x0 >= area.x1 || area.y0 >= area.y1;
}

// The box, in the space of `into`, of all that `element` and what is shown
// under it draw: a chart made of its pieces has no size of its own.
void DrawnArea(KUIElement *element, KUIElement *into, NoticeArea &box) {
    if (!element->visible || element->effectiveAlpha < kReadAlpha) return;
    if (element->getWidth() > 1.0f && element->getHeight() > 1.0f) {
        const NoticeArea own = AreaInto(element, into);
        box = {std::min(box.x0, own.x0), std::min(box.y0, own.y0), std::max(box.x1, own.x1),
               std::max(box.y1, own.y1)};
    }
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        DrawnArea(child, into, box);
}

// What the player reads without words: a tab of the row over a panel, a
// meter, the challenge chart, the tutorial's ring (as large as its pulse
// swells it). Effects keep clear of them as of texts.
bool IsMark(const KUIElement *element) {
    return element->hasClassTag("GuiTab") || element->hasClassTag("GuiMeter") ||
           element->hasClassTag("GuiChallengePie") || element->hasClassTag("TutorialArrow");
}

NoticeArea MarkArea(KUIElement *element, KUIElement *into) {
    if (element->hasClassTag("TutorialArrow")) {
        // It pulses about its middle: the box it fills at its largest.
        const float pulse = static_cast<GuiSprite *>(element)->pulseScale;
        if (pulse > 0.0f) {
            float x = 0, y = 0;
            element->localToWindow(element->getWidth() * 0.5f, element->getHeight() * 0.5f, &x, &y);
            into->windowToLocal(x, y, &x, &y);
            const float reach = std::max(element->getWidth(), element->getHeight()) * pulse * 0.5f;
            return {x - reach, y - reach, x + reach, y + reach};
        }
    }
    NoticeArea box{1e30f, 1e30f, -1e30f, -1e30f};
    DrawnArea(element, into, box);
    return box;
}

// The pictures shown under `element`, outside buttons, the buttons and the
// marks, each cut to the part a clipping element above it lets be seen. A
// clipping element is a stencil, not a picture.
void CollectPicturesAndButtons(KUIElement *element, KUIElement *into, std::vector<NoticeArea> &pictures,
                               std::vector<NoticeArea> &buttons, std::vector<NoticeArea> &marks,
                               bool animated = false, NoticeArea clip = {-1e30f, -1e30f, 1e30f, 1e30f}) {
    animated = animated || element->isAnimating();
    if (!element->visible || (element->effectiveAlpha < kReadAlpha && !animated)) return;
    if (IsMark(element)) {
        if (const NoticeArea mark = ClipArea(MarkArea(element, into), clip); !Empty(mark)) marks.push_back(mark);
        return;
    }
    if (element->hasClassTag("KUIButton")) {
        if (const NoticeArea button = ClipArea(AreaInto(element, into), clip); !Empty(button))
            buttons.push_back(button);
        return;
    }
    if (element->clipping) {
        clip = ClipArea(AreaInto(element, into), clip);
        if (Empty(clip)) return;
    } else if (element->hasClassTag("KUIImage") && ShowsPicture(static_cast<KUIImage *>(element))) {
        if (const NoticeArea picture = ClipArea(AreaInto(element, into), clip); !Empty(picture))
            pictures.push_back(picture);
    }
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        CollectPicturesAndButtons(child, into, pictures, buttons, marks, animated, clip);
}

bool Holds(const NoticeArea &outer, float x, float y) {
    return x >= outer.x0 && x < outer.x1 && y >= outer.y0 && y < outer.y1;
}

bool Within(const NoticeArea &inner, const NoticeArea &outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

// How near a picture without words comes to a panel's frame to be a piece
// of it (a cap under the panel's body).
constexpr float kPieceReach = 2.0f;

// What a notice or a flyaway keeps clear of on the screen on top, in the
// space of `into`:
//  - blocks: its texts; the title bar of each panel (the band across the
//    panel's top down to its top text); the buttons on its panels (with
//    `pointer`, only those and the one under the pointer); its marks (tabs,
//    meters, the challenge chart, the tutorial's ring);
//  - frames: its panels' frames, the pictures smaller than the screen that
//    hold a text of it, each with the pieces without words drawn against
//    it. An effect stands wholly inside a frame or wholly outside: over the
//    edge it hides the frame's border and reads as part of the panel.
void CollectKeepClear(KUIElement *screen, KUIElement *into, std::vector<NoticeArea> &blocks,
                      std::vector<NoticeArea> &frames, const ScreenPoint *pointer = nullptr) {
    CollectNoticeTexts(screen, into, blocks);
    const size_t textCount = blocks.size();
    std::vector<NoticeArea> pictures, buttons, marks;
    CollectPicturesAndButtons(screen, into, pictures, buttons, marks);
    // A picture nearly as large as the screen is the screen's backdrop.
    const float screenArea =
        static_cast<float>(ScreenGeometry::LogicalWidth()) * static_cast<float>(ScreenGeometry::kLogicalHeight);
    std::vector<NoticeArea> pieces;
    for (const NoticeArea &picture : pictures) {
        if ((picture.x1 - picture.x0) * (picture.y1 - picture.y0) > kBackdropShare * screenArea) continue;
        const NoticeArea *topText = nullptr;
        for (size_t i = 0; i < textCount; ++i) {
            const NoticeArea &text = blocks[i];
            if (!Holds(picture, (text.x0 + text.x1) * 0.5f, (text.y0 + text.y1) * 0.5f)) continue;
            if (!topText || text.y0 < topText->y0) topText = &blocks[i];
        }
        if (!topText) {
            pieces.push_back(picture);
            continue;
        }
        frames.push_back(picture);
        // Its top text near the top is the panel's title, in a bar as tall
        // again under it as over it.
        const float titleTop = topText->y0 - picture.y0;
        if (titleTop <= kTitleReach) {
            const NoticeArea bar{picture.x0, picture.y0, picture.x1, topText->y1 + titleTop};
            blocks.push_back(bar);
        }
    }
    // A panel drawn in pieces, a cap under or over its body no wider than
    // it, is one frame: an effect on the cap's edge hides the panel's
    // border all the same.
    for (NoticeArea &frame : frames)
        for (const NoticeArea &piece : pieces) {
            if (piece.x0 < frame.x0 - kPieceReach || piece.x1 > frame.x1 + kPieceReach) continue;
            if (piece.y0 > frame.y1 + kPieceReach || piece.y1 < frame.y0 - kPieceReach) continue;
            frame = {std::min(frame.x0, piece.x0), std::min(frame.y0, piece.y0), std::max(frame.x1, piece.x1),
                     std::max(frame.y1, piece.y1)};
        }
    blocks.insert(blocks.end(), marks.begin(), marks.end());
    for (const NoticeArea &button : buttons) {
        const float midX = (button.x0 + button.x1) * 0.5f, midY = (button.y0 + button.y1) * 0.5f;
        bool onPanel = pointer && Holds(button, pointer->x, pointer->y);
        for (const NoticeArea &frame : frames)
            onPanel = onPanel || Holds(frame, midX, midY);
        if (onPanel) blocks.push_back(button);
    }
}

// Whether the area crosses a frame's edge.
bool CrossesFrame(const NoticeArea &area, const std::vector<NoticeArea> &frames) {
    for (const NoticeArea &frame : frames)
        if (area.Meets(frame) && !Within(area, frame)) return true;
    return false;
}

// The menu bar's box, in the space of `into`, while it is on screen: a
// notice over its lower edge would hide the bar's frame and read as part of
// it.
void CollectMenuBar(KUIElement *into, std::vector<NoticeArea> &boxes) {
    if (!g_menuBar) return;
    for (const KUIElement *shown = g_menuBar; shown; shown = shown->getParent())
        if (!shown->visible) return;
    boxes.push_back(AreaInto(g_menuBar, into));
}

// The texts, in the space of `into`, of what the game layer shows over the
// screens besides the effects (the sidebar's time meter and its labels);
// the screens' own layer, whose top screen is looked at by itself, is left
// out.
void CollectLayerTexts(KUIElement *layer, KUIElement *into, std::vector<NoticeArea> &boxes) {
    const KUIElement *screens = ScreenStack::TopView();
    while (screens && screens->getParent() != layer)
        screens = screens->getParent();
    for (KUIElement *child = layer->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child != screens && !child->hasClassTag("GuiNotification") && !child->hasClassTag("GuiFlyaway"))
            CollectNoticeTexts(child, into, boxes);
}

// Whether `screen` hides what lies under it: it shows an opaque picture
// nearly as large as the screen (its backdrop). A popup's dimmer lets the
// screen under it be seen.
bool HidesScreensUnder(KUIElement *element, float screenArea) {
    if (!element->visible || element->effectiveAlpha < kReadAlpha) return false;
    if (element->hasClassTag("KUIImage") && element->effectiveAlpha >= 1.0f &&
        ShowsPicture(static_cast<KUIImage *>(element))) {
        const NoticeArea box{0.0f, 0.0f, element->getWidth() * std::fabs(element->scaleX),
                             element->getHeight() * std::fabs(element->scaleY)};
        if ((box.x1 - box.x0) * (box.y1 - box.y0) > kBackdropShare * screenArea) return true;
    }
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (HidesScreensUnder(child, screenArea)) return true;
    return false;
}

// What a notice keeps clear of on the screens still seen under the one on
// top (a building under the chat opened over it): their words, marks and
// panels' edges, dimmed as they are. A notice across a panel there reads as
// part of it all the same.
void CollectScreensUnder(KUIElement *top, KUIElement *into, std::vector<NoticeArea> &blocks,
                         std::vector<NoticeArea> &frames) {
    // Screens stand in a layer of their own; what else the notice's layer
    // holds (the notice, the effects) is not a screen.
    if (top->getParent() == into->getParent()) return;
    const float screenArea =
        static_cast<float>(ScreenGeometry::LogicalWidth()) * static_cast<float>(ScreenGeometry::kLogicalHeight);
    for (KUIElement *above = top; !HidesScreensUnder(above, screenArea);) {
        auto *under = static_cast<KUIElement *>(above->prev);
        if (!under) return;
        if (under->visible && under->effectiveAlpha >= kReadAlpha) CollectKeepClear(under, into, blocks, frames);
        above = under;
    }
}

// The middles of the panels of the screen on top wide enough for a label
// `labelWidth` wide with its margin, in the space of `into`: where a
// notice centred on the screen finds no place (a panel standing across the
// screen's middle), it may stand on a panel's free part.
std::vector<float> PanelMiddles(KUIElement *into, float labelWidth, float margin) {
    std::vector<float> middles;
    KUIElement *screen = ScreenStack::TopView();
    if (!screen || !into) return middles;
    std::vector<NoticeArea> blocks, frames;
    CollectKeepClear(screen, into, blocks, frames);
    // Only panels on the screen: one waiting off it to slide in is not seen.
    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float half = labelWidth * 0.5f + margin;
    for (const NoticeArea &frame : frames) {
        const float middle = (frame.x0 + frame.x1) * 0.5f;
        if (frame.x1 - frame.x0 >= 2.0f * half && middle - half >= 0.0f && middle + half <= screenWidth)
            middles.push_back(middle);
    }
    return middles;
}

} // namespace

bool ScreenTextsMeet(KUIElement *into, float x0, float y0, float x1, float y1) {
    KUIElement *screen = ScreenStack::TopView();
    if (!screen || !into) return false;
    std::vector<NoticeArea> blocks, frames;
    CollectKeepClear(screen, into, blocks, frames);
    const NoticeArea area{x0, y0, x1, y1};
    for (const NoticeArea &block : blocks)
        if (area.Meets(block)) return true;
    return false;
}

std::vector<ScreenTextArea> ScreenTextAreas(KUIElement *into, std::vector<ScreenTextArea> *frames,
                                            const ScreenPoint *pointer) {
    std::vector<ScreenTextArea> areas;
    KUIElement *screen = ScreenStack::TopView();
    if (!screen || !into) return areas;
    std::vector<NoticeArea> blocks, frameAreas;
    CollectKeepClear(screen, into, blocks, frameAreas, pointer);
    areas.reserve(blocks.size());
    for (const NoticeArea &block : blocks)
        areas.push_back({block.x0, block.y0, block.x1, block.y1});
    if (frames)
        for (const NoticeArea &frame : frameAreas)
            frames->push_back({frame.x0, frame.y0, frame.x1, frame.y1});
    return areas;
}

bool ShownNoticeAreas(KUIElement *layer, KUIElement *into, ScreenTextArea &words, ScreenTextArea &band) {
    if (!layer || !into) return false;
    for (KUIElement *child = layer->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->hasClassTag("GuiNotification") || !child->visible) continue;
        auto *shown = static_cast<GuiNotification *>(child);
        GuiText *label = shown->GetLabel();
        if (shown->GetPhase() == GuiNotification::kWaiting || !label || label->alpha <= 0.0f) continue;
        const NoticeArea read = AreaInto(label, into);
        words = {read.x0, read.y0, read.x1, read.y1};
        band = words;
        if (GuiSprite *backing = shown->GetBacking(); backing && backing->alpha > 0.0f) {
            const NoticeArea behind = AreaInto(backing, into);
            band = {std::min(band.x0, behind.x0), std::min(band.y0, behind.y0), std::max(band.x1, behind.x1),
                    std::max(band.y1, behind.y1)};
        }
        return true;
    }
    return false;
}

// [SECTION] Widget

GuiNotification::~GuiNotification() {
    delete backing;
    delete label;
    delete icon;
    EventHandler::RemoveEventsRelatedTo(this);
}

void GuiNotification::Init() {
    // One pixel wide and as tall as the screen: its bob never takes it off
    // the window, where it would not be drawn and could not keep its record
    // clear of the screen's texts.
    setSize(1.0f, static_cast<float>(ScreenGeometry::kLogicalHeight));
    bobDirection = kBobUp;
    phase = kWaiting;
    countdown = 0;

    // Made before the label, so that it is drawn under it.
    backing = new GuiSprite(this, 0, false);
    backing->AddFrame("images/black.jpg", 1, false, 0);
    backing->setCenterRelative(0.5f, 0.0f);
    backing->setAlpha(0.0f);

    label = new GuiText(this);
    label->setSize(0.0f, 500.0f);
    // The text pops about the middle of its top line, so that it never
    // rises into the icon above it.
    label->setCenterRelative(0.5f, 0.0f);
    label->SetStringID("NOTIFY_TEMPLATE");

    icon = nullptr;
    XMLData *stars = GuiFactory::GetTemplate("STARS_LARGE");
    starSprite = stars ? stars->GetChild("sprite") : nullptr;

    AddListener("EVENT_SET_NOTIFICATION", &GuiNotification::OnNotificationEvent);
    AddListener("EVENT_SET_ONLY_NOTIFICATION", &GuiNotification::OnNotificationEvent);
    AddListener("EVENT_WITHDRAW_NOTIFICATION", &GuiNotification::OnWithdrawEvent);
}

bool GuiNotification::onHit(float, float) {
    return false;
}

void GuiNotification::AddListener(const std::string &eventName, void (GuiNotification::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

void GuiNotification::OnNotificationEvent(EEvent *event) {
    NotificationEntry record = static_cast<EEventNotification *>(event)->GetText();
    // The record up gives way at once: left in place until the next one is
    // placed, it would stand where no check keeps it clear.
    if (Shown()) GoAtOnce();
    phase = kWaiting;
    countdown = 0;
    if (event->GetName() == "EVENT_SET_ONLY_NOTIFICATION") {
        queue.clear();
        posted.clear();
    }
    queue.insert(queue.begin(), std::move(record));
    posted.insert(posted.begin(), Posting{ScreenStack::TopViewKey(), g_currentDay, 0});
}

void GuiNotification::OnWithdrawEvent(EEvent *event) {
    auto *withdrawn = dynamic_cast<EEventString *>(event);
    if (!withdrawn) return;
    // The front record, once it is on its way in, is seen: it stays.
    const size_t first = phase == kWaiting ? 0 : 1;
    for (size_t i = queue.size(); i-- > first;)
        if (queue[i].bodyId == withdrawn->GetString()) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            posted.erase(posted.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void GuiNotification::DropStale() {
    // The record up plays to its end; the ones behind it of a day gone by
    // tell of what the night has left behind.
    const size_t first = phase == kWaiting ? 0 : 1;
    for (size_t i = queue.size(); i-- > first;)
        if (posted[i].day != g_currentDay || (i == 0 && posted[i].heldFrames > kHeldFrames)) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            posted.erase(posted.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

bool GuiNotification::KeepClear() {
    const float labelY = label->getY();
    float clearY = labelY;
    if (!ClearLabelY(label->getWidth(), label->getTextHeight(), labelRoom, labelY, clearY)) return false;
    Settle();
    if (clearY == labelY) return true;
    label->setPosition(label->getX(), clearY);
    if (icon) icon->setPosition(icon->getX(), icon->getY() + clearY - labelY);
    FitBacking();
    return true;
}

void GuiNotification::update() {
    if (!label) return;
    DropStale();
    if (queue.empty()) return;
    if (Shown()) {
        ++shownFrames;
        // Stars and fireworks made after the widget would be drawn over its
        // text: a record up stays the last thing the game layer draws.
        if (getParent() && getParent()->children.tail != this) bringToFront();
    }
    switch (phase) {
    case kWaiting:
        if (countdown > 0) {
            countdown--;
            break;
        }
        // A tip being read keeps the next record, and its stars, from
        // covering its text; one about the tip itself shows, clear of the
        // tip's text like any record is of the screen's. The main menu, and
        // every screen opened from it, keeps every record for the game: news
        // of the city over Play, Settings or the high scores is out of place.
        if (ScreenStack::IsOutOfPlay()) break;
        // Kept back in the game, it waits only so long.
        if (ScreenStack::IsTutorialPopupShown() && !queue.front().aboutTip) {
            ++posted.front().heldFrames;
            break;
        }
        // A screen with no room for it clear of its texts keeps it too.
        if (!ShowFront()) {
            ++posted.front().heldFrames;
            break;
        }
        shownFrames = 0;
        phase = kPoppingIn;
        onDoneAnimating();
        break;
    case kPoppingIn:
        if (label->isAnimating()) break;
        label->animateScaleTo(1.0f, 0.0, 200.0, kEaseOut);
        if (icon) icon->animateScaleTo(iconBase, 0.0, 200.0, kEaseOut);
        phase = kHolding;
        countdown = kHoldFrames;
        break;
    case kHolding:
        if (countdown > 0) {
            countdown--;
            break;
        }
        label->animateAlpha(1.0f, 0.0f, 0.0, 400.0, 0);
        if (icon) icon->animateAlpha(1.0f, 0.0f, 0.0, 400.0, 0);
        phase = kFadingOut;
        break;
    case kFadingOut:
        if (label->isAnimating()) break;
        queue.erase(queue.begin());
        posted.erase(posted.begin());
        phase = kWaiting;
        countdown = kGapFrames;
        break;
    default:
        break;
    }
    FitBacking();
}

void GuiNotification::FitBacking() {
    if (!backing) return;
    KGraphic *black = backing->GetFrameGraphic(0);
    const bool up = phase != kWaiting && black;
    if (!up) {
        backing->setAlpha(0.0f);
        return;
    }
    const float bandWidth = label->getWidth() + 2.0f * kBackingPadX;
    const float bandHeight = label->getHeight() + 2.0f * kBackingPadY;
    if (backing->getWidth() != bandWidth || backing->getHeight() != bandHeight) {
        backing->setFrame(0, black, 0.0f, 0.0f, bandWidth, bandHeight);
        backing->setSize(bandWidth, bandHeight);
    }
    backing->setPosition(label->getX() - kBackingPadX, label->getY() - kBackingPadY);
    // It comes in with the label but does not swell past its rest size with
    // the pop, which would take it over what the label keeps clear of.
    const float scale = std::min(label->scaleX, 1.0f);
    backing->setScale(scale);
    backing->setAlpha(label->alpha * kBackingAlpha);
}

void GuiNotification::draw(float, const KMatrix4x4 *) {
    if (queue.empty() || !label) return;
    // A record up long enough to be read stays with the screen it was read
    // on: another screen that comes on top ends it.
    KUIElement *top = ScreenStack::TopView();
    const uint64_t topKey = ScreenStack::TopViewKey();
    const bool newTop = topKey != lastTop;
    lastTop = topKey;
    // One that follows the player onto the map takes the map's place, clear
    // of its sign, before it is kept clear of the map's texts.
    // It is not about the screen come on top: it stays out of its panels.
    if (newTop && Shown()) elsewhere = true;
    if (phase != kWaiting && newTop && shownFrames < kReadFrames && top && top->hasClassTag("ViewMap")) {
        const float shift = kMapLabelY - label->getY();
        label->setPosition(label->getX(), kMapLabelY);
        if (icon) icon->setPosition(icon->getX(), icon->getY() + shift);
    }
    if (Shown() && ((newTop && shownFrames >= kReadFrames) || !KeepClear())) GoAtOnce();
    FitBacking();
}

bool GuiNotification::Shown() const {
    // A record fading out is still seen, and as unreadable over a text.
    return phase == kPoppingIn || phase == kHolding || (phase == kFadingOut && label->alpha > 0.0f);
}

void GuiNotification::GoAtOnce() {
    // No room left: it goes at once rather than fade over the texts.
    label->animateAlphaTo(0.0f, 0.0, 0.0, 0);
    label->setAlpha(0.0f);
    if (backing) backing->setAlpha(0.0f);
    if (icon) {
        icon->animateAlphaTo(0.0f, 0.0, 0.0, 0);
        icon->setAlpha(0.0f);
    }
    phase = kFadingOut;
}

bool GuiNotification::ClearLabelY(float labelWidth, float labelHeight, const NoticeRoom &room, float from,
                                  float &top) {
    top = from;
    KUIElement *screen = ScreenStack::TopView();
    if (!screen) return true;
    std::vector<NoticeArea> texts, frames, signs;
    CollectKeepClear(screen, this, texts, frames);
    std::vector<NoticeArea> framesUnder;
    CollectScreensUnder(screen, this, texts, framesUnder);
    if (getParent()) {
        CollectSigns(getParent(), this, signs);
        CollectLayerTexts(getParent(), this, texts);
    }
    CollectMenuBar(this, texts);
    // The boxes stand in the widget's space, which the bob lifts: a place
    // is found for the notice at rest, where the margin kept above it
    // leaves room for the bob. Measured from a lifted widget, every box
    // would stand lower by the lift and the room under the lowest row of
    // tabs would look too thin for the band.
    for (std::vector<NoticeArea> *areas : {&texts, &frames, &framesUnder, &signs})
        for (NoticeArea &area : *areas) {
            area.y0 += getY();
            area.y1 += getY();
        }

    const float screenHeight = static_cast<float>(ScreenGeometry::kLogicalHeight);
    // The pop swells the label about its middle.
    const float marginX = std::max({kPlaceMargin, labelWidth * kNoticeSwell, room.aside});
    const float marginY = std::max(kPlaceMargin, labelHeight * kNoticeSwell);
    const float x0 = labelCentreX - labelWidth * 0.5f - marginX, x1 = x0 + labelWidth + 2.0f * marginX;
    const float wordsMargin = std::max(kPlaceMargin, labelWidth * kNoticeSwell);
    const float wordsX0 = labelCentreX - labelWidth * 0.5f - wordsMargin;
    // Kept over the label: the margin, or in a strip too thin for it, as
    // much as the band stands past the label, and then the notice does not
    // bob.
    float marginAbove = marginY;
    const auto clear = [&](float at) {
        const NoticeArea place{x0, at - room.above - marginAbove, x1,
                               at + labelHeight + std::max(marginY, room.below)};
        for (const NoticeArea &text : texts)
            if (place.Meets(text)) return false;
        if (CrossesFrame(place, frames) || CrossesFrame(place, framesUnder)) return false;
        // A record of another screen inside a panel reads as the panel's.
        if (elsewhere)
            for (const NoticeArea &frame : frames)
                if (place.Meets(frame)) return false;
        // The label's own words stay off a sign's, as far down as its pop
        // swells them; its picture and stars may pass over it.
        const NoticeArea words{wordsX0, at - marginY, wordsX0 + labelWidth + 2.0f * wordsMargin,
                               at + labelHeight + std::max(marginY, 2.0f * kNoticeSwell * labelHeight)};
        for (const NoticeArea &sign : signs)
            if (words.Meets(sign)) return false;
        return true;
    };
    // The notice stays whole on the screen: its picture and its dark band,
    // wherever the bob carries them.
    // Nearest the height asked for first, a step up, then a step down; a
    // step past an edge tries the place at that edge, which a strip there
    // narrower than a step may have room for.
    const auto nearest = [&](float highest, float lowest) {
        if (lowest < highest) return false;
        for (float step = 0; step < screenHeight; step += kPlaceStep)
            for (float at : {from - step, from + step})
                if (at = std::clamp(at, highest, lowest); clear(at)) {
                    top = at;
                    return true;
                }
        return false;
    };
    const float bandFoot = screenHeight - (std::ceil(labelHeight) + kLabelPad + GuiNotification::kBackingPadY);
    bobs = true;
    if (nearest(std::max(room.above, GuiNotification::kBackingPadY) + kBobRise, bandFoot)) return true;
    // A strip (under a row of tabs, at the screen's foot) that holds the
    // band but not the margin the bob lifts it into: the notice stands
    // still there, its whole band clear of what is over it.
    marginAbove = GuiNotification::kBackingPadY;
    bobs = false;
    if (nearest(std::max(room.above, GuiNotification::kBackingPadY), bandFoot)) return true;
    // Where no such place is clear, the words alone stay on the screen,
    // rather than the news not be told at all.
    marginAbove = marginY;
    bobs = true;
    return nearest(room.above, screenHeight - labelHeight);
}

bool GuiNotification::Withhold() {
    label->setAlpha(0.0f);
    if (backing) backing->setAlpha(0.0f);
    if (icon) {
        PendingGarbage::Add(kIconGarbageTag, icon);
        icon = nullptr;
    }
    return false;
}

bool GuiNotification::ShowFront() {
    const NotificationEntry &record = queue.front();
    elsewhere = posted.front().screen != ScreenStack::TopViewKey();
    // The screen it is placed on is the one it is drawn on next: the screen
    // last seen by a notice long gone (the map, before the player walked
    // in) is no screen come on top of this one.
    lastTop = ScreenStack::TopViewKey();
    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());

    const std::string text = FontSystem::GetString(record.bodyId, record.values);
    label->setText(text.c_str());
    label->setSize(0.0f, label->getHeight());
    const float labelWidth = label->measureTextWidth(text.c_str()) + 10.0f;
    label->setSize(labelWidth, label->getHeight());
    // As high as its lines: the pop swells it about the middle of its top,
    // which must be the lines' own, or the text would sweep down the screen
    // as it grows.
    label->setSize(labelWidth, std::ceil(label->getTextHeight()) + kLabelPad);

    if (icon) {
        PendingGarbage::Add(kIconGarbageTag, icon);
        icon = nullptr;
    }
    float iconRoom = 0.0f;
    if (!record.titleId.empty()) {
        icon = new GuiItem(this, nullptr);
        icon->SetItemSprite(record.titleId);
        // Shown at most kRestingIconSize across: a picture made larger (at the size
        // the pop reaches) rests at its base scale, and the pop is times it.
        const float largest = std::max(icon->getWidth(), icon->getHeight());
        iconBase = largest > kRestingIconSize ? kRestingIconSize / largest : 1.0f;
        // It grows and shrinks about the middle of its foot, a little above
        // the label's top, and swells half as much again while it pops.
        iconRoom = icon->getHeight() * iconBase * 1.5f + kIconGap;
    }
    // Clear of what the screen on top shows: a notice over a title or a
    // label cannot be read, nor can what it hides. Its stars spray from
    // under the label and fall away from it, off its words; where they
    // would cross a text, the notice goes up without them.
    bool stars = record.flag && EffectsOn();
    KUIElement *top = ScreenStack::TopView();
    const float startY = top && top->hasClassTag("ViewMap") ? kMapLabelY : kLabelY;
    float labelY = startY;
    const float textHeight = label->getTextHeight();
    const NoticeRoom withStars{iconRoom, kStarFall, kStarAside};
    const NoticeRoom plain{iconRoom, 0.0f, 0.0f};
    // Centred on the screen, or else over the free part of a panel that
    // stands across the screen's middle; with its stars where they have
    // room, else without them.
    std::vector<float> centres{screenWidth * 0.5f};
    for (float middle : PanelMiddles(this, labelWidth, std::max(kPlaceMargin, labelWidth * kNoticeSwell)))
        centres.push_back(middle);
    bool placed = false;
    for (size_t i = 0; i < centres.size() && !placed; ++i) {
        labelCentreX = centres[i];
        labelRoom = withStars;
        placed = stars && ClearLabelY(labelWidth, textHeight, labelRoom, startY, labelY);
        if (placed) break;
        labelRoom = plain;
        placed = ClearLabelY(labelWidth, textHeight, labelRoom, startY, labelY);
        if (placed) stars = false;
    }
    if (!placed) {
        labelCentreX = screenWidth * 0.5f;
        return Withhold();
    }
    Settle();
    // Once up, it only has to keep its label and picture clear.
    labelRoom = plain;
    label->setPosition(labelCentreX - labelWidth * 0.5f, labelY);

    // A record that gave way at once left its fade to nothing pending on the
    // label: the new one's own (at once, to full) takes its place, or it
    // would be held unseen.
    label->animateAlpha(1.0f, 1.0f, 0.0, 0.0, 0);
    label->setAlpha(1.0f);
    label->setScale(0.0f);
    label->animateScale(0.0f, kNoticePopScale, 0.0, 300.0, kEaseOut);
    FitBacking();

    if (stars) {
        const float foot = label->getY() + label->getHeight() * kNoticePopScale;
        GuiStars::Burst(kStarBurstType, starSprite,
                        static_cast<int32_t>(std::trunc(label->getX() + label->getWidth() * 0.5f)),
                        static_cast<int32_t>(std::trunc(foot + kStarDrop)), 0, true);
    }

    if (icon) {
        icon->setCenterRelative(0.5f, 1.0f);
        icon->setPosition(labelCentreX - icon->getWidth() * 0.5f, labelY - kIconGap - icon->getHeight());
        icon->setScale(0.0f);
        icon->animateScale(0.0f, 1.5f * iconBase, 0.0, 300.0, kEaseOut);
    }
    return true;
}

void GuiNotification::Settle() {
    // Lifted by the bob, a notice that stands still comes down at once.
    if (!bobs && getY() != 0.0f) animatePositionTo(0.0f, 0.0f, 0.0, 1.0, kEaseInOut);
}

void GuiNotification::onDoneAnimating() {
    if (phase == kWaiting) return;
    if (bobDirection == kBobUp) {
        animatePositionTo(0.0f, bobs ? -kBobRise : 0.0f, 0.0, 700.0, kEaseInOut);
        bobDirection = kBobDown;
    } else {
        animatePositionTo(0.0f, 0.0f, 0.0, 700.0, kEaseInOut);
        bobDirection = kBobUp;
    }
}
