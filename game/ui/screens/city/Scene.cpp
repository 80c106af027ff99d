#include "game/ui/screens/city/Scene.h"

#include <algorithm>
#include <cmath>

#include "game/ui/screens/View.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/characters/Router.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/city/SceneRoom.h"

namespace {

constexpr float kLabelWidth = 200.0f;
constexpr float kLabelHeight = 50.0f;
constexpr float kCaptionWidth = 200.0f;
constexpr float kCaptionHeight = 100.0f;
// The caption stands left of the bar, clear of its end and of a hovered
// marker (which swells leftwards), and high enough to stay above a panel's
// top edge.
constexpr float kCaptionGap = 26.0f;
constexpr float kCaptionY = 12.0f;
constexpr int32_t kBarLeftOverhang = 10;
// The ends' share of the bar's width, taken off the stretched middle.
constexpr int32_t kBarEnds = 24;
constexpr double kPopDelayMs = 1000.0;
constexpr double kPopGapMs = 100.0;
constexpr double kPopMs = 300.0;
// Twice the rest size at the pop.
constexpr float kPopScale = 2.0f * Scene::kMarkerRestScale;
constexpr double kShrinkMs = 200.0;
constexpr double kSlideUpMs = 500.0;
constexpr float kSettledBelowY = 100.0f;
// A hovered face grows about its middle and stays within the bar's strip.
constexpr float kHoverScale = 1.2f * Scene::kMarkerRestScale;
constexpr double kHoverMs = 100.0;
constexpr int32_t kFadeMs = 1000;
constexpr int32_t kBarRefreshMs = 1000;
constexpr int32_t kGarbageBarPiece = 110;
constexpr int32_t kEasePop = 2;

int32_t LogicalWidth() {
    return g_widescreen ? 1600 : 1200;
}

// The caption and the hovered name stand over the wall picture: the
// notices' dark band behind their words keeps them readable on any wall.
constexpr float kBackingPadX = GuiNotification::kBackingPadX;
constexpr float kBackingPadY = GuiNotification::kBackingPadY;
constexpr float kBackingAlpha = GuiNotification::kBackingAlpha;

GuiSprite *BarPiece(KUIElement *parentElement, const char *file) {
    auto *piece = new GuiSprite(parentElement, 1, false);
    piece->AddFrame(file, 1, false, 0);
    return piece;
}

NPC *PersonOf(EEvent *event) {
    auto *carried = dynamic_cast<EEventCharacter *>(event);
    return carried ? dynamic_cast<NPC *>(carried->character) : nullptr;
}

// The whole-pixel row of the element's feet, in its parent's units: a
// figure's box ends at its feet; a shopkeeper's feet are the bottom of his
// picture.
int32_t FeetOf(KUIElement *element) {
    auto *keeper = element->hasClassTag("GuiProprietor") ? static_cast<GuiProprietor *>(element) : nullptr;
    KUIElement *picture = keeper ? keeper->GetAvatar() : nullptr;
    KUIElement *above = element->getParent();
    if (!picture || !above)
        return static_cast<int32_t>(element->getY()) +
               static_cast<int32_t>(std::lround(element->getHeight() * element->scaleY));
    float feet = 0.0f, origin = 0.0f;
    picture->localToWindow(0.0f, picture->getHeight(), nullptr, &feet);
    above->localToWindow(0.0f, 0.0f, nullptr, &origin);
    return static_cast<int32_t>(std::lround(feet - origin));
}

bool IsHome(const std::string &id) {
    return id == "bldg_apartment" || id == "bldg_condo" || id == "bldg_house" || id == "bldg_mansion";
}

} // namespace

template <class T>
void Scene::AddListener(const std::string &eventName, T *object, void (T::*method)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<T>(object, method));
}

