// The layout check of the staged default content, in both layouts: every
// view, every container of every building panel, every popup style, every
// tooltip and every tutorial tip is built headless with the game's own
// widget factory, the real fonts and the real strings (a value slot filled
// with a long value), and the built tree is measured:
//  - a text whose laid-out lines do not fit its box (cut or spilling);
//  - a visible element outside the screen;
//  - a visible button or text over another button or text that is not its
//    parent or child, unless the content's allow-list ("layout.dat") names
//    the pair with a reason.
// Each finding names the screen, the element and the rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "tests/game/app/ContrastCheck.h"
#include "tests/game/app/LayoutOpenFindings.h"
#include "tests/game/app/PictureScale.h"
#include "tests/game/app/ScreenWalk.h"
#include "tests/game/app/SlotKinds.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::Click;
using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;

using screenwalk::Build;
using screenwalk::kScreenHeight;
using screenwalk::ScreenRoot;

using slotkinds::KindOf;
using slotkinds::SlotKind;
using slotkinds::Slots;

// The longest name among the shipped records (people, places, things).
std::string LongestRecordName() {
    std::istringstream in(testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/database.txt"));
    std::string longest;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() > 3 && fields[3].size() > longest.size()) longest = fields[3];
    }
    return longest;
}

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 - x0 < 1.0f || y1 - y0 < 1.0f; }
    std::string text() const {
        char out[96];
        std::snprintf(out, sizeof out, "(%d,%d)-(%d,%d)", int(std::lround(x0)), int(std::lround(y0)),
                      int(std::lround(x1)), int(std::lround(y1)));
        return out;
    }
};

// An overlap of at least this many pixels each way counts; anti-aliased
// edges that touch do not.
constexpr float kSlack = 2.0f;

bool Overlap(const Rect &a, const Rect &b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

struct Placed {
    KUIElement *element = nullptr;
    std::string path;
    Rect rect;
    bool text = false;
    bool button = false;
};

std::string Named(KUIElement *element) {
    return element->getName() && *element->getName() ? element->getName() : std::string("?");
}

// The screen's allow-list: pairs of element names (either order) that may
// overlap, each with its reason; "*" as the screen matches every screen.
struct AllowList {
    struct Entry {
        std::string screen, a, b;
    };
    std::vector<Entry> entries;

    bool Allows(const std::string &screen, const std::string &a, const std::string &b) const {
        for (const Entry &e : entries) {
            if (e.screen != "*" && e.screen != screen) continue;
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a) || (e.a == a && e.b == "*") ||
                (e.a == b && e.b == "*"))
                return true;
        }
        return false;
    }
    static AllowList Read(const std::string &path, std::vector<std::string> &faults) {
        AllowList list;
        XMLData document;
        if (!document.Load(path.c_str(), false)) return list;
        XMLData *root = document.GetChild("layout");
        if (!root) return list;
        for (XMLData *node = root->FirstChild(); node; node = root->NextChild()) {
            Entry e{node->GetProperty("screen"), node->GetProperty("a"), node->GetProperty("b")};
            if (node->GetProperty("reason").empty())
                faults.push_back("layout.dat: the allowance " + e.screen + " " + e.a + "/" + e.b + " gives no reason");
            else
                list.entries.push_back(e);
        }
        return list;
    }
};

class LayoutChecker {
public:
    LayoutChecker(float screenWidth, const AllowList &allow) : width_(screenWidth), allow_(allow) {}

    // Measures the tree under `root`, reporting under `screen`. `onScreen`
    // false skips the screen-edge rule (a tooltip follows the pointer).
    void Check(const std::string &screen, KUIElement *root, bool onScreen = true) {
        std::vector<Placed> placed;
        Collect(root, "", placed);
        for (const Placed &p : placed) {
            if (p.text) TextFits(screen, p);
            if (onScreen && (p.text || p.button) && !p.rect.empty() &&
                (p.rect.x0 < -0.5f || p.rect.y0 < -0.5f || p.rect.x1 > width_ + 0.5f || p.rect.y1 > kScreenHeight + 0.5f))
                Report("offscreen", screen + ": " + p.path + " " + p.rect.text() + " is outside the screen (0,0)-(" +
                                        std::to_string(int(width_)) + ",900)");
        }
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Placed &a = placed[i], &b = placed[j];
                if (a.rect.empty() || b.rect.empty() || !Overlap(a.rect, b.rect)) continue;
                if (Related(a.element, b.element)) continue;
                if (Allowed(screen, a.element, b.element)) continue;
                Report("overlap", screen + ": " + a.path + " " + a.rect.text() + " overlaps " + b.path + " " +
                                      b.rect.text());
            }
    }

    const std::vector<std::string> &Findings() const { return findings_; }
    const std::map<std::string, int> &Counts() const { return counts_; }

