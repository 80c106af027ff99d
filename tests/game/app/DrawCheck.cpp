#include "tests/game/app/DrawCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/text/KTextFace.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIText.h"
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/support/TestSupport.h"

namespace drawcheck {

namespace {

Checker *g_checker = nullptr;

void Probe(KUIElement *element) {
    if (!g_checker) return;
    if (element)
        g_checker->Drawn(element);
    else
        g_checker->LayerDone();
}

// An overlap or an overhang of this many pixels or less is an anti-aliased
// edge, not a fault.
constexpr float kEdge = 2.0f;
// A picture covers where its pixels' alpha, times the element's, is at
// least this.
constexpr float kOpaque = 0.8f;
// A button is sampled on a grid of this many points a side.
constexpr int32_t kButtonGrid = 5;
// A text or an effect this faint is not read.
constexpr float kSeen = 0.3f;
// The share of a line's height above and below its glyphs that another
// text may reach into without touching them.
constexpr float kGlyphShare = 0.25f;
// Two copies of a text this close are a shadow or an outline drawn apart.
constexpr float kShadowReach = 4.0f;
// A meter's fill may miss its value by this many pixels (rounding of the
// fill's size, the edge of its picture).
constexpr float kGaugeSlack = 3.0f;

// The window box of a rectangle of the element's own space.
Box WindowBox(KUIElement *element, float x0, float y0, float x1, float y1) {
    const KVector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const KVector2 &corner : corners) {
        // The world runs y up.
        const KVector2 in{corner.x, -corner.y};
        KVector2 out;
        KMatrix4x4::transformPoint2D(&element->worldMatrix, &in, &out);
        out.y = -out.y;
        box.x0 = std::min(box.x0, out.x);
        box.y0 = std::min(box.y0, out.y);
        box.x1 = std::max(box.x1, out.x);
        box.y1 = std::max(box.y1, out.y);
    }
    return box;
}

Box Intersection(const Box &a, const Box &b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Beyond the window's edge by more than an anti-aliased edge.
bool Outside(const Box &box, const Box &window) {
    return box.x0 < window.x0 - kEdge || box.y0 < window.y0 - kEdge || box.x1 > window.x1 + kEdge ||
           box.y1 > window.y1 + kEdge;
}

// A cloud of the map's sky drifts over the town and on: it takes no click
// and hides a roof only while it passes.
bool IsMapCloud(const KUIElement *element) {
    if (!g_viewMap) return false;
    for (const MapCloud &cloud : g_viewMap->clouds)
        if (cloud.sprite == element) return true;
    return false;
}

// A part of a tip's copy of this very button, laid on the button's own
// place so that it shows above the tip's dimmer: the player sees and
// clicks the button there. `partInModalTip` says the part belongs to a tip
// that waits for its answer.
bool PartOfCopyOf(const KUIElement *part, bool partInModalTip, const KUIElement *button, const Box &buttonBox) {
    const char *name = button->getName();
    if (!name || !*name || !partInModalTip) return false;
    for (const KUIElement *up = part; up && !dynamic_cast<const GuiTutorialPopup *>(up); up = up->getParent()) {
        if (!up->hasClassTag("GuiButton") || !up->getName() || std::strcmp(up->getName(), name) != 0) continue;
        const Box copy = WindowBox(const_cast<KUIElement *>(up), 0, 0, up->getWidth(), up->getHeight());
        return std::fabs(copy.x0 - buttonBox.x0) <= kEdge && std::fabs(copy.y0 - buttonBox.y0) <= kEdge;
    }
    return false;
}

bool Related(const KUIElement *a, const KUIElement *b) {
    for (const KUIElement *up = a; up; up = up->getParent())
        if (up == b) return true;
    for (const KUIElement *up = b; up; up = up->getParent())
        if (up == a) return true;
    return false;
}

std::string Label(const KUIElement *element) {
    if (element->getName() && *element->getName()) return element->getName();
    if (element->classTagCount > 0) return std::string("<") + element->classTags[element->classTagCount - 1] + ">";
    return "<element>";
}

// A "{n}" slot left in the text.
bool HoldsSlot(const std::string &text) {
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + 1 && end < text.size() && text[end] == '}') return true;
    }
    return false;
}

const KUIImageFrame *ShownFrame(const KUIImage *image) {
    if (image->animationCount < 1 || image->frameCount < 1) return nullptr;
    if (image->currentAnimation < 0 || image->currentAnimation >= image->animationCount) return nullptr;
    const int32_t f = image->animations[size_t(image->currentAnimation)].currentFrame;
    if (f < 0 || f >= image->frameCount) return nullptr;
    const KUIImageFrame &frame = image->frames[size_t(f)];
    if (!frame.graphic || !(frame.sourceX1 < frame.sourceX2) || !(frame.sourceY1 < frame.sourceY2)) return nullptr;
    return &frame;
}

// The pixels of the pictures read from the data folder, by name; null for
// a picture that could not be read.
const KImage *PictureFile(const std::string &name) {
    static std::map<std::string, std::unique_ptr<KImage>> files;
    auto [at, added] = files.try_emplace(name);
    if (added && !name.empty() && name.find("..") == std::string::npos) {
        const std::string bytes = testsupport::readFile(std::string(testsupport::programFolder()) + "/" + name);
        auto image = std::make_unique<KImage>();
        if (!bytes.empty() &&
            image->decodeImage(KImage::detectFormat(name.c_str()),
                               reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()) &&
            image->getPixels())
            at->second = std::move(image);
    }
    return at->second.get();
}

// The alpha (0..1) of the graphic's pixel at a source point; -1 when its
// pixels are unknown.
float PixelAlpha(const KUIImage *image, KGraphic *graphic, float sx, float sy) {
    const KImage *pixels = nullptr;
    if (Draw::ImageData *data = Draw::FindDataByImage(graphic); data && data->rawImage) pixels = data->rawImage;
    if (!pixels) {
        std::string name = Draw::GetImageName(graphic);
        if (name.empty()) name = image->cachedGraphicName;
        pixels = PictureFile(name);
    }
    if (!pixels || !pixels->getPixels()) return -1.0f;
    const float gw = graphic->getWidth(), gh = graphic->getHeight();
    if (!(gw > 0) || !(gh > 0)) return -1.0f;
    const int64_t px = int64_t(sx * float(pixels->getWidth()) / gw), py = int64_t(sy * float(pixels->getHeight()) / gh);
    if (px < 0 || py < 0 || px >= pixels->getWidth() || py >= pixels->getHeight()) return 0.0f;
    const uint32_t pixel = pixels->getPixels()[py * pixels->getWidth() + px];
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, sizeof bytes);
    return bytes[3] / 255.0f;
}

