// Scene: the interior behind a building screen's panels, built from the
// "scene" of its id in the merged data's "scenes" element.
//  - Every widget of the scene node goes into `content`; named ones are
//    found with element(). A "router" child becomes the scene's own route
//    graph.
//  - People: with the people flag, a router of at least one waypoint and a
//    player who has visited four places, every person present in the
//    player's building strolls on the router as a GuiNPC and gets a marker
//    in a bar along the top edge; hovering either names the person, and a
//    person faded out after a chat leaves the bar one second later.
//  - People outlive the scene: its destructor clears the figure pointer of
//    every person whose figure it made.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiMarker;
class GuiNPC;
class GuiSprite;
class GuiProprietor;
class GuiText;
class NPC;
class Router;

class Scene : public KUIElement {
public:
    static constexpr int32_t kMarkerStep = 80;
    static constexpr int32_t kBarMaxWidth = 400;
    // The people bar hangs just below the menu bar (at 6, 64 high), which
    // is drawn over the scene, in the 40 px strip above the panels' frames
    // (at 110). The faces rest there at half size, which fits the strip
    // with room to grow under the pointer. A marker scales about the middle
    // of its base, whose head sits a little above it: 6 px above the bar's
    // middle puts the head's middle on it.
    static constexpr int32_t kBarTop = 70;
    static constexpr int32_t kBarHeight = 40;
    static constexpr int32_t kMarkerY = kBarTop + kBarHeight / 2 - 6;
    static constexpr float kMarkerRestScale = 0.5f;
    // Where a new marker starts before it slides up into the bar.
    static constexpr int32_t kMarkerStartY = 200;
    static constexpr int32_t kLocationsForPeople = 4;

    // A null or empty id makes an empty scene.
    Scene(KUIElement *parentElement, const std::string &sceneId, bool withPeople);
    ~Scene() override;
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // The interior of a building screen. While the player is on the way to
    // set the edicts nobody is shown; a home is a SceneRoom, never with
    // people.
    static Scene *CreateScene(KUIElement *parentElement, const std::string &sceneId, bool withPeople);
    // The scene's element of the name, or null.
    KUIElement *element(const std::string &name) const;
    // The first figure of the person, or null.
    GuiNPC *FindGuiNPC(NPC *person) const;
    // The person stands in the player's building, is not in prison, has not
    // chatted today, and the player is not on the way to set the edicts.
    static bool IsNPCPresent(NPC *person);

    // Per frame: markers settle into the bar; figures whose feet stand lower
    // on screen are drawn later, the shopkeeper among them.
    void update() override;
    // The bar for the figures; with relayout only the existing markers are
    // moved onto it, else a marker pops up for each present person.
    void LayoutNpcBar(bool relayout);

    // Keeps every person in the part of the room the panels leave clear,
    // from `left` to `right` in the scene's own units: the router's
    // waypoints take even steps across that band, in their order from left
    // to right, so that each figure stands wholly inside it and no two
    // spots share a place across, and the figures stand again where their
    // waypoints now lie. A room whose waypoints already fit is left as it
    // is.
    void KeepPeopleBetween(float left, float right);

    template <class T> void AddListener(const std::string &eventName, T *object, void (T::*method)(EEvent *));

    void OnNPCMouseOver(EEvent *event);
    void OnNPCMouseOut(EEvent *event);
    void OnNPCFadeOut(EEvent *event);
    void OnUpdateNPCMarkers(EEvent *event);

    std::string sceneId;
    KUIElement *content = nullptr;
    GuiSprite *npcLayer = nullptr;
    std::vector<GuiNPC *> npcFigures;
    std::map<std::string, KUIElement *> elements;
    Router *router = nullptr;
    std::vector<GuiMarker *> markers;
    GuiText *nameLabel = nullptr;
    std::vector<GuiText *> barTexts;
    std::vector<GuiSprite *> barPieces;
    // The dark band behind the caption, or behind the name that replaces it.
    GuiSprite *captionBacking = nullptr;

private:
    void BuildPeople();
    // Puts the hovered person's name in the caption's place, right-aligned
    // as the caption's words are, and hides the caption while it is up.
    void PlaceName();
    // Fits the band to words standing at left, wordsWidth wide and
    // wordsHeight tall.
    void FitCaptionBacking(float left, float wordsWidth, float wordsHeight);
    // Shows or hides the bar's words (the hint, a name) with their band.
    void ShowBarWords(bool shown);
    // Every figure this scene made, faded ones included, for the persons'
    // figure pointers.
    std::vector<GuiNPC *> madeFigures;
    // Moves the shopkeeper's bubble into a holder in front of the people.
    void LiftWords(GuiProprietor *keeper);
    KUIElement *wordsHolder = nullptr;
    GuiProprietor *wordsKeeper = nullptr;
    // The waypoints' places as the data gives them, before any band.
    std::map<std::string, float> dataX;
    // Spots whose feet lie within this depth of a row's first make one row.
    static constexpr float kRowDepth = 60.0f;
    // Lays the spots out across the strip from low to high, row by row
    // (KeepPeopleBetween, when the data's places do not fit).
    void SpreadSpotsByRows(float low, float high);
};