Scene *Scene::CreateScene(KUIElement *parentElement, const std::string &theSceneId, bool showPeople) {
    if (g_player && g_player->settingEdicts) showPeople = false;
    // Homes show the player's furniture, never people.
    if (IsHome(theSceneId)) return new SceneRoom(parentElement, theSceneId);
    return new Scene(parentElement, theSceneId, showPeople);
}

Scene::Scene(KUIElement *parentElement, const std::string &theSceneId, bool showPeople)
    : KUIElement(parentElement), sceneId(theSceneId) {
    addClassTag("Scene");
    const auto screenWidth = static_cast<float>(LogicalWidth());
    content = new KUIElement(this);
    content->setSize(screenWidth, 900.0f);
    nameLabel = new GuiText(this);
    nameLabel->setSize(kLabelWidth, kLabelHeight);
    nameLabel->setAlignment(1);
    nameLabel->setVisible(false, false);

    AddListener("EVENT_NPC_MOUSEOVER", this, &Scene::OnNPCMouseOver);
    AddListener("EVENT_NPC_MOUSEOUT", this, &Scene::OnNPCMouseOut);
    AddListener("EVENT_NPC_FADEOUT", this, &Scene::OnNPCFadeOut);
    AddListener("EVENT_UPDATE_NPC_MARKERS", this, &Scene::OnUpdateNPCMarkers);

    setSize(screenWidth, 900.0f);

    if (sceneId.empty()) return;
    XMLData *scenes = g_gameData ? g_gameData->GetChild("scenes") : nullptr;
    XMLData *node = scenes ? scenes->GetChildWithProperty("scene", "name", sceneId.c_str()) : nullptr;
    if (node) {
        CreateAllFromXML(&elements, nullptr, node, content, nullptr, nullptr, nullptr);
        if (XMLData *routeNode = node->GetChild("router")) router = new Router(routeNode);
    }
    if (g_player) g_player->currentBuildingID = sceneId;

    const bool visitedEnough =
        g_player && g_player->locations.size() >= static_cast<size_t>(kLocationsForPeople);
    if (showPeople && router && !router->waypointNames.empty() && visitedEnough) BuildPeople();
}

void Scene::BuildPeople() {
    npcLayer = new GuiSprite(content, 1, false);
    npcLayer->setSize(1.0f, 1.0f);
    for (const auto &entry : g_npcs) {
        NPC *person = entry.second;
        if (!person || !IsNPCPresent(person)) continue;
        if (g_player->married && person == g_player->partner) continue;
        auto *figure = new GuiNPC(npcLayer, router, person);
        npcFigures.push_back(figure);
        madeFigures.push_back(figure);
        person->figure = figure;
        person->UpdateMood();
    }
    // The shopkeeper stands among the people: in their layer the depth
    // order puts whoever stands lower in front, the shopkeeper included.
    // The layer lies at the scene's origin, so nobody moves.
    KUIElement *keeper = element(sceneId);
    if (keeper && keeper->hasClassTag("GuiProprietor")) {
        keeper->setParent(npcLayer);
        LiftWords(static_cast<GuiProprietor *>(keeper));
    }
    LayoutNpcBar(false);
    if (!npcFigures.empty()) View::QueueTutorial("FIRST_CHAT");
}

void Scene::LiftWords(GuiProprietor *keeper) {
    // The shopkeeper's words stay in front of every person: his bubble goes
    // to a holder drawn after the people, shifted so that it keeps its
    // place on the screen.
    KUIElement *bubble = keeper->GetBubble();
    if (!bubble) return;
    float beforeX = 0.0f, beforeY = 0.0f, afterX = 0.0f, afterY = 0.0f;
    bubble->localToWindow(0.0f, 0.0f, &beforeX, &beforeY);
    wordsHolder = new KUIElement(content);
    wordsHolder->setScaleXY(keeper->scaleX, keeper->scaleY);
    wordsKeeper = keeper;
    bubble->setParent(wordsHolder);
    bubble->localToWindow(0.0f, 0.0f, &afterX, &afterY);
    float originX = 0.0f, originY = 0.0f, unitX = 1.0f, unitY = 1.0f;
    content->localToWindow(0.0f, 0.0f, &originX, &originY);
    content->localToWindow(1.0f, 1.0f, &unitX, &unitY);
    const float perX = unitX - originX, perY = unitY - originY;
    wordsHolder->setPosition(perX != 0.0f ? (beforeX - afterX) / perX : 0.0f,
                             perY != 0.0f ? (beforeY - afterY) / perY : 0.0f);
}