private:
    static Rect RectOf(KUIElement *element) {
        Rect r;
        element->localToWindow(0, 0, &r.x0, &r.y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &r.x1, &r.y1);
        if (r.x1 < r.x0) std::swap(r.x0, r.x1);
        if (r.y1 < r.y0) std::swap(r.y0, r.y1);
        return r;
    }
    static bool Related(KUIElement *a, KUIElement *b) {
        for (KUIElement *up = a; up; up = up->getParent())
            if (up == b) return true;
        for (KUIElement *up = b; up; up = up->getParent())
            if (up == a) return true;
        return false;
    }
    // An allowed pair covers what the two elements hold: a button's label
    // over the other button, or over the other's label.
    bool Allowed(const std::string &screen, KUIElement *a, KUIElement *b) const {
        for (KUIElement *upA = a; upA; upA = upA->getParent())
            for (KUIElement *upB = b; upB; upB = upB->getParent())
                if (upA != upB && allow_.Allows(screen, Named(upA), Named(upB))) return true;
        return false;
    }
    void Collect(KUIElement *element, const std::string &path, std::vector<Placed> &out) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->visible) continue;
            const std::string here = path.empty() ? Named(child) : path + "/" + Named(child);
            if (child->hasClassTag("GuiText")) FillValues(static_cast<GuiText *>(child));
            const bool text = child->hasClassTag("GuiText") && static_cast<GuiText *>(child)->getText() &&
                              *static_cast<GuiText *>(child)->getText();
            // A map building is clicked through its hit picture, which is
            // what the player sees of it.
            if (child->hasClassTag("GuiBuilding")) {
                for (KUIElement *part = child->children.head; part; part = KList<KUIElement>::nextOf(part))
                    if (Named(part) == "CLICK") out.push_back({part, here, RectOf(part), false, true});
                continue;
            }
            const bool button = child->hasClassTag("GuiButton");
            if (text || button) out.push_back({child, here, RectOf(child), text, button});
            Collect(child, here, out);
        }
    }
    // A text with value slots shows in each slot the longest value of what
    // the slot carries, as the code may pass.
    static void FillValues(GuiText *label) {
        const std::string id = label->GetStringID();
        if (id.empty()) return;
        std::string shown = label->getText() ? label->getText() : "";
        if (shown.find('{') == std::string::npos) return;
        // A count's noun reads in its plural form around the slot.
        for (size_t slot = 0; slot < 4; ++slot)
            FontSystem::ChoosePluralForms(shown, slot, "2");
        std::vector<std::string> values(4, Slots().unknown);
        for (size_t slot = 0; slot < values.size(); ++slot) {
            const std::string mark = "{" + std::to_string(slot) + "}";
            const size_t at = shown.find(mark);
            if (at == std::string::npos) continue;
            values[slot] = Slots().Of(KindOf(shown.substr(0, at), shown.substr(at + mark.size())));
        }
        label->SetStringID(id, values);
    }
    void TextFits(const std::string &screen, const Placed &p) {
        auto *label = static_cast<GuiText *>(p.element);
        if (!label->getFont() || !label->getText() || !*label->getText()) return;
        const float w = label->getWidth(), h = label->getHeight();
        const float needW = label->getLayoutWidth(), needH = label->getTextHeight();
        // A side of 0 grows with the text; an auto-sized label always fits.
        // The measures include the outline on both sides, which may reach
        // past the box as a shadow does.
        const float slack = 1.0f + 2.0f * label->outlineThickness;
        const bool wide = w > 0.5f && !label->GetAutoWidth() && needW > w + slack;
        const bool tall = h > 0.5f && !label->GetAutoHeight() && needH > h + slack;
        if (!wide && !tall) return;
        char need[64];
        std::snprintf(need, sizeof need, "%dx%d", int(std::ceil(needW)), int(std::ceil(needH)));
        Report("text", screen + ": text " + p.path + " needs " + need + " but its box is " + p.rect.text() + " \"" +
                           std::string(label->getText()).substr(0, 60) + "\"");
    }
    void Report(const std::string &kind, const std::string &text) {
        if (seen_.insert(text).second) {
            findings_.push_back(text);
            ++counts_[kind];
        }
    }

    float width_;
    const AllowList &allow_;
    std::vector<std::string> findings_;
    std::set<std::string> seen_;
    std::map<std::string, int> counts_;
};

