// The draw check: what a screen in play draws, checked as it is drawn.
// While a Checker lives, the engine tells it of every element drawn, in
// drawing order, and of the end of each layer; at that end, with every
// element still alive, it looks at what was drawn:
//  - slot       a text that still shows a "{n}" value slot;
//  - cut        a text that does not fit its box in width or height with
//               its font and wrapping;
//  - wordbreak  a text wrapped inside a word;
//  - offscreen  a button or panel at rest that lies partly outside the
//               window;
//  - covered    a text or button covered by an opaque picture drawn later
//               in the same screen that is neither its child nor its
//               ancestor (but for the player's own figure before a map
//               building);
//  - overtext   a text whose lines lie over those of another text drawn
//               in the same frame, with no opaque picture between them,
//               that is neither its shadow or outline (the same text a few
//               pixels off) nor its child or ancestor: both are named;
//  - overlaid   a notice, flyaway, star burst or the tutorial's pulsing
//               ring laid over a text at rest (a popup's or panel's title,
//               a label being read), where it draws, and a notice's or
//               flyaway's words over a picture with words drawn into it
//               (the map's signs);
//  - bound      a value shown above its stated maximum: "N of M" with N
//               greater than M in a text, or a meter's value above the
//               maximum it stands for;
//  - gauge      a meter at rest whose fill is longer or shorter than its
//               value says by more than a few pixels;
//  - deadclick  a click on a visible, enabled button after which, some
//               frames on, nothing in the UI tree changed (no screen, no
//               element shown, hidden, moved, enabled or recoloured, no
//               state, no text, no picture) and the window was not asked
//               to close.
//  - outside    a presented frame that is not plain black outside the
//               screen's box: the bars beside or above and below the
//               logical screen of a full-screen game on a display of
//               another shape hold nothing of the game.
// Only elements at rest are measured for all but the slot, the bound and
// the effects laid over texts (a panel that
// slides in lies outside the screen on its way): none that the engine
// animates, and none whose place on the window differs from the one it had
// when last drawn, or that is drawn for the first time (a panel the game
// moves by hand, frame by frame). Only those of the screen in scope (the
// top view, when one is given) or of no screen are measured.
// The walks file what was found under the screen on top (Attribute) and
// fail at their end on every finding the allow-list does not name, and on
// every open entry their own walk should have met and did not.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

class KUIElement;
class KUIText;

namespace drawcheck {

// A rectangle on the window.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 - x0 < 1.0f || y1 - y0 < 1.0f; }
    // Whether the two share any area (touching edges do not).
    bool Meets(const Box &other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    std::string Text() const;
};

// An element's whole box on the window, from its corners as they stand now.
Box ElementBox(KUIElement *element);
// Whether inner lies within outer, give or take a pixel of rounding.
bool Inside(const Box &inner, const Box &outer);

// A finding still open, left out of the report. `witness` names the walk
// (a part of its full test name) that meets it, and which fails when it no
// longer does; "" when none is bound to it.
struct OpenFinding {
    const char *kind;    // "*" for any (one fault met in several ways)
    const char *screen;  // "*" for any
    const char *element; // the element's path; "*/PATH" for PATH on any screen, "PATH/*" for all under PATH
    const char *witness;
    const char *reason;
};

// The game's list of open findings.
const std::vector<OpenFinding> &GameOpenFindings();

// What a meter stands for: its value and the maximum it is shown against,
// and a name for both ("energy"). False for a meter the game states no
// value for, which is judged by its own value.
struct Stated {
    float value = 0, max = 0;
    std::string what;
};
using StatedOf = std::function<bool(KUIElement *meter, Stated &stated)>;
// The game's: the sidebar's meters stand for the player's happiness and
// energy against their maximums.
bool GameStatedValue(KUIElement *meter, Stated &stated);

struct Finding {
    std::string kind, screen, element, text, rects;
    // One line: where, what, the text and the rectangles.
    std::string Line() const;
};

class Checker {
public:
    // `open` is the allow-list (the game's when null).
    explicit Checker(const std::vector<OpenFinding> *open = nullptr);
    ~Checker();
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    // The screen whose elements are checked: those under it and those
    // under no screen (an element with the "View" tag); null checks all.
    void SetScope(std::function<KUIElement *()> scope) { scopeOf = std::move(scope); }

    // The screen's box in the drawing's own units, which is what a button
    // or panel must keep inside; the window's size when not set (a game
    // whose logical screen the window scales differs). A full-screen game
    // places its logical screen inside the display: its box starts at the
    // placement's offset.
    void SetScreen(float width, float height, float left = 0, float top = 0) {
        screenW = width;
        screenH = height;
        screenX = left;
        screenY = top;
    }

    // What the meters stand for (the game's when not set).
    void SetStatedValue(StatedOf stated) { statedOf = std::move(stated); }

    // The player's own figure, which may stand in front of a map building
    // (the map's when not set).
    void SetOwnFigure(std::function<const KUIElement *()> figure) { figureOf = std::move(figure); }

    // The name of the screen drawn, asked at the end of each frame that
    // found something: a finding is filed under the screen it was drawn on
    // even when the frame brings another screen on top.
    void SetNamer(std::function<std::string()> namer) { nameOf = std::move(namer); }