// Whether the picture covers the window point.
bool CoversPoint(KUIImage *image, float windowX, float windowY) {
    const KUIImageFrame *frame = ShownFrame(image);
    if (!frame) return false;
    float lx = 0, ly = 0;
    image->windowToLocal(windowX, windowY, &lx, &ly);
    const float w = image->getWidth(), h = image->getHeight();
    if (!(lx >= 0 && ly >= 0 && lx < w && ly < h)) return false;
    if (frame->hitMask) return image->hitTestPixel(lx, ly);
    const float sourceW = frame->sourceX2 - frame->sourceX1, sourceH = frame->sourceY2 - frame->sourceY1;
    float sx = lx, sy = ly;
    if (frame->transformed) {
        sx = lx * sourceW / w;
        sy = ly * sourceH / h;
    } else {
        // Back from the stretched layout of a sliced axis to the source's.
        auto unslice = [](float v, float size, float lo, float hi, float cut1, float cut2) {
            const float leftEnd = cut1 - lo, rightStart = size - (hi - cut2);
            if (v >= rightStart) return v - (size - (hi - lo));
            if (v >= leftEnd && rightStart > leftEnd)
                return leftEnd + (v - leftEnd) * (cut2 - cut1) / (rightStart - leftEnd);
            return v;
        };
        if (frame->hSliced) sx = unslice(sx, w, frame->sourceX1, frame->sourceX2, frame->hCut1, frame->hCut2);
        if (frame->vSliced) sy = unslice(sy, h, frame->sourceY1, frame->sourceY2, frame->vCut1, frame->vCut2);
    }
    if (frame->flipX) sx = sourceW - sx;
    if (frame->flipY) sy = sourceH - sy;
    if (!(sx >= 0 && sy >= 0 && sx < sourceW && sy < sourceH)) return false;
    const float alpha = PixelAlpha(image, frame->graphic, frame->sourceX1 + sx, frame->sourceY1 + sy);
    return alpha * image->effectiveAlpha >= kOpaque;
}

// Whether the picture covers any of nine points spread over the area.
bool CoversArea(KUIImage *image, const Box &area) {
    for (float fy : {0.2f, 0.5f, 0.8f})
        for (float fx : {0.2f, 0.5f, 0.8f})
            if (CoversPoint(image, area.x0 + (area.x1 - area.x0) * fx, area.y0 + (area.y1 - area.y0) * fy))
                return true;
    return false;
}

// The part of an element's box that its nearest clipping picture above it
// lets through (the whole box without one).
Box ClippedBox(KUIElement *element, const Box &box) {
    for (KUIElement *up = element->getParent(); up; up = up->getParent()) {
        if (!up->clipping || up->clipInverted || !up->hasClassTag("KUIImage")) continue;
        if (!ShownFrame(static_cast<KUIImage *>(up))) continue;
        return Intersection(box, WindowBox(up, 0, 0, up->getWidth(), up->getHeight()));
    }
    return box;
}

// Reads a whole number ("1,200" too) from `at` on; false when none starts
// there.
bool NumberAt(const std::string &text, size_t at, double &number) {
    number = 0;
    bool any = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number = number * 10 + (c - '0');
            any = true;
        } else if (c != ',' || !any) {
            break;
        }
    }
    return any;
}

// "N of M" with N greater than M: a value past the maximum it is shown
// against. Fills `shown` with the pair.
bool ShowsAboveBound(const std::string &text, std::string &shown) {
    for (size_t at = text.find(" of "); at != std::string::npos; at = text.find(" of ", at + 1)) {
        size_t start = at;
        while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == ','))
            --start;
        if (start == at || (start > 0 && text[start - 1] == '.')) continue;
        size_t after = at + 4;
        if (after < text.size() && text[after] == '$') ++after;
        double n = 0, m = 0;
        if (!NumberAt(text, start, n) || !NumberAt(text, after, m)) continue;
        if (n > m) {
            const size_t end = text.find_first_not_of("0123456789,", after);
            shown = text.substr(start, (end == std::string::npos ? text.size() : end) - start);
            return true;
        }
    }
    return false;
}

// The length on the window of one unit along the element's own x (or y).
float WindowScale(KUIElement *element, bool alongY) {
    const KVector2 origin{0, 0}, unit{alongY ? 0.0f : 1.0f, alongY ? -1.0f : 0.0f};
    KVector2 a, b;
    KMatrix4x4::transformPoint2D(&element->worldMatrix, &origin, &a);
    KMatrix4x4::transformPoint2D(&element->worldMatrix, &unit, &b);
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The pictures with words drawn into them that stand on a screen at rest
// for the player to read: the map's signs.
bool CarriesWords(KUIElement *element) {
    if (!element->hasClassTag("KUIImage")) return false;
    auto *image = static_cast<KUIImage *>(element);
    const KUIImageFrame *frame = ShownFrame(image);
    if (!frame) return false;
    std::string name = Draw::GetImageName(frame->graphic);
    if (name.empty()) name = image->cachedGraphicName;
    static const char *const kSigns[] = {"images/map/mallSign.png", "images/map/sale.png", "images/map/title.png"};
    for (const char *sign : kSigns)
        if (name.ends_with(sign)) return true;
    return false;
}

bool Meets(const Box &a, const Box &b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kEdge && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kEdge;
}

uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

uint64_t MixFloat(uint64_t hash, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Mix(hash, bits);
}

} // namespace

Box ElementBox(KUIElement *element) {
    Box box;
    element->localToWindow(0, 0, &box.x0, &box.y0);
    element->localToWindow(element->getWidth(), element->getHeight(), &box.x1, &box.y1);
    if (box.x0 > box.x1) std::swap(box.x0, box.x1);
    if (box.y0 > box.y1) std::swap(box.y0, box.y1);
    return box;
}