class LayoutCheckTest : public apptest::StagedRunTest {
protected:
    float ScreenWidth() const { return GetParam() ? 1600.0f : 1200.0f; }

    // The data loaded as the game loads it: the start-up up to the main menu.
    bool Load() {
        Prepare();
        for (int32_t i = 0; i < 1500 && TopName() != "ViewNewProfile"; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
        }
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return false;
        RunFrames(10);
        naming->nameField->setText("Ann");
        if (!Click(naming, "BTN_CONFIRM")) return false;
        RunFrames(2);
        Slots().name = LongestRecordName();
        return g_gameData != nullptr;
    }

    // Every screen of the data through the checker.
    void CheckAll(LayoutChecker &checker) {
        screenwalk::ForEachScreen(GetParam(), [&checker](const std::string &name, KUIElement *root, bool bounded) {
            checker.Check(name, root, bounded);
        });
    }

    // Full screen on a desktop of the layout's own size, so that the window
    // is the logical screen pixel for pixel; the data loaded; the running
    // game's layers hidden and a stage of the screen's size put over them.
    bool OpenStage() {
        const int32_t width = int32_t(ScreenWidth()), height = int32_t(kScreenHeight);
        if (!FullScreenAt(width, height)) return false;
        if (!Load()) return false;
        for (KUIElement *child = KUIElement::s_root->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->visible) hiddenLayers.push_back(child);
        for (KUIElement *child : hiddenLayers)
            child->setVisible(false, false);
        stage = new KUIElement(KUIElement::s_root);
        stage->setSize(ScreenWidth(), kScreenHeight);
        // The window keeps its last picture where nothing is drawn: a black
        // backdrop under each screen.
        auto *backdrop = new GuiSprite(stage, 0, false);
        backdrop->AddFrame("images/black.jpg", 1, false, 0);
        backdrop->setCenter(0.0f, 0.0f);
        backdrop->setPosition(0.0f, 0.0f);
        // A magenta one, shown by the contrast check to tell the screen's
        // own pixels from the backdrop showing through.
        tint = new GuiSprite(stage, 0, false);
        tint->AddFrame("images/interfaces/panels/listMask.png", 1, false, 0);
        tint->setCenter(0.0f, 0.0f);
        tint->setPosition(0.0f, 0.0f);
        tint->setScale(3.0f);
        tint->setColor(true, 1.0f, 0.0f, 1.0f, 1.0f);
        tint->setVisible(false, false);
        return true;
    }

    void CloseStage() {
        delete stage;
        stage = nullptr;
        tint = nullptr;
        for (KUIElement *child : hiddenLayers)
            child->setVisible(true, false);
        hiddenLayers.clear();
    }

    // Every screen of the data drawn alone on the stage, in one frame each,
    // and `drawn` called with its name and root after its frame, while the
    // root is still on the window.
    bool DrawEachScreen(const std::function<void(const std::string &, KUIElement *)> &drawn) {
        if (!OpenStage()) return false;
        screenwalk::ForEachScreen(GetParam(), [&](const std::string &name, KUIElement *root, bool) {
            root->setParent(stage);
            RunFrames(1);
            drawn(name, root);
            root->setParent(nullptr);
        });
        CloseStage();
        return true;
    }

    // The contrast findings of the screen on the stage: its texts measured
    // against the screen drawn without them, over both backdrops.
    std::vector<std::string> MeasureContrast(const std::string &name, KUIElement *root) {
        const std::vector<contrast::Sample> samples = contrast::Collect(root);
        if (samples.empty() || !tint) return {};
        contrast::Hide(samples);
        RunFrames(1);
        const std::vector<uint32_t> plain = testsupport::headless().frames.back().pixels;
        tint->setVisible(true, false);
        RunFrames(1);
        tint->setVisible(false, false);
        contrast::Show(samples);
        const KWindowSystemHeadless::Frame &tinted = testsupport::headless().frames.back();
        if (tinted.pixels.size() != plain.size()) return {name + ": the window changed size"};
        return contrast::Measure(name, samples, plain.data(), tinted.pixels.data(), tinted.width, tinted.height);
    }

    KUIElement *stage = nullptr;
    GuiSprite *tint = nullptr;
    std::vector<KUIElement *> hiddenLayers;

    static void Print(const LayoutChecker &checker) {
        std::string counts;
        for (const auto &[kind, n] : checker.Counts()) counts += " " + kind + "=" + std::to_string(n);
        std::printf("layout check: %zu findings:%s\n", checker.Findings().size(), counts.c_str());
    }
};