    // Files what was found since the last call under the screen it was
    // drawn on, or under that screen when no namer is set.
    void Attribute(const std::string &screen);

    // A click: BeforeClick once the pointer rests on the point (the button
    // under it noted with the state of the UI), then FramePassed after each
    // frame; after kClickFrames frames, or at the next click or the end,
    // the click is judged.
    static constexpr int32_t kClickFrames = 20;
    void BeforeClick();
    void FramePassed();
    // Judges a click still waiting.
    void Settle();

    // A frame presented on the window (0x00RRGGBB words, `width` a row):
    // its pixels outside the screen's box must all be black. What lies
    // there is noted once per screen, with the box it covers.
    void FramePresented(const uint32_t *pixels, int32_t width, int32_t height);

    // The findings not on the allow-list, one line each, and the open
    // entries that the walk named `walk` (its full test name) bound to
    // itself and did not meet. "" when all is well.
    std::string Report(const std::string &walk) const;
    const std::vector<Finding> &Findings() const { return found; }

    // What was drawn, for the list of what the walks reach: each text seen
    // with its string's every value in ("NAME\tSTRING_ID"), at rest or not,
    // and the name of each panel shown.
    const std::set<std::string> &DrawnTexts() const { return drawnTexts; }
    const std::set<std::string> &DrawnPanels() const { return drawnPanels; }

    // Called by the engine's probe.
    void Drawn(KUIElement *element);
    void LayerDone();

private:
    // What an element's place in the tree says of it this frame, worked
    // out once per element and frame from its parent's.
    struct Facts {
        KUIElement *screen = nullptr; // the nearest view at or above it
        bool modalTip = false;        // inside a tip that waits for its answer
        bool tooltip = false;         // inside a tooltip
        bool noInput = false;         // not enabled, or inside an inactive button
        bool moving = false;          // it or an ancestor animated by the engine
        bool effect = false;          // part of a notice, a flyaway, a star burst or the tutorial's ring
    };
    const Facts &FactsOf(KUIElement *element);
    void CheckFrame();
    void CheckDrawn();
    // The text's measures, taken again only when the text or anything it
    // rests on changed.
    struct Measure {
        std::string text;
        const void *font = nullptr;
        float w = 0, h = 0, lineHeight = 0, charSpacing = 0, lineSpacing = 0, outline = 0;
        int32_t alignment = 0;
        float needW = 0, needH = 0;
        bool wordBroken = false;
    };
    const Measure &MeasureOf(KUIText *label);
    // Notes the text's string for the list of what was drawn when the text
    // or its string changed since the element was last seen.
    void NoteShown(KUIText *label, const std::string &text);
    struct Shown {
        std::string text, id, name;
    };
    std::unordered_map<const KUIElement *, Shown> shownTexts;
    // The part of the text's box its lines take, placed by its alignments.
    Box InkOf(KUIText *label);
    // A meter's value against its maximum, and, at rest, its fill against
    // its value.
    void CheckGauge(KUIElement *meter, bool moving);
    void Note(Finding finding);
    // Files one finding under the screen: met when the allow-list names it,
    // else kept once.
    void File(Finding finding, const std::string &screen);
    uint64_t TreeState() const;
    void JudgeClick();

    const std::vector<OpenFinding> &open;
    std::function<KUIElement *()> scopeOf;
    std::function<std::string()> nameOf;
    StatedOf statedOf;
    std::function<const KUIElement *()> figureOf;
    float screenW = 0, screenH = 0, screenX = 0, screenY = 0;
    std::vector<KUIElement *> drawn;
    std::unordered_map<const KUIElement *, Facts> facts;
    std::vector<KUIElement *> chain;
    std::vector<Finding> pending;
    std::vector<Finding> found;
    std::set<std::string> seen;
    std::set<std::string> met; // open entries met: kind|screen|element
    std::set<std::string> drawnTexts, drawnPanels;
    // The names of the data's interfaces, read once.
    const std::vector<std::string> &DataInterfaceNames();
    std::vector<std::string> interfaceNames;

    // The click being judged.
    std::string clickedPath, clickedScreen;
    uint64_t clickedBefore = 0;
    int32_t clickFrames = -1;
    std::string lastScreen;

    // Text measures by element, measured again when anything they rest on
    // changes.
    std::unordered_map<const KUIElement *, Measure> measures;
    // The sprites of the star bursts going off this frame.
    std::set<const KUIElement *> stars;

    // Where each element lay on the window when last drawn, and in which
    // layer pass; those not drawn for a while are forgotten.
    struct Place {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint64_t pass = 0;
    };
    std::unordered_map<const KUIElement *, Place> places;
    uint64_t passes = 0;
};

// What the walks are to draw, from the game's data: each panel ("panel",
// its name) and each text of a screen, panel, popup or tooltip whose string
// carries a value slot ("text", its owner, its name and its string), one
// tab-separated line each.
std::vector<std::string> CoverageWanted();
// What a checker saw drawn, in lines read back by CoverageMissing.
std::vector<std::string> CoverageReached(const Checker &checker);
// The wanted lines that no reached list holds.
std::vector<std::string> CoverageMissing(const std::vector<std::string> &wanted,
                                         const std::vector<std::string> &reached);

// The element's path from its screen (or the root): names, "<tag>" for an
// element without one.
std::string PathOf(KUIElement *element);

} // namespace drawcheck
