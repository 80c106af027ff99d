#include "game/ui/hud/GuiFlyaway.h"

#include <algorithm>
#include <strings.h>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIText.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

namespace {

constexpr const char *kTemplates[GuiFlyaway::kKindCount] = {
    "FLYAWAY_POSITIVE_HAPPY",        "FLYAWAY_NEGATIVE_HAPPY",        "FLYAWAY_POSITIVE_CHARM",
    "FLYAWAY_NEGATIVE_CHARM",        "FLYAWAY_POSITIVE_TIME",         "FLYAWAY_NEGATIVE_TIME",
    "FLYAWAY_POSITIVE_LOVE",         "FLYAWAY_NEGATIVE_LOVE",         "FLYAWAY_POSITIVE_INTELLIGENCE",
    "FLYAWAY_NEGATIVE_INTELLIGENCE", "FLYAWAY_POSITIVE_PRACTICALITY", "FLYAWAY_NEGATIVE_PRACTICALITY",
    "FLYAWAY_POSITIVE_MONEY",        "FLYAWAY_NEGATIVE_MONEY",
};

constexpr const char *kImages[] = {
    "images/flyaways/flyawayHappy0.png", "images/flyaways/flyawayCharm0.png", "images/flyaways/flyawayTime0.png",
    "images/flyaways/flyawayLove0.png",  "images/flyaways/flyawayIntel0.png", "images/flyaways/flyawayCoin0.png",
    "images/flyaways/flyawayPract0.png", "images/flyaways/starLargeA3.png",   "images/flyaways/starLargeH4.png",
    "images/flyaways/starSmallA2.png",   "images/flyaways/starSmallC2.png",
};

constexpr float kRise = 150.0f;
constexpr double kRiseMs = 1500.0;
constexpr double kFadeDelayMs = 750.0;
constexpr double kFadeMs = 750.0;

// The least rise worth showing: a flyaway with less room above it than
// this is moved to where it has more, or not shown.
constexpr float kLeastRise = 48.0f;
// The steps by which a flyaway's start is moved, up and down, to find room
// clear of the screen's texts, and how far.
constexpr float kFlyawayPlaceStep = 16.0f;
constexpr float kFlyawayPlaceReach = 160.0f;
// From the pointer's left, where it starts, to its right: the side it
// takes when there is no room on the left.
constexpr float kOtherSide = 170.0f;

// The dark band under an amount's words: as far past them on each side, and
// as opaque. Light words over the bright map or a light panel read on it.
constexpr float kFlyawayBandPadX = 3.0f;
constexpr float kFlyawayBandPadY = 1.0f;
constexpr float kFlyawayBandAlpha = 0.6f;

// The most ticks a queued flyaway waits for the screen's texts to come to
// rest: a text that keeps moving does not keep it back for long.
constexpr int32_t kMostWaitTicks = 5;

std::deque<GuiFlyaway *> pendingFlyaways;
std::vector<GuiFlyaway *> activeFlyaways;
int32_t lastReading = 0;
int32_t tickAccumulator = 0;
int32_t waitedTicks = 0;
bool held = false;

bool ShowsWords(const KUIElement *element) {
    if (!element->visible) return false;
    if (element->hasClassTag("KUIText")) {
        const char *words = static_cast<const KUIText *>(element)->getText();
        if (words && *words) return true;
    }
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (ShowsWords(child)) return true;
    return false;
}

// Whether a text under `element` is still sliding into place: where it
// stands now is not where the player will read it.
bool WordsMoving(const KUIElement *element) {
    if (!element->visible) return false;
    if ((element->animationFlags & KUIElement::kAnimPosition) && ShowsWords(element)) return true;
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (WordsMoving(child)) return true;
    return false;
}

} // namespace

GuiFlyaway::GuiFlyaway(KUIElement *parentElement, FlyawayType kind) : KUIElement(parentElement) {
    const char *templateName = TemplateName(kind);
    InitWithXML(*templateName ? GuiFactory::GetTemplate(templateName) : nullptr);
}

GuiFlyaway::~GuiFlyaway() {
    std::erase(pendingFlyaways, this);
    std::erase(activeFlyaways, this);
}

void GuiFlyaway::InitWithXML(XMLData *node) {
    addClassTag("GuiFlyaway");
    if (node) {
        if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        if (node->HasProperty("offsetX")) node->GetPropertyInt("offsetX", offsetX);
        if (node->HasProperty("offsetY")) node->GetPropertyInt("offsetY", offsetY);
        setPosition(static_cast<float>(offsetX), static_cast<float>(offsetY));
        for (int i = 0; i < node->GetChildCount(); i++) {
            XMLData *child = node->ChildAt(i);
            KUIElement *element = GuiFactory::Create(child, this, nullptr);
            if (element && child->HasProperty("name") &&
                strcasecmp(child->GetProperty("name").c_str(), "TXT_TEXT") == 0)
                text = dynamic_cast<GuiText *>(element);
        }
        FitSizeToChildren(this);
    }
    bringToFront();
}