TEST_P(LayoutCheckTest, EveryScreenOfTheContentFitsItsTextsKeepsInsideAndOverlapsNothingByAccident) {
    ASSERT_TRUE(Load());
    std::vector<std::string> faults;
    const AllowList allow = AllowList::Read(std::string(ORVANTA_STAGED_DATA) + "/layout.dat", faults);
    EXPECT_EQ(faults, std::vector<std::string>{});
    LayoutChecker checker(ScreenWidth(), allow);
    CheckAll(checker);
    Print(checker);
    // Every finding fails, except the ones still open (each a fault of the
    // content waiting for its fix, not an allowance); an open finding that
    // no longer occurs fails too, so that the list only shrinks.
    const std::string layout = GetParam() ? "wide" : "narrow";
    std::set<std::string> open;
    for (const char *const *entry = kOpenFindings; *entry; entry += 2)
        if (layout == entry[0]) open.insert(entry[1]);
    std::string fresh, gone;
    for (const std::string &finding : checker.Findings())
        if (!open.erase(finding)) fresh += finding + "\n";
    for (const std::string &finding : open) gone += finding + "\n";
    EXPECT_EQ(fresh, "") << "findings of the layout check";
    EXPECT_EQ(gone, "") << "open findings that no longer occur: remove them from LayoutOpenFindings.h";
}

// The slot's kind comes from the words around it, whatever the string.
TEST(LayoutSlotTest, ASlotIsFilledByWhatTheWordsAroundItSayItCarries) {
    struct SlotCase {
        const char *text;
        SlotKind kind;
    };
    const SlotCase cases[] = {
        {"Savings: ${0}", SlotKind::Money},
        {"{0}% off", SlotKind::Percent},
        {"Only {0} days are left", SlotKind::Days},
        {"Happy days afterwards: {0}", SlotKind::Days},
        {"Charisma {0} needed", SlotKind::Count},
        {"Maximum energy +{0}.", SlotKind::Count},
        {"Final score: {0}", SlotKind::Count},
        {"Say hello to {0}?", SlotKind::Name},
        {"{0} is the new mayor!", SlotKind::Name},
        {"Wearing: {0}", SlotKind::Name},
        {"{0}", SlotKind::Unknown},
    };
    for (const SlotCase &c : cases) {
        const std::string text = c.text;
        const size_t at = text.find("{0}");
        EXPECT_EQ(int(KindOf(text.substr(0, at), text.substr(at + 3))), int(c.kind)) << c.text;
    }
}

// The first element of that name under the element, depth first.
KUIElement *FirstNamedUnder(KUIElement *element, const std::string &name) {
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (child->getName() && name == child->getName()) return child;
        if (KUIElement *found = FirstNamedUnder(child, name)) return found;
    }
    return nullptr;
}

// The sidebar's marks (happy and sad by the happiness meter, max by the
// time meter) each stand in the room left of their meter's bar: inside the
// sidebar's panel, clear of its frame, ending before the bar, and fitting
// their boxes, in the map as the factory builds it.
TEST_P(LayoutCheckTest, TheSidebarsMarksStandBesideTheirMetersBarsInsideThePanel) {
    ASSERT_TRUE(Load());
    // The sidebar picture's frame and dark rim are this wide at its left.
    constexpr float kSidebarRim = 9.0f;
    int32_t marks = 0;
    screenwalk::ForEachScreen(GetParam(), [&marks](const std::string &name, KUIElement *root, bool) {
        if (name != "view MAP") return;
        KUIElement *sidebar = FirstNamedUnder(root, "SIDEBAR");
        ASSERT_NE(sidebar, nullptr);
        float sidebarX = 0, sidebarY = 0;
        sidebar->localToWindow(0, 0, &sidebarX, &sidebarY);
        for (const char *meterName : {"METER_HAPPY", "METER_TIME"}) {
            KUIElement *meter = FirstNamedUnder(sidebar, meterName);
            ASSERT_NE(meter, nullptr) << meterName;
            float meterX = 0, meterY = 0;
            meter->localToWindow(0, 0, &meterX, &meterY);
            const float barX = meterX + meter->getWidth() - GuiSidebar::kMeterBarWidth;
            for (KUIElement *child = meter->children.head; child; child = KList<KUIElement>::nextOf(child)) {
                if (!child->hasClassTag("GuiText")) continue;
                auto *mark = static_cast<GuiText *>(child);
                ASSERT_TRUE(mark->getFont() && mark->getText() && *mark->getText()) << meterName;
                ++marks;
                float boxX = 0, boxY = 0;
                mark->localToWindow(0, 0, &boxX, &boxY);
                const float need = mark->getLayoutWidth(), box = mark->getWidth();
                const float start = boxX + (mark->alignment == 1   ? box - need
                                            : mark->alignment == 2 ? (box - need) / 2.0f
                                                                   : 0.0f);
                const std::string what = std::string(meterName) + " \"" + mark->getText() + "\"";
                EXPECT_LE(need, box + 1.0f) << what;
                EXPECT_GE(start, sidebarX + kSidebarRim) << what << " reaches the sidebar's frame";
                EXPECT_LE(start + need, barX - 1.0f) << what << " reaches the meter's bar";
            }
        }
    });
    EXPECT_EQ(marks, 3);
}