bool Inside(const Box &inner, const Box &outer) {
    constexpr float kSlack = 1.0f;
    return inner.x0 >= outer.x0 - kSlack && inner.x1 <= outer.x1 + kSlack && inner.y0 >= outer.y0 - kSlack &&
           inner.y1 <= outer.y1 + kSlack;
}

std::string Box::Text() const {
    char out[96];
    std::snprintf(out, sizeof out, "(%d,%d)-(%d,%d)", int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)),
                  int(std::lround(y1)));
    return out;
}

std::string PathOf(KUIElement *element) {
    std::string path;
    for (KUIElement *up = element; up && up != KUIElement::s_root; up = up->getParent()) {
        path = path.empty() ? Label(up) : Label(up) + "/" + path;
        if (up->hasClassTag("View")) break;
    }
    return path;
}

std::string Finding::Line() const {
    std::string line = kind + " on " + screen + ": " + element;
    if (!text.empty()) line += " \"" + text.substr(0, 80) + "\"";
    return line + " " + rects;
}

Checker::Checker(const std::vector<OpenFinding> *openList) : open(openList ? *openList : GameOpenFindings()) {
    g_checker = this;
    KUIElement::s_drawProbe = Probe;
}

Checker::~Checker() {
    if (g_checker == this) {
        g_checker = nullptr;
        KUIElement::s_drawProbe = nullptr;
    }
}

void Checker::Drawn(KUIElement *element) {
    drawn.push_back(element);
}

void Checker::LayerDone() {
    CheckFrame();
    drawn.clear();
    // An element not drawn in the last passes is gone or hidden; one drawn
    // again at the same address is a new sighting.
    constexpr uint64_t kForgetPasses = 16;
    if (passes % kForgetPasses == 0)
        for (auto at = places.begin(); at != places.end();)
            at = passes - at->second.pass > kForgetPasses ? places.erase(at) : std::next(at);
}

const Checker::Facts &Checker::FactsOf(KUIElement *element) {
    if (auto known = facts.find(element); known != facts.end()) return known->second;
    // The nearest ancestor already known, then down from it: each element
    // of a frame is looked at once, however many of its descendants ask.
    chain.clear();
    Facts above;
    for (KUIElement *up = element; up; up = up->getParent()) {
        if (auto known = facts.find(up); known != facts.end()) {
            above = known->second;
            break;
        }
        chain.push_back(up);
    }
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        KUIElement *up = *at;
        Facts own = above;
        if (up->hasClassTag("View")) own.screen = up;
        // The nearest tip counts. One that waits for its answer dims the
        // screen and leaves only its own buttons (and the sidebar's
        // controls) taking clicks until it is answered.
        if (const auto *tip = dynamic_cast<const GuiTutorialPopup *>(up)) own.modalTip = tip->firstButton != nullptr;
        own.tooltip = own.tooltip || up->hasClassTag("GuiTip");
        own.noInput = own.noInput || !up->enabled ||
                      (up->hasClassTag("GuiButton") && !static_cast<const GuiButton *>(up)->IsActive());
        own.moving = own.moving || up->isAnimating();
        // The tutorial's ring pulses for as long as its tip is up: it is
        // never at rest, and is judged as the effects are.
        own.effect = own.effect || up->hasClassTag("GuiNotification") || up->hasClassTag("GuiFlyaway") ||
                     up->hasClassTag("TutorialArrow") || (!stars.empty() && stars.count(up));
        above = own;
        facts.emplace(up, own);
    }
    return facts.find(element)->second;
}

const std::vector<std::string> &Checker::DataInterfaceNames() {
    if (interfaceNames.empty() && g_gameData)
        if (XMLData *all = g_gameData->GetChild("interfaces"))
            for (int i = 0; i < all->GetChildCount(); ++i)
                if (XMLData *node = all->ChildAt(i); node && node->GetName() == "interface" && node->HasProperty("name"))
                    interfaceNames.push_back(node->GetProperty("name"));
    return interfaceNames;
}

void Checker::Note(Finding finding) {
    pending.push_back(std::move(finding));
}

void Checker::CheckFrame() {
    const size_t before = pending.size();
    CheckDrawn();
    // Named by the screen drawn, not the one a later frame brings.
    if (nameOf)
        for (size_t i = before; i < pending.size(); ++i)
            if (pending[i].screen.empty()) pending[i].screen = nameOf();
}