const char *GuiFlyaway::TemplateName(FlyawayType kind) {
    return kind >= 0 && kind < kKindCount ? kTemplates[kind] : "";
}

std::string GuiFlyaway::FormatAmount(int32_t amount) {
    if (amount == 1000) return "+1000";
    const std::string grouped = FormatWithThousandsSeparator(amount);
    return amount > 0 ? "+" + grouped : grouped;
}

void GuiFlyaway::Create(FlyawayType kind, int32_t amount) {
    if (!Settings::current || !Settings::current->effects || amount == 0) return;
    const int32_t mouseX = ScreenGeometry::GetMouseX();
    const int32_t mouseY = ScreenGeometry::GetMouseY();
    auto *flyaway = new GuiFlyaway(ScreenStack::GameLayer(), kind);
    flyaway->setName("GuiFlyaway");
    flyaway->setPosition(static_cast<float>(mouseX - 150), static_cast<float>(mouseY - 20));
    flyaway->pointerX = static_cast<float>(mouseX);
    flyaway->pointerY = static_cast<float>(mouseY);
    flyaway->setVisible(false, false);
    if (flyaway->text) flyaway->text->SetStringValues(FormatAmount(amount), "", "");
    flyaway->LayBand();
    pendingFlyaways.push_back(flyaway);
}

void GuiFlyaway::UpdateAll() {
    const int32_t reading = KMiscTools::readClockMs();
    tickAccumulator += reading - lastReading;
    lastReading = reading;

    if (tickAccumulator >= kTickMs) {
        tickAccumulator = 0;
        const KUIElement *top = ScreenStack::TopView();
        const bool wait = !pendingFlyaways.empty() && !held && top && waitedTicks < kMostWaitTicks && WordsMoving(top);
        waitedTicks = wait ? waitedTicks + 1 : 0;
        if (!pendingFlyaways.empty() && !held && !wait) {
            GuiFlyaway *flyaway = pendingFlyaways.front();
            pendingFlyaways.pop_front();
            float rise = kRise;
            if (flyaway->PlaceClear(rise)) {
                flyaway->setVisible(true, false);
                flyaway->screenKey = ScreenStack::TopViewKey();
                flyaway->bringToFront();
                flyaway->animatePositionTo(flyaway->getX(), flyaway->getY() - rise, 0.0, kRiseMs, 0);
                flyaway->animateAlpha(1.0f, 0.0f, kFadeDelayMs, kFadeMs, kEaseIn);
                activeFlyaways.push_back(flyaway);
            } else {
                // No room clear of what the player reads: the sidebar's
                // number tells the change all the same.
                delete flyaway;
            }
        }
    }

    // A screen opened over the one a flyaway tells of covers it, as it
    // covers everything of that screen.
    for (GuiFlyaway *flyaway : activeFlyaways)
        if (flyaway->visible && ScreenStack::IsViewCovered(flyaway->screenKey)) flyaway->setVisible(false, false);
    if (!activeFlyaways.empty() && activeFlyaways.front()->alpha == 0.0f) delete activeFlyaways.front();
}

void GuiFlyaway::LayBand() {
    if (!text || !text->getText() || !*text->getText()) return;
    KUIElement *first = children.head;
    band = new GuiSprite(this, 0, false);
    band->AddFrame("images/black.jpg", 1, false, 0);
    KGraphic *black = band->GetFrameGraphic(0);
    if (!black) {
        delete band;
        band = nullptr;
        return;
    }
    // Round the words as they stand in the amount's box.
    const float wordsWidth = std::min(text->getWidth(), text->measureTextWidth(text->getText()) + 2.0f);
    const float wordsHeight = std::min(text->getHeight(), text->getTextHeight() + 2.0f);
    float left = 0.0f;
    if (text->layoutAlignment == 1) left = text->getWidth() - wordsWidth;
    if (text->layoutAlignment == 2) left = (text->getWidth() - wordsWidth) * 0.5f;
    const float bandWidth = wordsWidth + 2.0f * kFlyawayBandPadX;
    const float bandHeight = wordsHeight + 2.0f * kFlyawayBandPadY;
    band->setFrame(0, black, 0.0f, 0.0f, bandWidth, bandHeight);
    band->setCenter(0.0f, 0.0f);
    band->setSize(bandWidth, bandHeight);
    band->setPosition(text->getX() + left - kFlyawayBandPadX, text->getY() - kFlyawayBandPadY);
    band->setAlpha(kFlyawayBandAlpha);
    // Drawn first, under the picture and the words.
    if (first) band->moveBehind(first);
}