// A panel's heading stands over the middle of the panel: its box, whose
// words are centred in it, has the panel's centre line, and its middle
// stands 28 below the panel's top, as on every panel's title band.
TEST_P(LayoutCheckTest, EveryPanelsHeadingIsCentredOnThePanel) {
    ASSERT_TRUE(Load());
    static constexpr float kHeadingMiddle = 28.0f;
    int32_t headings = 0;
    screenwalk::ForEachScreen(GetParam(), [&headings](const std::string &name, KUIElement *root, bool) {
        if (name.rfind("panel ", 0) != 0) return;
        KUIElement *panel = FirstNamedUnder(root, "SPR_PANEL");
        KUIElement *heading = FirstNamedUnder(root, "TXT_HEADING");
        if (!panel || !heading || !heading->hasClassTag("GuiText")) return;
        if (static_cast<GuiText *>(heading)->alignment != 2) return;
        ++headings;
        float panelX = 0, headingX = 0, panelY = 0, headingY = 0;
        panel->localToWindow(0, 0, &panelX, &panelY);
        heading->localToWindow(0, 0, &headingX, &headingY);
        const float panelMiddle = panelX + panel->getWidth() / 2.0f;
        const float headingMiddle = headingX + heading->getWidth() / 2.0f;
        EXPECT_NEAR(headingMiddle, panelMiddle, 2.0f) << name << ": the heading is off the panel's centre";
        // Down the panel's title band, every heading stands at one height.
        EXPECT_NEAR(headingY + heading->getHeight() / 2.0f - panelY, kHeadingMiddle, 2.0f)
            << name << ": the heading stands off its band's middle";
    });
    EXPECT_GT(headings, 20);
}

// Below a building panel's title band runs its gold rule, 62 to 65 pixels
// down the panel's picture (the wide and the narrow panel alike): no text of
// the panel's containers, a row's label included, stands on it.
TEST_P(LayoutCheckTest, NoPanelTextStandsOnTheHeadingRule) {
    ASSERT_TRUE(Load());
    constexpr float kRuleTop = 62.0f, kRuleFoot = 65.0f;
    struct Band {
        std::string what;
        float x, y, w, h;
    };
    std::map<std::string, Band> rules;               // the rule's band, by interface
    std::map<std::string, std::vector<Band>> texts;  // the texts, by interface
    screenwalk::ForEachScreen(GetParam(), [&](const std::string &name, KUIElement *root, bool) {
        if (name.rfind("panel ", 0) != 0) return;
        const std::string panelName = name.substr(6, name.find('/') - 6);
        KUIElement *panel = FirstNamedUnder(root, "SPR_PANEL");
        if (panel && panel->getHeight() == 700.0f && (panel->getWidth() == 740.0f || panel->getWidth() == 580.0f)) {
            float x = 0, y = 0;
            panel->localToWindow(0, 0, &x, &y);
            rules[panelName] = {name, x, y + kRuleTop, panel->getWidth(), kRuleFoot - kRuleTop};
        }
        // A container with an info card of its own (the details beside a
        // list) stands on that card while the panel slides aside.
        std::function<bool(KUIElement *)> hasInfoCard = [&](KUIElement *element) {
            for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
                if (dynamic_cast<GuiAnimatedInfoBackground *>(child) || hasInfoCard(child)) return true;
            return false;
        };
        if (hasInfoCard(root)) return;
        std::function<void(KUIElement *)> collect = [&](KUIElement *element) {
            for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
                if (!child->visible) continue;
                const std::string childName = child->getName() ? child->getName() : "";
                if (child->hasClassTag("GuiText") && childName != "TXT_HEADING") {
                    float x = 0, y = 0;
                    child->localToWindow(0, 0, &x, &y);
                    texts[panelName].push_back({name + " " + childName, x, y, child->getWidth(), child->getHeight()});
                }
                collect(child);
            }
        };
        collect(root);
    });
    int32_t checked = 0;
    for (const auto &[panelName, rule] : rules) {
        for (const Band &text : texts[panelName]) {
            if (text.x + text.w <= rule.x || text.x >= rule.x + rule.w) continue;
            ++checked;
            EXPECT_FALSE(text.y < rule.y + rule.h && text.y + text.h > rule.y)
                << text.what << " (" << text.y << " to " << text.y + text.h << ") stands on the heading rule ("
                << rule.y << " to " << rule.y + rule.h << ")";
        }
    }
    EXPECT_GT(rules.size(), 10u);
    EXPECT_GT(checked, 100);
}