void Checker::CheckDrawn() {
    KUIElement *root = KUIElement::s_root;
    if (!root) return;
    KUIElement *scope = scopeOf ? scopeOf() : nullptr;
    const Box window = screenW > 0 && screenH > 0 ? Box{screenX, screenY, screenX + screenW, screenY + screenH}
                                                  : Box{0.0f, 0.0f, root->getWidth(), root->getHeight()};

    struct Item {
        KUIElement *element;
        KUIElement *screen;
        Box box;  // the element's rectangle
        Box mark; // what a cover hides: a text's lines, a button as drawn
        bool text, button, panel;
        bool modalTip; // part of a tip that waits for its answer
        bool noInput;  // takes no click now
        bool tooltip, effect;
        float alpha;
    };
    // A part of a notice, a flyaway or a star burst, at rest or not: what
    // it shows and where it stands among the items drawn.
    struct Effect {
        KUIElement *element;
        Box box;
        std::string text;
        size_t after; // the items drawn before it
    };
    std::vector<Effect> effects;
    std::vector<Item> items;
    std::vector<size_t> covers;
    std::vector<std::pair<KUIElement *, Box>> pictures;
    ++passes;
    facts.clear();
    stars.clear();
    for (int32_t type = 0; type < GuiStars::kTypeCount; ++type)
        for (const GuiStars *burst : GuiStars::GetPool(type))
            if (!burst->IsDone())
                for (const GuiStars::Star &star : burst->GetStars())
                    if (star.sprite) stars.insert(star.sprite);
    for (KUIElement *element : drawn) {
        if (element == root || KUIElement::isDead(element) || element->destroying) continue;
        const Box box = WindowBox(element, 0, 0, element->getWidth(), element->getHeight());
        // Moved by hand since it was last drawn, or drawn for the first time.
        auto [place, first] = places.try_emplace(element);
        const bool moved = first || place->second.x0 != box.x0 || place->second.y0 != box.y0 ||
                           place->second.x1 != box.x1 || place->second.y1 != box.y1;
        place->second = Place{box.x0, box.y0, box.x1, box.y1, passes};
        const Facts known = FactsOf(element);
        if (scope && known.screen && known.screen != scope) continue;
        auto *label = element->hasClassTag("KUIText") ? static_cast<KUIText *>(element) : nullptr;
        const std::string text = label && label->getText() ? label->getText() : "";
        if (label && HoldsSlot(text)) Note({"slot", "", PathOf(element), text, box.Text()});
        if (std::string shown; label && ShowsAboveBound(text, shown))
            Note({"bound", "", PathOf(element), text, shown + " in " + box.Text()});
        // What the walks reach: a text seen with its values in, moving or
        // not (a walk draws a frame in ten, and acts once a panel is still),
        // and a panel shown.
        if (label && !known.effect && element->effectiveAlpha >= kSeen && !text.empty()) NoteShown(label, text);
        // The fixtures tag plain elements as panels: only a real one is asked
        // whether it is hidden.
        // A panel is named by its data's interface, which it carries as a
        // class tag: a screen may rename the element (the mall's pet store).
        if (element->hasClassTag("Interface") && element->getName())
            if (const auto *shownPanel = dynamic_cast<const Interface *>(element); shownPanel && !shownPanel->isHidden) {
                drawnPanels.insert(element->getName());
                for (const std::string &name : DataInterfaceNames())
                    if (element->hasClassTag(name.c_str())) drawnPanels.insert(name);
            }
        if (known.effect && element->effectiveAlpha >= kSeen && !box.Empty()) {
            if (label && label->getFont() && !text.empty())
                effects.push_back({element, InkOf(label), text, items.size()});
            else if (element->hasClassTag("KUIImage") && ShownFrame(static_cast<KUIImage *>(element)))
                effects.push_back({element, box, "", items.size()});
        }
        if (element->hasClassTag("GuiMeter")) CheckGauge(element, moved || known.moving);
        // What a button draws, at rest or not (a map building's picture
        // sways while the building is hovered).
        if (element->hasClassTag("KUIImage") && element->effectiveAlpha > 0 &&
            ShownFrame(static_cast<KUIImage *>(element)) && !box.Empty())
            pictures.push_back({element, box});
        if (moved || known.moving) continue;
        const bool button = element->hasClassTag("KUIButton");
        const bool panel = element->hasClassTag("Interface");
        Item item{element,       known.screen,  box,          box,
                  false,         button,        panel,        known.modalTip,
                  known.noInput, known.tooltip, known.effect, element->effectiveAlpha};

        if (label && label->getFont() && !text.empty()) {
            item.text = true;
            const Measure &m = MeasureOf(label);
            const float w = label->getWidth(), h = label->getHeight();
            // The measures hold the outline on both sides, which may reach
            // past the box as a shadow does.
            const float slack = 1.0f + 2.0f * label->outlineThickness;
            // Wrapping at any character squeezes every line but a
            // paragraph's last into the box, and the last one fits.
            const bool wide = label->layoutAlignment != 4 && m.needW > w + slack;
            if (wide || m.needH > h + slack) {
                char need[48];
                std::snprintf(need, sizeof need, "needs %dx%d in ", int(std::ceil(m.needW)), int(std::ceil(m.needH)));
                Note({"cut", "", PathOf(element), text, need + box.Text()});
            }
            if (m.wordBroken) Note({"wordbreak", "", PathOf(element), text, box.Text()});
            item.mark = InkOf(label);
        }

        // A tooltip lies over the screen by design, only while the pointer
        // rests on what it tells of, and a cloud only while it drifts by:
        // they cover nothing for good.
        if (element->hasClassTag("KUIImage") && element->effectiveAlpha >= kOpaque && !known.tooltip &&
            !IsMapCloud(element))
            covers.push_back(items.size());
        items.push_back(item);
    }

    // A button is what it draws: its pictures and texts shown now. Its box
    // also holds the parts it keeps hidden until needed (a map building's
    // sickness cloud is twice the building's width), which neither lie
    // outside the screen nor hide under a neighbour while hidden. A button
    // that draws nothing of its own is its box.
    std::map<const KUIElement *, size_t> buttons;
    std::vector<bool> drawsSomething(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].button) buttons[items[i].element] = i;
    for (const Item &item : items)
        if (item.text && !item.mark.Empty()) pictures.push_back({item.element, item.mark});
    for (const auto &[part, partBox] : pictures) {
        for (KUIElement *up = part->getParent(); up; up = up->getParent()) {
            auto at = buttons.find(up);
            if (at == buttons.end()) continue;
            Box &drawnBox = items[at->second].mark;
            drawnBox = drawsSomething[at->second]
                           ? Box{std::min(drawnBox.x0, partBox.x0), std::min(drawnBox.y0, partBox.y0),
                                 std::max(drawnBox.x1, partBox.x1), std::max(drawnBox.y1, partBox.y1)}
                           : partBox;
            drawsSomething[at->second] = true;
        }
    }
    for (const Item &item : items) {
        if (!item.button && !item.panel) continue;
        // Under a clip only the part inside the clip's picture can show: a
        // scrolled row cut by its list's mask is not off the screen.
        const Box extent = ClippedBox(item.element, item.button ? item.mark : item.box);
        if (!extent.Empty() && Outside(extent, window))
            Note({"offscreen", "", PathOf(item.element), "", extent.Text() + " outside " + window.Text()});
    }

    // Only pictures drawn later can cover: those from the first cover after
    // an item on. The cheap tests (the boxes meet) come before the walks up
    // the tree.
    std::vector<size_t> meeting;
    // The player's figure, back on the map from a visit, stands at the
    // building's door in front of it, where the player looks for it. It
    // takes no click, so the building still answers through it: before a
    // map building it covers nothing. Anyone or anything else there (another
    // person, a vehicle, an effect) still does, and the figure still does
    // over anything but a map building.
    const KUIElement *figure = nullptr;
    if (figureOf)
        figure = figureOf();
    else if (g_viewMap)
        figure = g_viewMap->playerMarker;
    const auto ownFigureBeforeBuilding = [figure](const KUIElement *under, const KUIElement *over) {
        if (!figure || !under->hasClassTag("GuiBuilding")) return false;
        for (const KUIElement *up = over; up; up = up->getParent())
            if (up == figure) return true;
        return false;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &under = items[i];
        if ((!under.text && !under.button) || under.mark.Empty()) continue;
        // A finished goal's buttons on the challenge wheel lie under its
        // slice by design: the slice shows the goal done in their place.
        if (under.button && under.element->hasClassTag("GuiPieButton") &&
            static_cast<const GuiPieButton *>(under.element)->IsCovered())
            continue;
        const auto coversHere = [&](size_t j) {
            const Item &over = items[j];
            if (over.screen != under.screen || Related(under.element, over.element)) return false;
            if (under.button && ownFigureBeforeBuilding(under.element, over.element)) return false;
            // Under a tip that waits for its answer the screen is dimmed
            // and takes no click: what lies under the tip is not hidden
            // from a player who could use it now.
            if (over.modalTip && under.noInput) return false;
            return !under.button || !PartOfCopyOf(over.element, over.modalTip, under.element, under.box);
        };
        meeting.clear();
        // Under a clip only what the clip lets through can be covered: a
        // row scrolled out of its list's mask is hidden by the list.
        bool clipped = false;
        Box shown = under.mark;
        for (auto at = std::upper_bound(covers.begin(), covers.end(), i); at != covers.end(); ++at) {
            const float edge = under.text ? kEdge : 0.0f;
            Box area = Intersection(under.mark, items[*at].box);
            if (area.x1 - area.x0 <= edge || area.y1 - area.y0 <= edge) continue;
            if (!clipped) {
                shown = ClippedBox(under.element, under.mark);
                clipped = true;
            }
            area = Intersection(shown, items[*at].box);
            if (area.x1 - area.x0 <= edge || area.y1 - area.y0 <= edge) continue;
            if (coversHere(*at)) meeting.push_back(*at);
        }
        if (meeting.empty()) continue;
        const auto note = [&](const Item &over) {
            const auto *label = under.text ? static_cast<KUIText *>(under.element) : nullptr;
            Note({"covered", "", PathOf(under.element), label ? label->getText() : "",
                  under.mark.Text() + " under " + PathOf(over.element) + " " + over.box.Text()});
        };
        if (under.text) {
            // Any line of a text hidden is a text the player cannot read.
            for (size_t j : meeting) {
                const Item &over = items[j];
                const Box area = Intersection(shown, over.box);
                if (!CoversArea(static_cast<KUIImage *>(over.element), area)) continue;
                note(over);
                break;
            }
            continue;
        }
        // A button shows and answers over what is left of it: a decoration
        // in front of its edge (a curb, a fountain, a passing truck before a
        // map building) hides a corner; it is covered once a quarter of
        // what it draws is hidden.
        int32_t hidden = 0;
        std::map<size_t, int32_t> byCover;
        for (int32_t row = 0; row < kButtonGrid; ++row)
            for (int32_t column = 0; column < kButtonGrid; ++column) {
                const float x = shown.x0 + (shown.x1 - shown.x0) * (float(column) + 0.5f) / kButtonGrid;
                const float y = shown.y0 + (shown.y1 - shown.y0) * (float(row) + 0.5f) / kButtonGrid;
                for (size_t j : meeting) {
                    const Item &over = items[j];
                    if (x < over.box.x0 || x >= over.box.x1 || y < over.box.y0 || y >= over.box.y1) continue;
                    if (!CoversPoint(static_cast<KUIImage *>(over.element), x, y)) continue;
                    ++hidden;
                    ++byCover[j];
                    break;
                }
            }
        if (hidden * 4 < kButtonGrid * kButtonGrid) continue;
        const auto most = std::max_element(byCover.begin(), byCover.end(),
                                           [](const auto &a, const auto &b) { return a.second < b.second; });
        note(items[most->first]);
    }

    // Whether an opaque picture drawn between two items (by their places
    // among the items) hides the area: then the later one is not read over
    // the earlier one.
    const auto hiddenBetween = [&](size_t from, size_t to, const Box &area) {
        for (auto at = std::lower_bound(covers.begin(), covers.end(), from); at != covers.end() && *at < to; ++at)
            if (Meets(items[*at].box, area) && CoversArea(static_cast<KUIImage *>(items[*at].element), area))
                return true;
        return false;
    };
    const auto textOf = [](const Item &item) {
        const char *text = static_cast<KUIText *>(item.element)->getText();
        return std::string(text ? text : "");
    };

    // Texts at rest drawn over one another: the cheap box tests first, on
    // texts sorted by their left edges.
    std::vector<size_t> read;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text && !items[i].effect && items[i].alpha >= kSeen && !items[i].mark.Empty()) read.push_back(i);
    std::vector<size_t> byLeft = read;
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return items[a].mark.x0 < items[b].mark.x0; });
    for (size_t at = 0; at < byLeft.size(); ++at) {
        for (size_t next = at + 1; next < byLeft.size(); ++next) {
            const size_t a = std::min(byLeft[at], byLeft[next]), b = std::max(byLeft[at], byLeft[next]);
            const Item &under = items[a], &over = items[b];
            if (items[byLeft[next]].mark.x0 >= items[byLeft[at]].mark.x1 - kEdge) break;
            if (!Meets(under.mark, over.mark)) continue;
            // A tooltip stands over the screen by design.
            if (under.tooltip != over.tooltip || Related(under.element, over.element)) continue;
            const std::string underText = textOf(under), overText = textOf(over);
            if (underText == overText && std::fabs(under.mark.x0 - over.mark.x0) <= kShadowReach &&
                std::fabs(under.mark.y0 - over.mark.y0) <= kShadowReach)
                continue;
            // Lines stacked close share the room above and below their
            // glyphs: a quarter of a line's height is where glyphs meet.
            const float lineShare = kGlyphShare * std::min(under.mark.y1 - under.mark.y0, over.mark.y1 - over.mark.y0);
            const Box area = Intersection(ClippedBox(under.element, under.mark), ClippedBox(over.element, over.mark));
            if (area.x1 - area.x0 <= kEdge || area.y1 - area.y0 <= std::max(kEdge, lineShare) ||
                hiddenBetween(a + 1, b, area))
                continue;
            Note({"overtext", "", PathOf(under.element), underText,
                  under.mark.Text() + " under " + PathOf(over.element) + " \"" + overText.substr(0, 60) + "\" " +
                      over.mark.Text()});
        }
    }

    // Pictures whose words are drawn into them: read as a text is.
    std::vector<size_t> signs;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].text && !items[i].tooltip && items[i].alpha >= kSeen && CarriesWords(items[i].element))
            signs.push_back(i);
    // A notice's or a flyaway's words laid over them.
    for (const Effect &effect : effects) {
        if (effect.text.empty()) continue;
        for (size_t i : signs) {
            const Item &sign = items[i];
            if (!Meets(effect.box, sign.box) || Related(effect.element, sign.element)) continue;
            const Box area = Intersection(effect.box, ClippedBox(sign.element, sign.box));
            if (area.x1 - area.x0 <= kEdge || area.y1 - area.y0 <= kEdge) continue;
            if (hiddenBetween(std::min(i + 1, effect.after), std::max(i + 1, effect.after), area)) continue;
            Note({"overlaid", "", PathOf(sign.element), "",
                  sign.box.Text() + " under " + PathOf(effect.element) + " \"" + effect.text.substr(0, 60) + "\" " +
                      effect.box.Text()});
        }
    }

    // A notice, a flyaway or a star burst laid over a text being read.
    for (const Effect &effect : effects) {
        for (size_t i : read) {
            const Item &label = items[i];
            if (label.tooltip || !Meets(effect.box, label.mark) || Related(effect.element, label.element)) continue;
            const Box area = Intersection(effect.box, ClippedBox(label.element, label.mark));
            if (area.x1 - area.x0 <= kEdge || area.y1 - area.y0 <= kEdge) continue;
            if (effect.text.empty() && !CoversArea(static_cast<KUIImage *>(effect.element), area)) continue;
            if (hiddenBetween(std::min(i + 1, effect.after), std::max(i + 1, effect.after), area)) continue;
            const std::string what = effect.text.empty() ? "" : " \"" + effect.text.substr(0, 60) + "\"";
            Note({"overlaid", "", PathOf(label.element), textOf(label),
                  label.mark.Text() + " under " + PathOf(effect.element) + what + " " + effect.box.Text()});
        }
    }
}