Scene::~Scene() {
    // The shopkeeper owns his bubble: it goes back to him before the
    // holder goes.
    if (wordsKeeper && wordsHolder && wordsKeeper->GetBubble()) wordsKeeper->GetBubble()->setParent(wordsKeeper);
    // A person's figure pointer must not outlive the figure.
    for (const auto &entry : g_npcs) {
        NPC *person = entry.second;
        if (!person || !person->figure) continue;
        for (GuiNPC *figure : madeFigures)
            if (person->figure == figure) person->figure = nullptr;
    }
    madeFigures.clear();
    npcFigures.clear();
    barPieces.clear();
    barTexts.clear();
    captionBacking = nullptr;
    delete content;
    content = nullptr;
    npcLayer = nullptr;
    delete router;
    router = nullptr;
    markers.clear();
    EventHandler::RemoveEventsRelatedTo(this);
    BasicAnimation::StopAnimationsOfElement(this);
    elements.clear();
}

KUIElement *Scene::element(const std::string &elementKey) const {
    auto found = elements.find(elementKey);
    return found == elements.end() ? nullptr : found->second;
}

GuiNPC *Scene::FindGuiNPC(NPC *person) const {
    for (GuiNPC *figure : npcFigures)
        if (figure->GetPerson() == person) return figure;
    return nullptr;
}

bool Scene::IsNPCPresent(NPC *person) {
    if (!person || !g_player) return false;
    if (person->GetCurrentBuildingID() != g_player->GetCurrentBuildingID()) return false;
    if (g_prisonManager && g_prisonManager->prisoner == person) return false;
    return !person->chattedToday && !g_player->settingEdicts;
}

// [SECTION] The room clear of the panels

void Scene::KeepPeopleBetween(float left, float right) {
    if (!router || npcFigures.empty() || router->waypoints.empty()) return;
    if (dataX.empty())
        for (const auto &[waypoint, point] : router->waypoints)
            dataX[waypoint] = point.x;
    // Each figure stands on its feet's middle: half the widest one keeps
    // them all inside.
    float half = 0.0f;
    for (GuiNPC *figure : npcFigures)
        half = std::max(half, figure->getWidth() * std::fabs(router->maxScale) * 0.5f);
    const float low = left + half;
    const float high = std::max(low, right - half);
    float first = dataX.begin()->second, last = first;
    for (const auto &[waypoint, at] : dataX) {
        first = std::min(first, at);
        last = std::max(last, at);
    }
    const bool fits = first >= low && last <= high;
    if (fits) {
        for (auto &[waypoint, point] : router->waypoints) {
            auto found = dataX.find(waypoint);
            if (found != dataX.end()) point.x = found->second;
        }
    } else {
        SpreadSpotsByRows(low, high);
    }
    const float across = fits || last <= first ? 1.0f : (high - low) / (last - first);
    for (GuiNPC *figure : npcFigures) {
        figure->SetAcrossScale(across);
        figure->StandOnWaypoint();
    }
}