// The statistics' figures begin a clear gap below the figures panel's
// heading rule (58 pixels down its picture), none of them on the rule.
TEST_P(LayoutCheckTest, TheStatisticsFiguresStandBelowTheirPanelsHeading) {
    ASSERT_TRUE(Load());
    constexpr float kRuleFoot = 58.0f, kGap = 8.0f;
    int32_t figures = 0;
    screenwalk::ForEachScreen(GetParam(), [&figures](const std::string &name, KUIElement *root, bool) {
        if (name != "view STATS") return;
        KUIElement *panel = FirstNamedUnder(root, "SPR_FIGURES");
        ASSERT_NE(panel, nullptr);
        float panelX = 0, panelY = 0;
        panel->localToWindow(0, 0, &panelX, &panelY);
        for (const char *figure : {"TXT_MONEY", "TXT_JOB", "TXT_SPENT"}) {
            KUIElement *text = FirstNamedUnder(root, figure);
            ASSERT_NE(text, nullptr) << figure;
            ++figures;
            float x = 0, y = 0;
            text->localToWindow(0, 0, &x, &y);
            EXPECT_GE(y, panelY + kRuleFoot + kGap) << figure << " stands on the heading's rule";
            EXPECT_LE(y + text->getHeight(), panelY + panel->getHeight() - 12.0f) << figure << " reaches the frame";
        }
    });
    EXPECT_EQ(figures, 3);
}

// A tooltip's texts stand on its paper, inside the frame's margins (18 at
// the sides, 16 at the top), never on its edge line.
TEST_P(LayoutCheckTest, EveryTooltipsTextsStandInsideItsFrame) {
    ASSERT_TRUE(Load());
    // Each tooltip's width, by name: the walk builds a tooltip's parts on a
    // root at the tooltip's own origin.
    std::map<std::string, float> widths;
    XMLData *tooltips = g_gameData ? g_gameData->GetChild("tooltips") : nullptr;
    ASSERT_NE(tooltips, nullptr);
    for (int i = 0; i < tooltips->GetChildCount(); ++i)
        if (XMLData *tip = tooltips->ChildAt(i); tip && tip->HasProperty("name") && tip->HasProperty("width"))
            widths["tooltip " + tip->GetProperty("name")] = float(std::atoi(tip->GetProperty("width").c_str()));
    int32_t texts = 0;
    screenwalk::ForEachScreen(GetParam(), [&texts, &widths](const std::string &name, KUIElement *root, bool) {
        if (!widths.count(name)) return;
        const float width = widths[name];
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->hasClassTag("GuiText")) continue;
            ++texts;
            const std::string what = name + " " + (child->getName() ? child->getName() : "");
            EXPECT_GE(child->getX(), 18.0f) << what << " reaches the frame's left edge";
            EXPECT_LE(child->getX() + child->getWidth(), width - 18.0f) << what << " reaches the right edge";
            EXPECT_GE(child->getY(), 16.0f) << what << " reaches the frame's top edge";
        }
    });
    EXPECT_GT(texts, 20);
}