void Checker::CheckGauge(KUIElement *element, bool moving) {
    auto *meter = static_cast<GuiMeter *>(element);
    GuiSprite *fill = meter->GetFill();
    if (!fill) return;
    Stated stated;
    const bool known = statedOf ? statedOf(element, stated) : GameStatedValue(element, stated);
    char line[160];
    if (known && stated.max > 0 && stated.value > stated.max + 0.5f) {
        Note({"bound", "", PathOf(element), stated.what, "above its maximum"});
    }
    // A fill gliding to its value is judged once it lands.
    if (moving || meter->GetValue(false) != meter->GetValue(true)) return;
    float share = known ? (stated.max > 0 ? stated.value / stated.max : 0.0f) : meter->GetValue(true);
    share = std::clamp(share, 0.0f, 1.0f);
    const bool upright = meter->GetOrientation() == 1;
    const float length = upright ? meter->GetMeterHeight() : meter->GetMeterWidth();
    const float drawnLength = fill->visible ? (upright ? fill->getHeight() : fill->getWidth()) : 0.0f;
    const float scale = WindowScale(fill, upright);
    const float miss = std::fabs(drawnLength - share * length) * scale;
    if (miss <= kGaugeSlack) return;
    const Box box = WindowBox(element, 0, 0, element->getWidth(), element->getHeight());
    std::snprintf(line, sizeof line, "fill %.0f%% of its length for a value of %.0f%%%s%s", 
                  length > 0 ? 100.0f * drawnLength / length : 0.0f, 100.0f * share, known ? ": " : "",
                  known ? stated.what.c_str() : "");
    Note({"gauge", "", PathOf(element), line, box.Text()});
}