void Scene::SpreadSpotsByRows(float low, float high) {
    // The spots lie in rows across the floor, one behind another. Squeezed,
    // each row's spots take even steps across the strip in their order from
    // left to right, a step being as wide as the strip allows for the
    // longest row, and each row further back starts a part of a step
    // further along: two people of one row stand a step apart, never in one
    // another, and nobody stands exactly behind someone of the next row.
    std::vector<std::pair<float, std::string>> byDepth;
    for (const auto &[waypoint, at] : dataX) {
        auto point = router->waypoints.find(waypoint);
        if (point != router->waypoints.end()) byDepth.emplace_back(point->second.y, waypoint);
    }
    std::sort(byDepth.begin(), byDepth.end());
    std::vector<std::vector<std::pair<float, std::string>>> rows;
    float rowStart = 0.0f;
    for (const auto &[depth, waypoint] : byDepth) {
        if (rows.empty() || depth - rowStart > kRowDepth) {
            rows.emplace_back();
            rowStart = depth;
        }
        rows.back().emplace_back(dataX[waypoint], waypoint);
    }
    size_t longest = 0;
    for (auto &row : rows) {
        std::sort(row.begin(), row.end());
        longest = std::max(longest, row.size());
    }
    const auto rowCount = static_cast<float>(rows.size());
    const float steps = static_cast<float>(longest) - 1.0f + (rowCount - 1.0f) / rowCount;
    const float step = steps > 0.0f ? (high - low) / steps : 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The front row (the lowest on the screen, the last) starts at the
        // strip's left end.
        const float shift = static_cast<float>(rows.size() - 1 - r) / rowCount;
        for (size_t i = 0; i < rows[r].size(); ++i) {
            const float at = steps > 0.0f ? low + step * (static_cast<float>(i) + shift) : (low + high) * 0.5f;
            router->waypoints[rows[r][i].second].x = std::round(at);
        }
    }
}

// [SECTION] The people bar

void Scene::LayoutNpcBar(bool relayout) {
    const auto n = static_cast<int32_t>(npcFigures.size());
    if (n == 0) return;
    int32_t barWidth = kMarkerStep * n;
    int32_t step = kMarkerStep;
    if (barWidth >= kBarMaxWidth) {
        step = kBarMaxWidth / n;
        barWidth = kBarMaxWidth;
    }
    const int32_t x0 = LogicalWidth() / 2 - barWidth / 2;

    GuiSprite *left = BarPiece(content, "images/ui/npc_bar_0.png");
    const auto barTop = static_cast<float>(kBarTop);
    left->setPosition(static_cast<float>(x0 - kBarLeftOverhang), barTop);
    barPieces.push_back(left);
    GuiSprite *middle = BarPiece(content, "images/ui/npc_bar_1.png");
    middle->setPosition(left->getX() + left->getWidth() - 1.0f, barTop);
    middle->setCenter(0.0f, 0.0f);
    // A picture that did not load has no width to stretch.
    if (middle->getWidth() > 0.0f)
        middle->setScaleXY(static_cast<float>(barWidth - kBarEnds) / middle->getWidth(), 1.0f);
    barPieces.push_back(middle);
    GuiSprite *right = BarPiece(content, "images/ui/npc_bar_2.png");
    right->setPosition(middle->getX() + middle->getWidth() * middle->scaleX - 1.0f, barTop);
    barPieces.push_back(right);

    // Made before the caption, so that it is drawn behind it.
    captionBacking = BarPiece(content, "images/black.jpg");
    captionBacking->setCenter(0.0f, 0.0f);
    captionBacking->setAlpha(kBackingAlpha);

    auto *caption = new GuiText(content);
    caption->SetStringID("TXT_CLICK_TO_CHAT");
    // As wide as its words, so that its right end is where they end.
    const char *words = caption->getText();
    const float captionWidth = std::min(kCaptionWidth, std::ceil(caption->measureTextWidth(words ? words : "")) + 4.0f);
    caption->setSize(captionWidth, kCaptionHeight);
    caption->setPosition(static_cast<float>(x0) - kCaptionGap - captionWidth, barTop + kCaptionY);
    barTexts.push_back(caption);
    FitCaptionBacking(caption->getX(), captionWidth, caption->getTextHeight());

    if (relayout) {
        for (size_t i = 0; i < markers.size(); ++i) {
            GuiMarker *marker = markers[i];
            const auto markerX = static_cast<float>(x0 + static_cast<int32_t>(i) * step);
            marker->setPosition(markerX, static_cast<float>(kMarkerY));
            marker->anchorX = markerX;
            marker->anchorY = static_cast<float>(kMarkerY);
            marker->bringToFront();
        }
        return;
    }

    int32_t markerX = x0;
    double delay = kPopDelayMs;
    for (GuiNPC *figure : npcFigures) {
        NPC *person = figure->GetPerson();
        if (!IsNPCPresent(person)) continue;
        auto *marker = new GuiMarker(content, person, false, true, true);
        // The anchor is the marker's place in the bar; anchored, it never
        // follows the person's place on the city map.
        marker->anchorX = static_cast<float>(markerX);
        marker->anchorY = static_cast<float>(kMarkerY);
        marker->setPosition(static_cast<float>(markerX), static_cast<float>(kMarkerStartY));
        marker->animateScaleXY(0.0f, 0.0f, kPopScale, kPopScale, delay, kPopMs, kEasePop);
        markers.push_back(marker);
        markerX += step;
        delay += kPopGapMs;
    }
}

