// ViewBuilding's tutorial steps: which step is due in this building each
// frame, when the screen sends the player back to the map, and what a shown
// step locks, points at or copies.
#include "game/ui/screens/city/ViewBuilding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceMayor.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewMapTutorial.h"

namespace {

bool Shown(const char *id) {
    return g_tutorial && g_tutorial->isShown(id);
}

// A building's own step, due once the city is open and its main panel shows.
struct BuildingStep {
    const char *buildingId;
    const char *step;
};

// The diner's row, between the travel agency and the restaurant, has its
// own rules.
constexpr BuildingStep kStepsBeforeDiner[] = {
    {"bldg_cars", "CARS"},
    {"bldg_bank", "BANK"},
    {"bldg_fairgrounds", "FAIRGROUNDS"},
    {"bldg_stadium", "STADIUM"},
    {"bldg_travel", "TRAVEL"},
};
constexpr BuildingStep kStepsAfterDiner[] = {
    {"bldg_restaurant", "RESTAURANT"}, {"bldg_college", "COLLEGE"},   {"bldg_university", "UNIVERSITY"},
    {"bldg_daycare", "DAYCARE"},       {"bldg_hospital", "HOSPITAL"}, {"bldg_pawnshop", "PAWNSHOP"},
    {"bldg_police", "POLICE"},         {"bldg_gym", "GYM"},
};

// Enough cash for the cheapest meal.
constexpr float kMealMoney = 3.0f;
// The mall's tab row starts with its shop tab, which pushes the work tab.
constexpr int32_t kMallWorkTabShift = 141;
// The phone button stands right of the menu bar's politics button.
constexpr int32_t kPhoneButtonShift = 80;

// A moved tip's room from the panel's frame, the screen's edges, the menu
// bar and what it keeps clear of, and the step of the places tried.
constexpr float kTipGap = 8.0f;
constexpr float kTipStep = 10.0f;

struct TipBox {
    float x0, y0, x1, y1;
    bool Meets(const TipBox &other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool Inside(const TipBox &other) const {
        return other.x0 <= x0 && x1 <= other.x1 && other.y0 <= y0 && y1 <= other.y1;
    }
    TipBox Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    TipBox Joined(const TipBox &other) const {
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                std::max(y1, other.y1)};
    }
};

// The element's box as drawn, in the view's coordinates.
TipBox DrawnBox(KUIElement *element, KUIElement *view) {
    float xs[4], ys[4];
    const float w = element->getWidth(), h = element->getHeight();
    const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        float wx = 0, wy = 0;
        element->localToWindow(corners[i][0], corners[i][1], &wx, &wy);
        view->windowToLocal(wx, wy, &xs[i], &ys[i]);
    }
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

bool Shows(const KUIElement *element, const KUIElement *view) {
    for (const KUIElement *up = element; up; up = up->getParent()) {
        if (!up->visible) return false;
        if (up == view) return true;
    }
    return false;
}

} // namespace

// [SECTION] Triggers

void ViewBuilding::TriggerTutorialSteps() {
    const bool mainShows = currentPanel && currentPanel == mainPanel;
    const bool cityOpen = Shown("CHALLENGE_COMPLETE_4");

    if (buildingId != "bldg_cityhall" && player && Shown("GET_JOB_3") &&
        TessalyExtensions::ToLower(player->GetJobBuildingID()) == buildingId)
        View::TriggerTutorial("WORK_JOB_1");

    const char *ownStep = nullptr;
    for (const BuildingStep &row : kStepsBeforeDiner)
        if (buildingId == row.buildingId && cityOpen && mainShows) ownStep = row.step;
    if (buildingId == "bldg_selfhelp") ownStep = "WELCOME_2";
    // A player who has eaten today is not sent to the menu.
    if (buildingId == "bldg_diner" && cityOpen && Shown("EAT_BELL") && !Shown("DINER") && player &&
        !player->hasEaten && player->GetMoney("onhand") >= kMealMoney)
        ownStep = mainShows ? "DINER" : "EAT_1";
    for (const BuildingStep &row : kStepsAfterDiner)
        if (buildingId == row.buildingId && cityOpen && mainShows) ownStep = row.step;
    if (buildingId == "bldg_mall" && cityOpen) ownStep = "MALL";
    if (ownStep) View::TriggerTutorial(ownStep);

    if (currentPanel && currentPanel == static_cast<Interface *>(workPanel))
        View::TriggerTutorial("WORK_JOB_2");
    else if (currentPanel && currentPanel == static_cast<Interface *>(mayorPanel))
        View::TriggerTutorial("MAYOR_CAMPAIGN");
}