bool GameStatedValue(KUIElement *meter, Stated &stated) {
    if (!g_player || !meter->getName()) return false;
    const std::string name = meter->getName();
    if (name != "METER_TIME" && name != "METER_HAPPY") return false;
    bool onSidebar = false;
    for (const KUIElement *up = meter->getParent(); up && !onSidebar; up = up->getParent())
        onSidebar = up->hasClassTag("GuiSidebar");
    if (!onSidebar) return false;
    if (name == "METER_TIME") {
        stated = {g_player->GetTrait("energy"), g_player->GetTrait("energymax"), ""};
        char what[64];
        std::snprintf(what, sizeof what, "energy %.0f of %.0f", stated.value, stated.max);
        stated.what = what;
    } else {
        stated = {g_player->GetTrait("happiness"), float(Character::GetTraitMax("happiness")), ""};
        char what[64];
        std::snprintf(what, sizeof what, "happiness %.0f of %.0f", stated.value, stated.max);
        stated.what = what;
    }
    return true;
}

void Checker::NoteShown(KUIText *label, const std::string &text) {
    // The fixtures draw plain texts: only the game's own carry a string.
    if (!label->hasClassTag("GuiText")) return;
    const std::string &id = static_cast<GuiText *>(label)->GetStringID();
    const char *name = label->getName() ? label->getName() : "";
    Shown &last = shownTexts[label];
    if (last.text == text && last.id == id && last.name == name) return;
    last = Shown{text, id, name};
    if (!id.empty() && !HoldsSlot(text)) drawnTexts.insert(last.name + "\t" + id);
}