// [SECTION] Per frame

void Scene::update() {
    constexpr int32_t kBusy = kAnimPosition | kAnimScale | kAnimAlpha;
    for (GuiMarker *marker : markers) {
        if ((marker->animationFlags & kBusy) != 0) continue;
        if (marker->scaleX > kMarkerRestScale && !marker->hovered)
            marker->animateScaleXYTo(kMarkerRestScale, kMarkerRestScale, 0.0, kShrinkMs, KUIElement::kEaseLinear);
        else if (marker->getY() > kSettledBelowY)
            marker->animatePositionTo(marker->getX(), static_cast<float>(kMarkerY), 0.0, kSlideUpMs,
                                      KUIElement::kEaseIn);
    }
    ShowBarWords(!(g_sidebar && g_sidebar->MeterInFlight()));

    if (!npcLayer) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        KUIElement *child = npcLayer->children.head;
        while (child) {
            KUIElement *sibling = KList<KUIElement>::nextOf(child);
            if (!sibling) break;
            if (FeetOf(child) > FeetOf(sibling)) {
                // Compared again with its new next sibling.
                child->moveInFrontOf(sibling);
                swapped = true;
                continue;
            }
            child = sibling;
        }
    }
}

// [SECTION] Handlers

void Scene::OnNPCMouseOver(EEvent *event) {
    NPC *person = PersonOf(event);
    if (!person) return;
    for (GuiNPC *figure : npcFigures)
        if (figure->GetPerson() == person) figure->SetThoughtVisible(true);
    for (GuiMarker *marker : markers) {
        if (marker->GetCharacter() != person) continue;
        marker->hovered = true;
        marker->animateScaleXYTo(kHoverScale, kHoverScale, 0.0, kHoverMs, KUIElement::kEaseIn);
        nameLabel->SetStringID("NPC_NAME", person->GetName(), "", "");
        PlaceName();
        nameLabel->setVisible(true, false);
    }
}

void Scene::PlaceName() {
    // The name takes the caption's place left of the bar, ending where its
    // words end: that place stays above every panel's top edge, where below
    // the marker a panel beside a narrow room would draw over the name.
    GuiText *caption = barTexts.empty() ? nullptr : barTexts.back();
    if (!caption) return;
    nameLabel->setPosition(caption->getX() + caption->getWidth() - nameLabel->getWidth(), caption->getY());
    caption->setVisible(false, false);
    // The name is right-aligned: its words end where the label ends.
    const char *shown = nameLabel->getText();
    const float nameWidth = std::ceil(nameLabel->measureTextWidth(shown ? shown : "")) + 4.0f;
    FitCaptionBacking(nameLabel->getX() + nameLabel->getWidth() - nameWidth, nameWidth, nameLabel->getTextHeight());
}