// Planted faults: a text too long for its box, a button moved onto another
// and a button pushed off the screen are each found and named.
TEST_P(LayoutCheckTest, PlantedFaultsAreFoundAndNamed) {
    ASSERT_TRUE(Load());
    const std::string path = dir.file("planted.xml");
    {
        std::ofstream out(path);
        out << "<data><views><view name=\"PLANTED\">"
               "<text name=\"TXT_LONG\" offsetX=\"10\" offsetY=\"10\" width=\"80\" height=\"20\" align=\"wrap\" "
               "stringID=\"TUT_ALERT_BAR\"/>"
               "<button name=\"BTN_A\" offsetX=\"100\" offsetY=\"300\"><sprite name=\"face\">"
               "<file>images/mainmenu/btnPlay.png</file></sprite></button>"
               "<button name=\"BTN_B\" offsetX=\"140\" offsetY=\"310\"><sprite name=\"face\">"
               "<file>images/mainmenu/btnQuit.png</file></sprite></button>"
               "<button name=\"BTN_OUT\" offsetX=\"" << int(ScreenWidth()) - 40 << "\" offsetY=\"600\"><sprite name=\"face\">"
               "<file>images/mainmenu/btnQuit.png</file></sprite></button>"
               "</view></views></data>";
    }
    XMLData document;
    ASSERT_TRUE(document.Load(path.c_str(), false));
    XMLData *view = document.GetChild("views")->GetChild("view");
    ASSERT_NE(view, nullptr);
    AllowList none;
    LayoutChecker checker(ScreenWidth(), none);
    auto root = ScreenRoot(ScreenWidth());
    Build(view, root.get());
    checker.Check("view PLANTED", root.get());
    std::string all;
    for (const std::string &finding : checker.Findings()) all += finding + "\n";
    EXPECT_NE(all.find("view PLANTED: text TXT_LONG needs "), std::string::npos) << all;
    EXPECT_NE(all.find("view PLANTED: BTN_A (100,300)-(260,350) overlaps BTN_B (140,310)-(300,360)"), std::string::npos)
        << all;
    EXPECT_NE(all.find("view PLANTED: BTN_OUT"), std::string::npos) << all;
    EXPECT_NE(all.find("is outside the screen"), std::string::npos) << all;

    // The allow-list lets a named pair overlap, and only that pair.
    AllowList badge;
    badge.entries.push_back({"view PLANTED", "BTN_A", "BTN_B"});
    LayoutChecker allowed(ScreenWidth(), badge);
    allowed.Check("view PLANTED", root.get());
    EXPECT_EQ(allowed.Counts().count("overlap"), 0u);
    EXPECT_EQ(allowed.Counts().at("text"), 1);
}

// Pictures of the avatar creator with its first tip and with the question
// its Done raises, the map and the self-help centre with its panel, in the build folder's "e2e/layout"
// folder (PPM), for a person to look at what the check measures.
TEST_P(LayoutCheckTest, ThePicturesOfTheAvatarCreatorTheMapAndABuildingAreSaved) {
    if (!GetParam()) GTEST_SKIP() << "the full-screen desktop runs the wide layout";
    // Full screen on a 1600 x 1200 desktop, as a player starts it.
    testsupport::headless().desktopWidth = 1600;
    testsupport::headless().desktopHeight = 1200;
    testsupport::headless().modes = {KDisplayMode{1600, 1200, 32, 60}};
    ASSERT_TRUE(window->toggleFullScreen(true, 1600, 1200));
    Orvanta2::fullscreenFlag = true;
    Orvanta2::fullscreenWidth = 1600;
    Orvanta2::fullscreenHeight = 1200;
    Orvanta2::placement = Orvanta2::ComputePlacement(1600, 1200);
    ASSERT_TRUE(Load());
    const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/layout").c_str(), 0755);
    const std::string suffix = GetParam() ? "_wide.ppm" : "_narrow.ppm";
    auto save = [&](const std::string &name) {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return false;
        const KWindowSystemHeadless::Frame &frame = frames.back();
        std::ofstream out(folder + "/layout/" + name + suffix, std::ios::binary | std::ios::trunc);
        out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
        for (uint32_t pixel : frame.pixels) {
            const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xff), static_cast<char>((pixel >> 8) & 0xff),
                                 static_cast<char>(pixel & 0xff)};
            out.write(rgb, 3);
        }
        return out.good();
    };
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_AVATARCREATOR"));
    RunFrames(60);
    EXPECT_TRUE(save("avatarcreator"));
    // As a player goes on: the first tip's OK, Done, and the question it
    // raises (a tip with two buttons) answered with Continue.
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
    RunFrames(30);
    if (g_player) g_player->initializedAvatar = true;
    EventHandler::TriggerEvents(new EEvent("EVENT_AVATARCREATOR_CLOSE"));
    RunFrames(30);
    EXPECT_TRUE(save("avatarcreator_done"));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_AVATARCREATOR_ACCEPT"));
    RunFrames(30);
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    RunFrames(60);
    EXPECT_TRUE(save("map"));
    ViewBuilding::CreateForBuilding(nullptr, "bldg_selfhelp");
    RunFrames(90);
    EXPECT_TRUE(save("selfhelp"));
}