const Checker::Measure &Checker::MeasureOf(KUIText *label) {
    KTextFace *font = label->getFont();
    const std::string text = label->getText() ? label->getText() : "";
    Measure &m = measures[label];
    if (m.text == text && m.font == font && m.w == label->getWidth() && m.h == label->getHeight() &&
        m.lineHeight == label->lineHeight && m.charSpacing == label->charSpacing &&
        m.lineSpacing == label->lineSpacing && m.outline == label->outlineThickness &&
        m.alignment == label->layoutAlignment)
        return m;
    m = Measure{text, font, label->getWidth(), label->getHeight(), label->lineHeight, label->charSpacing,
                label->lineSpacing, label->outlineThickness, label->layoutAlignment};
    if (!font) return m;
    // Measured with the line spacing the label draws with.
    const float saved = font->getLineSpacing();
    font->setLineSpacing(label->lineSpacing);
    m.needW = label->getLayoutWidth();
    m.needH = label->getTextHeight();
    // Wrapping at any character breaks words; a line that begins inside a
    // word shows where.
    if (label->layoutAlignment == 4) {
        const float lineH = label->lineHeight > 0 ? label->lineHeight : -1.0f;
        int32_t index = 0, previousTop = 0;
        bool previousInWord = false;
        for (size_t at = 0; at < text.size(); ++at) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if ((c & 0xC0) == 0x80) continue;
            const bool inWord = std::isalnum(c) || c >= 0x80 || c == '\'';
            int32_t left = 0, top = 0, right = 0, bottom = 0;
            if (inWord && font->getMultilineCaretRect(text.c_str(), 0, 0, int32_t(m.w), int32_t(m.h), 4, 0, 0,
                                                      label->charSpacing, index, &left, &top, &right, &bottom,
                                                      lineH)) {
                if (previousInWord && top > previousTop) m.wordBroken = true;
                previousTop = top;
            }
            previousInWord = inWord;
            ++index;
        }
    }
    font->setLineSpacing(saved);
    return m;
}

Box Checker::InkOf(KUIText *label) {
    const Measure &m = MeasureOf(label);
    const float w = label->getWidth(), h = label->getHeight();
    const float inkW = std::min(m.needW, w), inkH = std::min(m.needH, h);
    float x0 = 0;
    if (label->layoutAlignment == 1)
        x0 = w - inkW;
    else if (label->layoutAlignment == 2)
        x0 = (w - inkW) * 0.5f;
    float y0 = 0;
    if (label->verticalAlignment != 0) {
        y0 = h - label->layoutHeight;
        if (label->verticalAlignment == 2) y0 *= 0.5f;
        y0 = std::clamp(std::floor(y0), 0.0f, h - inkH);
    }
    return WindowBox(label, x0, y0, x0 + inkW, y0 + inkH);
}

void Checker::Attribute(const std::string &screen) {
    lastScreen = screen;
    for (Finding &finding : pending) {
        const std::string where = finding.screen.empty() ? screen : finding.screen;
        File(std::move(finding), where);
    }
    pending.clear();
}

void Checker::File(Finding finding, const std::string &screen) {
    finding.screen = screen;
    bool allowed = false;
    // An element "*/PATH" stands for PATH under any screen, and "PATH/*"
    // for anything under PATH (one fault that many elements meet).
    const auto matches = [&finding](const char *element) {
        const size_t size = std::strlen(element);
        if (size > 2 && element[size - 1] == '*' && element[size - 2] == '/')
            return finding.element.size() > size - 1 && finding.element.compare(0, size - 1, element, size - 1) == 0;
        if (element[0] != '*' || element[1] != '/') return finding.element == element;
        const size_t length = std::strlen(element + 1);
        if (finding.element == element + 2) return true;
        return finding.element.size() >= length &&
               finding.element.compare(finding.element.size() - length, length, element + 1) == 0;
    };
    for (const OpenFinding &entry : open)
        if ((finding.kind == entry.kind || std::string(entry.kind) == "*") &&
            (std::string(entry.screen) == "*" || screen == entry.screen) &&
            matches(entry.element)) {
            met.insert(std::string(entry.kind) + "|" + entry.screen + "|" + entry.element);
            allowed = true;
        }
    if (allowed || !seen.insert(finding.kind + "|" + screen + "|" + finding.element).second) return;
    found.push_back(std::move(finding));
}

uint64_t Checker::TreeState() const {
    uint64_t hash = 0;
    if (KUIElement::s_window) hash = Mix(hash, KUIElement::s_window->isQuitRequested());
    std::vector<KUIElement *> stack;
    if (KUIElement::s_root) stack.push_back(KUIElement::s_root);
    while (!stack.empty()) {
        KUIElement *element = stack.back();
        stack.pop_back();
        hash = Mix(hash, reinterpret_cast<uintptr_t>(element));
        hash = Mix(hash, uint64_t(element->visible) | uint64_t(element->enabled) << 1 |
                             uint64_t(uint32_t(element->state)) << 2);
        for (float value : {element->x, element->y, element->width, element->height, element->alpha,
                            element->scaleX, element->scaleY, element->colorR, element->colorG, element->colorB})
            hash = MixFloat(hash, value);
        if (element->hasClassTag("KUIText")) {
            auto *label = static_cast<KUIText *>(element);
            if (label->getText()) hash = Mix(hash, std::hash<std::string>{}(label->getText()));
            for (float value : label->textColour) hash = MixFloat(hash, value);
        }
        if (element->hasClassTag("KUIImage"))
            if (const KUIImageFrame *frame = ShownFrame(static_cast<KUIImage *>(element)))
                hash = Mix(hash, reinterpret_cast<uintptr_t>(frame->graphic));
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
            stack.push_back(child);
    }
    return hash;
}

void Checker::BeforeClick() {
    Settle();
    KUIElement *button = nullptr;
    for (KUIElement *up = KUIElement::s_rolloverElement; up; up = up->getParent())
        if (up->hasClassTag("KUIButton")) {
            button = up;
            break;
        }
    if (!button || !button->enabled) return;
    for (KUIElement *up = button; up; up = up->getParent())
        if (!up->visible) return;
    clickedPath = PathOf(button);
    clickedScreen = lastScreen;
    clickedBefore = TreeState();
    clickFrames = 0;
}

void Checker::FramePassed() {
    if (clickFrames < 0) return;
    if (++clickFrames >= kClickFrames) JudgeClick();
}

void Checker::Settle() {
    if (clickFrames >= 0) JudgeClick();
}

void Checker::JudgeClick() {
    clickFrames = -1;
    if (TreeState() != clickedBefore) return;
    File({"deadclick", "", clickedPath, "", "changed nothing"}, clickedScreen);
}