void Scene::ShowBarWords(bool shown) {
    // The time meter's show of a new energy maximum flies over the top of
    // the screen, where the bar's hint (or a name) stands: the words and
    // their band step aside while it flies, and nothing reads through it.
    const float wordsAlpha = shown ? 1.0f : 0.0f;
    for (GuiText *text : barTexts)
        text->setAlpha(wordsAlpha);
    if (nameLabel) nameLabel->setAlpha(wordsAlpha);
    if (captionBacking) captionBacking->setAlpha(kBackingAlpha * wordsAlpha);
}

void Scene::FitCaptionBacking(float left, float wordsWidth, float wordsHeight) {
    if (!captionBacking) return;
    KGraphic *black = captionBacking->GetFrameGraphic(0);
    const float bandWidth = wordsWidth + 2.0f * kBackingPadX;
    const float bandHeight = wordsHeight + 2.0f * kBackingPadY;
    if (black) captionBacking->setFrame(0, black, 0.0f, 0.0f, bandWidth, bandHeight);
    captionBacking->setSize(bandWidth, bandHeight);
    captionBacking->setPosition(left - kBackingPadX, static_cast<float>(kBarTop) + kCaptionY - kBackingPadY);
}

void Scene::OnNPCMouseOut(EEvent *event) {
    nameLabel->setVisible(false, false);
    for (GuiText *text : barTexts) {
        text->setVisible(true, false);
        FitCaptionBacking(text->getX(), text->getWidth(), text->getTextHeight());
    }
    NPC *person = PersonOf(event);
    if (!person) return;
    for (GuiNPC *figure : npcFigures)
        if (figure->GetPerson() == person) figure->SetThoughtVisible(false);
    for (GuiMarker *marker : markers) {
        if (marker->GetCharacter() != person) continue;
        marker->hovered = false;
        marker->animatePositionTo(marker->anchorX, marker->anchorY, 0.0, kHoverMs, KUIElement::kEaseIn);
        marker->animateScaleXYTo(kMarkerRestScale, kMarkerRestScale, 0.0, kHoverMs, KUIElement::kEaseIn);
    }
}

void Scene::OnNPCFadeOut(EEvent *event) {
    NPC *person = PersonOf(event);
    if (!person) return;
    for (auto it = npcFigures.begin(); it != npcFigures.end(); ++it) {
        if ((*it)->GetPerson() != person) continue;
        GuiNPC *figure = *it;
        figure->setEnabled(false);
        BasicAnimation::AddAnimation(
            new AnimationAlpha(figure, kFadeMs, 0.0f, BasicAnimation::s_biasLinear, false));
        npcFigures.erase(it);
        break;
    }
    for (auto it = markers.begin(); it != markers.end(); ++it) {
        if ((*it)->GetCharacter() != person) continue;
        (*it)->StartFadeAnimation(nullptr);
        markers.erase(it);
        break;
    }
    auto *refresh = new BasicAnimation(this, kBarRefreshMs, false);
    refresh->SetCompleteEvent(new EEvent("EVENT_UPDATE_NPC_MARKERS"));
    BasicAnimation::AddAnimation(refresh);
}

void Scene::OnUpdateNPCMarkers(EEvent *) {
    for (GuiSprite *piece : barPieces) {
        piece->setVisible(false, false);
        PendingGarbage::Add(kGarbageBarPiece, piece);
    }
    for (GuiText *text : barTexts) {
        text->setVisible(false, false);
        PendingGarbage::Add(kGarbageBarPiece, text);
    }
    if (captionBacking) {
        captionBacking->setVisible(false, false);
        PendingGarbage::Add(kGarbageBarPiece, captionBacking);
    }
    barPieces.clear();
    barTexts.clear();
    captionBacking = nullptr;
    nameLabel->setVisible(false, false);
    LayoutNpcBar(true);
}