void GuiFlyaway::MeasureDrawn() {
    // What it draws, from its own corner: its picture and its amount's
    // words, not the amount's whole box.
    drawnLeft = drawnTop = 1e30f;
    drawnRight = drawnBottom = -1e30f;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        float w = child->getWidth(), h = child->getHeight();
        if (child == text && text->getText()) {
            w = std::min(w, text->measureTextWidth(text->getText()) + 2.0f);
            h = std::min(h, text->getTextHeight() + 2.0f);
        }
        drawnLeft = std::min(drawnLeft, child->getX());
        drawnTop = std::min(drawnTop, child->getY());
        drawnRight = std::max(drawnRight, child->getX() + w);
        drawnBottom = std::max(drawnBottom, child->getY() + h);
    }
}

bool GuiFlyaway::PlaceClear(float &rise) {
    KUIElement *holder = getParent();
    if (!holder) return true;
    std::vector<ScreenTextArea> frames;
    // The button just clicked, under the pointer, stays readable too.
    const ScreenPoint pointer{pointerX, pointerY};
    std::vector<ScreenTextArea> texts = ScreenTextAreas(holder, &frames, &pointer);
    // A notice up: the amount and its band rise clear of its words and band.
    ScreenTextArea noticeWords{}, noticeBand{};
    if (ShownNoticeAreas(holder, holder, noticeWords, noticeBand)) texts.push_back(noticeBand);
    // The flyaways still rising, each over the way it has left: one does
    // not cross another.
    for (const GuiFlyaway *other : activeFlyaways)
        if (other != this && other->getParent() == holder && other->alpha > 0.0f)
            texts.push_back({other->getX() + other->drawnLeft, other->restY + other->drawnTop,
                             other->getX() + other->drawnRight, other->getY() + other->drawnBottom});
    MeasureDrawn();
    if (drawnLeft > drawnRight) return true;
    const float left = drawnLeft, top = drawnTop, right = drawnRight, bottom = drawnBottom;
    // The most it can rise from a start without crossing a text, a panel's
    // edge or the screen's top; negative when the start itself lies on one
    // or across a panel's edge.
    const auto roomAbove = [&](float atX, float atY) {
        const float x0 = atX + left, x1 = atX + right, y0 = atY + top, y1 = atY + bottom;
        float room = std::min(kRise, y0);
        for (const ScreenTextArea &area : texts) {
            if (area.x1 <= x0 || area.x0 >= x1) continue;
            if (area.y0 < y1 && area.y1 > y0) return -1.0f;
            if (area.y1 <= y0) room = std::min(room, y0 - area.y1);
        }
        // It starts on the panel the change was made on: inside each panel
        // the pointer is in, where it rises up to the panel's top, and
        // outside the others, up to their foot.
        for (const ScreenTextArea &frame : frames) {
            const bool pointerIn = pointerX >= frame.x0 && pointerX <= frame.x1 && pointerY >= frame.y0 &&
                                   pointerY <= frame.y1;
            const bool inside = x0 >= frame.x0 && x1 <= frame.x1 && y0 >= frame.y0 && y1 <= frame.y1;
            if (inside != pointerIn) {
                if (pointerIn) return -1.0f;
                if (frame.x1 > x0 && frame.x0 < x1 && frame.y0 < y1 && frame.y1 > y0) return -1.0f;
            }
            if (frame.x1 <= x0 || frame.x0 >= x1) continue;
            if (inside) {
                room = std::min(room, y0 - frame.y0);
                continue;
            }
            if (frame.y0 < y1 && frame.y1 > y0) return -1.0f;
            if (frame.y1 <= y0) room = std::min(room, y0 - frame.y1);
        }
        return room;
    };
    // Its own place first, then nearest it, then the pointer's other side.
    const float startX = getX(), startY = getY();
    for (float dx : {0.0f, kOtherSide})
        for (float step = 0; step <= kFlyawayPlaceReach; step += kFlyawayPlaceStep)
            for (float dy : {-step, step}) {
                const float room = roomAbove(startX + dx, startY + dy);
                if (room < kLeastRise) continue;
                setPosition(startX + dx, startY + dy);
                rise = room;
                restY = startY + dy - room;
                return true;
            }
    return false;
}

void GuiFlyaway::PreloadImages() {
    for (const char *image : kImages)
        Draw::GetImage(image, false, nullptr, false);
}

void GuiFlyaway::ReleaseImages() {
    for (const char *image : kImages)
        Draw::ReleaseImage(image);
}

void GuiFlyaway::Hold(bool on) {
    held = on;
}

const std::deque<GuiFlyaway *> &GuiFlyaway::Pending() {
    return pendingFlyaways;
}

const std::vector<GuiFlyaway *> &GuiFlyaway::Active() {
    return activeFlyaways;
}

void GuiFlyaway::ResetState() {
    pendingFlyaways.clear();
    activeFlyaways.clear();
    lastReading = 0;
    tickAccumulator = 0;
    waitedTicks = 0;
    held = false;
}