// The scale check on every screen of the data, each drawn as the gallery
// draws it: a picture drawn larger than 1.25 times its size fails with the
// screen, the picture and the scale.
TEST_P(LayoutCheckTest, NoScreenDrawsAPictureLargerThanItWasMade) {
    picturescale::Recorder scales;
    ASSERT_TRUE(DrawEachScreen([&scales](const std::string &name, KUIElement *) { scales.Attribute(name); }));
    EXPECT_EQ(scales.Report(), "") << "pictures drawn larger than " << picturescale::kMaxScale << "x their size";
}

// The contrast check on every screen of the data, each drawn as the gallery
// draws it: a text below its ratio against what lies under it fails with
// the screen, the element, both colours and the ratio, unless it is listed
// as open (ContrastOpenFindings.cpp) with its reason.
TEST_P(LayoutCheckTest, EveryTextStandsOutFromWhatLiesUnderIt) {
    const std::string layout = GetParam() ? "wide" : "narrow";
    std::vector<std::string> findings;
    ASSERT_TRUE(DrawEachScreen([&](const std::string &name, KUIElement *root) {
        for (const std::string &finding : MeasureContrast(name, root))
            findings.push_back(finding);
    }));
    std::string fresh;
    int32_t open = 0;
    for (const std::string &finding : findings) {
        std::printf("contrast: %s\n", finding.c_str());
        if (contrast::IsOpen(layout, finding))
            ++open;
        else
            fresh += finding + "\n";
    }
    std::printf("contrast check: %zu findings, %d of them open\n", findings.size(), open);
    EXPECT_EQ(fresh, "") << "texts too faint against what lies under them";
}

// Planted on a navy ground: dark brown text is found and named, white text
// passes, and a text over nothing of its screen is not measured.
TEST_P(LayoutCheckTest, ADarkTextOnADarkGroundFailsTheContrastCheck) {
    ASSERT_TRUE(OpenStage());
    const std::string path = dir.file("contrast.xml");
    ASSERT_TRUE(testsupport::writeFile(
        path, "<data><views><view name=\"PLANTED\">"
              "<sprite name=\"NAVY\" offsetX=\"100\" offsetY=\"100\"><file>images/avatarcreator/slot.png</file>"
              "</sprite>"
              "<text name=\"TXT_DARK\" offsetX=\"105\" offsetY=\"110\" width=\"110\" height=\"30\" "
              "stringID=\"TUT_ALERT_BAR\"/>"
              "<text name=\"TXT_LIGHT\" offsetX=\"105\" offsetY=\"180\" width=\"110\" height=\"30\" "
              "stringID=\"TUT_ALERT_BAR\"/>"
              "<text name=\"TXT_ADRIFT\" offsetX=\"400\" offsetY=\"400\" width=\"110\" height=\"30\" "
              "stringID=\"TUT_ALERT_BAR\"/>"
              "</view></views></data>"));
    XMLData document;
    ASSERT_TRUE(document.Load(path.c_str(), false));
    XMLData *view = document.GetChild("views")->GetChild("view");
    ASSERT_NE(view, nullptr);
    auto root = ScreenRoot(ScreenWidth());
    Build(view, root.get());
    std::map<std::string, GuiText *> texts;
    for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->hasClassTag("GuiText")) texts[Named(child)] = static_cast<GuiText *>(child);
    ASSERT_EQ(texts.size(), 3u);
    for (const auto &[name, label] : texts) {
        label->outlineThickness = 0.0f;
        label->setText("Job title");
    }
    texts["TXT_DARK"]->setTextColor(0.30f, 0.18f, 0.08f, 1.0f);
    texts["TXT_LIGHT"]->setTextColor(1.0f, 1.0f, 1.0f, 1.0f);
    texts["TXT_ADRIFT"]->setTextColor(0.30f, 0.18f, 0.08f, 1.0f);
    root->setParent(stage);
    RunFrames(1);
    const std::vector<std::string> findings = MeasureContrast("view PLANTED", root.get());
    root->setParent(nullptr);
    CloseStage();
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
    EXPECT_EQ(findings[0].rfind("view PLANTED: TXT_DARK #4d2e14 on #283850 ", 0), 0u) << findings[0];
    EXPECT_NE(findings[0].find("(needs 4.5:1)"), std::string::npos) << findings[0];
    EXPECT_FALSE(contrast::IsOpen(GetParam() ? "wide" : "narrow", findings[0]));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutCheckTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &param) { return param.param ? "Wide" : "Narrow"; });

} // namespace