bool ViewBuilding::TutorialSendsBackToMap() const {
    return Tutorial::isEnabled() && !IsTutorialPopupShown() && Shown("EAT_ICON") && !Shown("EAT_BELL");
}

void ViewBuilding::GoBackForHungerStep() {
    closeCount = 1;
    active = false;
}

// [SECTION] Popup reactions

void ViewBuilding::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                     int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                     int32_t guidePicture) {
    if (id == "WORK_JOB_1") {
        // The step points at the work tab, which a pending work-or-shop
        // choice keeps out of the row.
        RestoreTabsAfterChoice();
        // The restored tabs stand for the choice's buttons, which go: the
        // ringed tab is the one work button on the screen.
        if (choicePanel && currentPanel == choicePanel) {
            choicePanel->slideOut();
            currentPanel = nullptr;
        }
        tabRow->SetEnabled(true);
        // The player is to work, not to leave, while the step shows.
        if (tabRow->tabBar)
            if (GuiTab *leave = tabRow->tabBar->FindTab(TabController::kTabLeave)) leave->tabEnabled = false;
        tabsHeldByTip = true;
        // The ring goes round the work tab wherever the row lays it out.
        GuiTab *work = tabRow->tabBar ? tabRow->tabBar->FindTab(TabController::kTabWork) : nullptr;
        if (work)
            RingTutorialArrow("WORK_TAB", work, nullptr, kRingAtTabEnd);
        else
            ShowTutorialArrow("WORK_TAB", buildingId == "bldg_mall" ? kMallWorkTabShift : 0, 0);
    } else if (id == "WORK_JOB_2") {
        GuiButton::SetAllActive(false);
        if (g_sidebar) g_sidebar->EnableControls();
        HoldTabsForTip();
        if (workPanel)
            if (auto *work = dynamic_cast<GuiButton *>(workPanel->element("main", "BTN_WORK"))) work->SetActive(true);
        ShowTutorialArrow("WORK_BUTTON", 0, 0);
    } else if (id == "EAT_ICON") {
        // The ring goes round the sidebar's hunger button, wherever the
        // layout puts it.
        KUIElement *hunger = nullptr;
        if (g_sidebar && g_sidebar->elements.count("BTN_HUNGER")) hunger = g_sidebar->elements.at("BTN_HUNGER");
        RingTutorialArrow("FOOD_ICON", hunger, nullptr);
    } else if (id == "MAYOR_LANDSCAPE") {
        if (KUIElement *politics = g_menuBar ? g_menuBar->GetPoliticsButton() : nullptr)
            RingTutorialArrow("PHONE_BUTTON", politics, nullptr);
        else
            ShowTutorialArrow("PHONE_BUTTON", kPhoneButtonShift, 0);
    }

    View::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
    if (!tutorialPopup) return;

    if (id == "EAT_ICON") {
        maptutorial::CopyHungerButton(tutorialPopup);
    } else if (id == "MAYOR_LANDSCAPE" && g_menuBar) {
        float copyX = g_menuBar->getX() - tutorialPopup->getX();
        float copyY = g_menuBar->getY() - tutorialPopup->getY();
        if (KUIElement *politics = g_menuBar->GetPoliticsButton()) {
            copyX += politics->getX();
            copyY += politics->getY();
        }
        maptutorial::CopyMapButton(tutorialPopup, "menubar", "BTN_POLITICS", copyX, copyY);
    }
    // The mall's welcome speaks of its shops: their fronts stay as they are.
    if (id == "MALL") LiftPanelsOverDimmer();
    KeepTipClear();
}