void Checker::FramePresented(const uint32_t *pixels, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0 || screenW <= 0 || screenH <= 0) return;
    const auto clampTo = [](float at, int32_t limit) {
        return std::clamp(static_cast<int32_t>(std::lround(at)), 0, limit);
    };
    const int32_t left = clampTo(screenX, width), right = clampTo(screenX + screenW, width);
    const int32_t top = clampTo(screenY, height), bottom = clampTo(screenY + screenH, height);
    int32_t x0 = width, y0 = height, x1 = -1, y1 = -1;
    const auto look = [&](int32_t y, int32_t from, int32_t to) {
        const uint32_t *row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = from; x < to; ++x) {
            if ((row[x] & 0xFFFFFFu) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    };
    for (int32_t y = 0; y < height; ++y) {
        if (y < top || y >= bottom) {
            look(y, 0, width);
        } else {
            look(y, 0, left);
            look(y, right, width);
        }
    }
    if (x1 < 0) return;
    const Box painted{float(x0), float(y0), float(x1 + 1), float(y1 + 1)};
    const Box screen{float(left), float(top), float(right), float(bottom)};
    Note({"outside", nameOf ? nameOf() : "", "window", "", painted.Text() + " outside " + screen.Text()});
}

std::string Checker::Report(const std::string &walk) const {
    std::string report;
    for (const Finding &finding : found) report += finding.Line() + "\n";
    for (const OpenFinding &entry : open) {
        if (!*entry.witness || walk.find(entry.witness) == std::string::npos) continue;
        if (!met.count(std::string(entry.kind) + "|" + entry.screen + "|" + entry.element))
            report += std::string("no longer met (remove it from the open findings): ") + entry.kind + " on " +
                      entry.screen + ": " + entry.element + "\n";
    }
    return report;
}

namespace {

// The texts under a node of the data whose strings carry a slot.
void WantedTexts(XMLData *node, const std::string &owner, std::vector<std::string> &wanted) {
    for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
        if (child->GetName() == "text" && child->HasProperty("stringID")) {
            const std::string id = child->GetProperty("stringID");
            // The map's debug read-out of the player's numbers: the map
            // hides its debug panel as it is built and nothing shows it
            // again, so no player meets it.
            if (id == "MAP_DEBUG_VALUE") {
                WantedTexts(child, owner, wanted);
                continue;
            }
            if (HoldsSlot(FontSystem::GetString(id)))
                wanted.push_back("text\t" + owner + "\t" + child->GetProperty("name") + "\t" + id);
        }
        WantedTexts(child, owner, wanted);
    }
}

} // namespace

std::vector<std::string> CoverageWanted() {
    std::vector<std::string> wanted;
    if (!g_gameData) return wanted;
    const std::pair<const char *, const char *> kinds[] = {
        {"views", "view"}, {"interfaces", "interface"}, {"popups", "popup"}, {"tooltips", "tooltip"}};
    for (const auto &[group, kind] : kinds) {
        XMLData *all = g_gameData->GetChild(group);
        if (!all) continue;
        for (XMLData *node = all->FirstChild(); node; node = all->NextChild()) {
            if (node->GetName() != kind) continue;
            const std::string name = node->GetProperty("name");
            if (std::string(kind) == "interface") wanted.push_back("panel\t" + name);
            WantedTexts(node, name, wanted);
        }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    return wanted;
}

std::vector<std::string> CoverageReached(const Checker &checker) {
    std::vector<std::string> reached;
    for (const std::string &panel : checker.DrawnPanels())
        reached.push_back("panel\t" + panel);
    for (const std::string &text : checker.DrawnTexts())
        reached.push_back("text\t" + text);
    return reached;
}

std::vector<std::string> CoverageMissing(const std::vector<std::string> &wanted,
                                         const std::vector<std::string> &reached) {
    // Strings the game picks between by chance for one text, of one form
    // with the same values: a walk draws whichever chance gives, and that
    // reaches the other too.
    static const std::map<std::string, std::string> kChanceAlternatives = {
        {"NEW_BABY_BOY", "NEW_BABY_GIRL"},
        {"NEW_BABY_GIRL", "NEW_BABY_BOY"},
    };
    const std::set<std::string> seenLines(reached.begin(), reached.end());
    std::vector<std::string> missing;
    for (const std::string &line : wanted) {
        // A text is reached by its name and string shown filled anywhere.
        std::string key = line;
        std::string alternative;
        if (line.rfind("text\t", 0) == 0) {
            const size_t owner = line.find('\t', 5);
            key = owner == std::string::npos ? line : "text" + line.substr(owner);
            const size_t string = key.rfind('\t');
            const auto other = kChanceAlternatives.find(key.substr(string + 1));
            if (other != kChanceAlternatives.end()) alternative = key.substr(0, string + 1) + other->second;
        }
        if (!seenLines.count(key) && (alternative.empty() || !seenLines.count(alternative))) missing.push_back(line);
    }
    return missing;
}

const std::vector<OpenFinding> &GameOpenFindings() {
    // Faults the walks meet today, each with a reason, bound to a walk that
    // meets it where one always does: remove an entry once its fault is
    // mended (its walk then says so).
    static const std::vector<OpenFinding> list = {
        // A tutorial tip's frame stands over the map, and over a walker's
        // name there, while it is read; the names stand over the buildings.
        {"covered", "ViewMap", "ViewMap/View Container - ViewMap/MARKER_NAMES/<GuiText>",
         "TutorialRingsPlayTest.TheBellRingsTheDiner",
         "kept: a tip's frame lies over the player's name on the map while the tip is read"},
        // A tutorial tip's frame stands next to the building it points at
        // and over a corner of its neighbours while it is read.
        {"covered", "ViewMap", "ViewMap/View Container - ViewMap/bldg_cars",
         "SmokeFirstWeekTest.TheTutorialLeadsANewPlayerToAPaidShift",
         "kept: a tip's frame lies over a corner of the car dealer, still locked, while the tip is read"},
        {"covered", "ViewMap", "ViewMap/View Container - ViewMap/bldg_university",
         "SmokeFirstWeekTest.TheTutorialLeadsANewPlayerToAPaidShift",
         "kept: a tip's frame lies over the top of the university, still locked, while the tip is read"},
    };
    return list;
}

} // namespace drawcheck