void ViewBuilding::LiftPanelsOverDimmer() {
    if (!tutorialPopup || !tutorialPopup->dimmer || !dimmer || !interfacesContainer || panelsLifted) return;
    KUIElement *holder = interfacesContainer->getParent();
    if (!holder || dimmer->getParent() != holder) return;
    panelsStoodAfter = nullptr;
    for (KUIElement *child = holder->children.head; child && child != interfacesContainer;
         child = KList<KUIElement>::nextOf(child))
        panelsStoodAfter = child;
    // The screen's own dimmer dims the rest as the tip's would have.
    tutorialPopup->dimmer->setVisible(false, false);
    AnimateDimmer(GuiTutorialPopup::kDimmedAlpha, GuiTutorialPopup::kDimMs);
    interfacesContainer->bringToFront();
    panelsLifted = true;
}

void ViewBuilding::LowerPanels() {
    if (!panelsLifted) return;
    panelsLifted = false;
    AnimateDimmer(0.0f, GuiTutorialPopup::kDimMs);
    if (panelsStoodAfter)
        interfacesContainer->moveInFrontOf(panelsStoodAfter);
    else
        interfacesContainer->sendToBack();
    panelsStoodAfter = nullptr;
}

void ViewBuilding::KeepTipClear() {
    KUIElement *frame = tutorialPopup ? tutorialPopup->frameContainer : nullptr;
    if (!frame || !interfacesContainer) return;
    KUIElement::updateAll();
    // The shown panel's frame where the panel comes to rest (it may still
    // be sliding in, or moving aside for a chosen item's details): a moving
    // container rests where its move ends; one standing still rests where
    // it is.
    bool found = false;
    TipBox panel{};
    KUIElement *panelFrame = nullptr;
    std::function<void(KUIElement *, float, float)> frames = [&](KUIElement *element, float atX, float atY) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            const char *called = child->getName();
            if (called && std::strcmp(called, "SPR_PANEL") == 0 && child->visible) {
                const TipBox box{atX + child->getX(), atY + child->getY(),
                                 atX + child->getX() + child->getWidth(),
                                 atY + child->getY() + child->getHeight()};
                panel = found ? panel.Joined(box) : box;
                if (!found) panelFrame = child;
                found = true;
            } else if (!found) {
                frames(child, atX + child->getX(), atY + child->getY());
            }
        }
    };
    if (currentPanel)
        for (KUIElement *part = currentPanel->children.head; part; part = KList<KUIElement>::nextOf(part)) {
            const bool moving = (part->animationFlags & KUIElement::kAnimPosition) != 0;
            frames(part,
                   interfacesContainer->getX() + (moving ? part->tracks[KUIElement::kTrackX].to : part->getX()),
                   interfacesContainer->getY() + (moving ? part->tracks[KUIElement::kTrackY].to : part->getY()));
        }
    // What the panel shows, its words and buttons, where they come to rest:
    // each moved as far as what moves it (itself or a container holding it)
    // has still to go.
    // Those a part of the panel shows beside its frame (the details column
    // of a chosen item) are kept clear of as one block per part.
    std::vector<TipBox> shown, buttons, beside;
    if (panelFrame) {
        bool besidePart = false;
        std::function<void(KUIElement *, float, float)> consider = [&](KUIElement *element, float byX, float byY) {
            if (!element->visible) return;
            if (element->animationFlags & KUIElement::kAnimPosition) {
                byX += element->tracks[KUIElement::kTrackX].to - element->getX();
                byY += element->tracks[KUIElement::kTrackY].to - element->getY();
            }
            auto *words = dynamic_cast<KUIText *>(element);
            const char *text = words ? words->getText() : nullptr;
            const bool button = dynamic_cast<GuiButton *>(element) != nullptr;
            if ((text && *text) || button) {
                TipBox box = DrawnBox(element, this);
                // Words stand from the top of their box down.
                if (text && *text) box.y1 = std::min(box.y1, box.y0 + words->getTextHeight());
                const TipBox atRest{box.x0 + byX, box.y0 + byY, box.x1 + byX, box.y1 + byY};
                if (atRest.Meets(panel)) {
                    (text && *text ? shown : buttons).push_back(atRest);
                } else {
                    if (besidePart)
                        beside.back() = beside.back().Joined(atRest);
                    else
                        beside.push_back(atRest);
                    besidePart = true;
                }
            }
            // A button's label is words too.
            if (!text || !*text)
                for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
                    consider(child, byX, byY);
        };
        for (KUIElement *part = currentPanel->children.head; part; part = KList<KUIElement>::nextOf(part)) {
            besidePart = false;
            consider(part, 0.0f, 0.0f);
        }
    }

    // A job's details column on the city hall's board shows once its ground
    // has slid in: kept clear of where it stands then.
    if (auto *board = dynamic_cast<InterfaceCityhall *>(currentPanel))
        if (board->detailsBox && !board->detailsBox->visible) beside.push_back(DrawnBox(board->detailsBox, this));

    // What the tip must leave in view: what the player reads or clicks
    // beside the panel, and what the ring points at.
    std::vector<TipBox> keepClear = beside;
    // Where the strip of people stands in keepClear (none: past its end).
    size_t peopleAt = SIZE_MAX;
    const auto keep = [&](KUIElement *element) {
        if (element && Shows(element, this)) keepClear.push_back(DrawnBox(element, this));
    };
    keep(g_sidebar);
    // The news or the shares running through their window in the room are
    // read too (the police station's tip speaks of its news).
    if (auto window = namedElements.find("TICKER_WINDOW"); window != namedElements.end()) keep(window->second);
    if (g_alertBar && Shows(g_alertBar, this))
        for (KUIElement *icon = g_alertBar->children.head; icon; icon = KList<KUIElement>::nextOf(icon))
            keep(icon);
    if (tabRow && tabRow->tabBar)
        for (GuiTab *tab : tabRow->tabBar->tabs)
            keep(tab);
    if (tutorialArrow) {
        // Measured at its largest pulse, which the animation sets again on
        // the next frame.
        const float sx = tutorialArrow->scaleX, sy = tutorialArrow->scaleY;
        tutorialArrow->setScale(arrowLargeScale);
        KUIElement::updateAll();
        keep(tutorialArrow);
        tutorialArrow->setScaleXY(sx, sy);
        KUIElement::updateAll();
    }
    if (scene) {
        // The people stroll between the sidebar and the panel: the whole
        // strip they use, at the heights they stand, stays in view; so does
        // the bar of their faces with its caption.
        bool anyone = false;
        TipBox people{};
        float tallest = 0.0f;
        for (GuiNPC *figure : scene->npcFigures) {
            if (!Shows(figure, this)) continue;
            const TipBox box = DrawnBox(figure, this);
            tallest = std::max(tallest, box.y1 - box.y0);
            people = anyone ? people.Joined(box) : box;
            anyone = true;
        }
        if (anyone) {
            // They walk between spots a little higher or lower than where
            // they stand now: a quarter of a person's height more room above.
            people.y0 -= (people.y1 - people.y0) > 0.0f ? tallest * 0.25f : 0.0f;
            if (g_sidebar && Shows(g_sidebar, this))
                people.x0 = std::min(people.x0, DrawnBox(g_sidebar, this).x1);
            // The panel stands over whoever walks behind it: the strip
            // ends at its frame.
            if (found && people.x0 < panel.x0) people.x1 = panel.x0;
            peopleAt = keepClear.size();
            keepClear.push_back(people);
        }
        bool bar = false;
        TipBox faces{};
        const auto addToBar = [&](KUIElement *element) {
            if (!Shows(element, this)) return;
            const TipBox box = DrawnBox(element, this);
            faces = bar ? faces.Joined(box) : box;
            bar = true;
        };
        for (GuiSprite *piece : scene->barPieces)
            addToBar(piece);
        for (GuiText *caption : scene->barTexts)
            addToBar(caption);
        if (bar) {
            faces.y0 = std::min(faces.y0, static_cast<float>(Scene::kBarTop));
            faces.y1 = std::max(faces.y1, static_cast<float>(Scene::kBarTop + Scene::kBarHeight));
            keepClear.push_back(faces);
        }
    }

    float top = kTipGap;
    if (g_menuBar && Shows(g_menuBar, this)) top = std::max(top, DrawnBox(g_menuBar, this).y1 + kTipGap);
    const float screenW = getWidth(), screenH = getHeight();
    // The tip as drawn: its frame and the guide, scaled about its middle,
    // should it stand out of it.
    TipBox drawn{0.0f, 0.0f, frame->getWidth(), frame->getHeight()};
    if (tutorialPopup->guide) {
        GuiSprite *guide = tutorialPopup->guide;
        const float halfW = guide->getWidth() * 0.5f, halfH = guide->getHeight() * 0.5f;
        const float midX = guide->getX() + halfW, midY = guide->getY() + halfH;
        drawn = drawn.Joined({midX - halfW * guide->scaleX, midY - halfH * guide->scaleY,
                              midX + halfW * guide->scaleX, midY + halfH * guide->scaleY});
    }
    const auto boxAt = [&](float atX, float atY) {
        return TipBox{atX + drawn.x0, atY + drawn.y0, atX + drawn.x1, atY + drawn.y1};
    };
    // Over the people too, when asked: they are the room's background,
    // which the player need not read.
    const auto clear = [&](float atX, float atY, bool overPeople = false) {
        const TipBox tip = boxAt(atX, atY);
        if (tip.x0 < 0.0f || tip.x1 > screenW || tip.y0 < top || tip.y1 > screenH) return false;
        if (found && tip.Meets(panel) && !tip.Grown(kTipGap).Inside(panel)) return false;
        for (size_t at = 0; at < keepClear.size(); ++at)
            if (!(overPeople && at == peopleAt) && tip.Meets(keepClear[at].Grown(kTipGap))) return false;
        return true;
    };
    // How much a clear place hides: nothing; the shopkeeper, who only
    // repeats a line when clicked, or the panel's empty ground; or the
    // panel's buttons or words, which no tip is moved onto.
    const bool keeperShows = proprietor && Shows(proprietor, this);
    const TipBox keeper = keeperShows ? DrawnBox(proprietor, this) : TipBox{};
    const auto hides = [&](float atX, float atY) {
        const TipBox tip = boxAt(atX, atY);
        const auto meetsAny = [&tip](const std::vector<TipBox> &boxes) {
            return std::any_of(boxes.begin(), boxes.end(),
                               [&tip](const TipBox &box) { return tip.Meets(box); });
        };
        if (found && tip.Meets(panel)) return meetsAny(shown) ? 3 : meetsAny(buttons) ? 2 : 1;
        return keeperShows && tip.Meets(keeper) ? 1 : 0;
    };
    const float fromX = frame->getX(), fromY = frame->getY();
    if (clear(fromX, fromY) && hides(fromX, fromY) < 2) return;
    // The nearest clear place that hides the least. The places tried: a
    // grid over the screen, and every place where the tip just meets an
    // edge of what it keeps clear of, so that a tight room is found too.
    std::vector<float> xs, ys;
    for (float atY = top - drawn.y0; boxAt(0.0f, atY).y1 <= screenH; atY += kTipStep)
        ys.push_back(atY);
    for (float atX = -drawn.x0; boxAt(atX, 0.0f).x1 <= screenW; atX += kTipStep)
        xs.push_back(atX);
    const auto edgesOf = [&](const TipBox &box, float gap) {
        xs.push_back(box.x1 + gap - drawn.x0);
        xs.push_back(box.x0 - gap - drawn.x1);
        ys.push_back(box.y1 + gap - drawn.y0);
        ys.push_back(box.y0 - gap - drawn.y1);
    };
    for (const TipBox &box : keepClear)
        edgesOf(box, kTipGap);
    for (const std::vector<TipBox> *boxes : {&shown, &buttons})
        for (const TipBox &box : *boxes)
            edgesOf(box, 0.0f);
    if (found) edgesOf(panel.Grown(-kTipGap), 0.0f);
    bool moved = false;
    int leastHidden = 0;
    float bestX = fromX, bestY = fromY, bestDistance = 0.0f;
    // With no place clear of everything, one over the people: never one
    // across the panel's frame, words or buttons.
    for (const bool overPeople : {false, true}) {
        if (moved || (overPeople && peopleAt == SIZE_MAX)) break;
        for (const float atY : ys) {
            for (const float atX : xs) {
                if (!clear(atX, atY, overPeople)) continue;
                const int hidden = hides(atX, atY);
                if (hidden > 1) continue;
                const float distance = (atX - fromX) * (atX - fromX) + (atY - fromY) * (atY - fromY);
                if (moved && (hidden > leastHidden || (hidden == leastHidden && distance >= bestDistance)))
                    continue;
                moved = true;
                leastHidden = hidden;
                bestX = atX;
                bestY = atY;
                bestDistance = distance;
            }
        }
    }
    if (moved) frame->setPosition(bestX, bestY);
}
