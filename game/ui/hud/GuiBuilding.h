// GuiBuilding: one building on the city map, a button built from a
// "building" node of the map's template (factory row "building").
//  [SECTION] Building   the node's id, place and depth line; named children
//                       ("BUILDING", "DISABLED", "LOCK", "SELECTION", "ICON",
//                       "SALE", "SICK_1".."SICK_3", "SICK_CLOUD", "CLICK",
//                       "UNLOCK_ANIMATION"); a pressed building never shifts
//  [SECTION] Clicks     a release over an unlocked building raises
//                       "EVENT_GO_TO_BUILDING" (an EEventGuiBuilding) and
//                       selects it; over a locked one it raises a popup that
//                       says why. Only the opaque pixels of "CLICK" take the
//                       pointer; that child is moved under the building's
//                       grandparent, behind everything, and still belongs to
//                       the building
//  [SECTION] Selection  one building at a time, process-wide; only selecting
//                       another one (or deleting the selected one) moves it
//  [SECTION] Lock       refreshed from the building manager; an unlock asks
//                       the map for its animation ("EVENT_PLAY_BUILDING_
//                       UNLOCK_ANIMATION") and fires stars
//  [SECTION] Overlays   the player's work place or home, a sale and an
//                       outbreak, each refreshed by its event
// A child that a step needs but the node lacks skips that step, with one log
// line per building and child. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiButton.h"

class DatumBuilding;
class EEvent;
class GuiSprite;
class XMLData;

class GuiBuilding : public GuiButton {
public:
    GuiBuilding(XMLData *node, KUIElement *parentElement);
    ~GuiBuilding() override;
    GuiBuilding(const GuiBuilding &) = delete;
    GuiBuilding &operator=(const GuiBuilding &) = delete;

    // [SECTION] Building
    // Reads "name", "offsetX", "offsetY", "zVal" and builds every child node
    // with the game's widget factory, filed by its "name". Null reads
    // nothing.
    void InitWithXML(XMLData *node);
    std::string GetBuildingID() const { return buildingID; }
    // Rewinds the picture to its first frame.
    void SetBuildingFrame();
    float GetUnlockAnimationX() const;
    float GetUnlockAnimationY() const;
    // "bldg_apartment", "bldg_condo" and "bldg_house".
    bool IsHomeBuilding() const;
    bool IsLocked() const { return locked; }
    // The factory row "building".
    static void RegisterFactoryRow();

    // [SECTION] Clicks
    // States: 1 normal, 2 rolled over, 3 down. A release (2 after 3) is a
    // click; a press plays the child sprites backwards; state 1 on the
    // selected building is ignored, yet the pointer's leaving and coming
    // back are told (its tip hides and shows). An inactive building only
    // changes state.
    void setState(int32_t newState) override;
    // True on the opaque pixels of "CLICK", wherever it is drawn; a locked
    // building takes the whole of the mask's rectangle.
    bool onHit(float localX, float localY) override;
    // Whether the window point lies on the building's "CLICK".
    bool IsUnder(float windowX, float windowY);
    // A click the map held while it took no input, carried out now as a
    // click on the building is: a building held back by a tutorial tip is
    // told to the map instead.
    void ClickHeld();

    // [SECTION] Selection
    // true: makes this the selected building (the previous one is
    // deselected and returns to state 1); false only hides the selection.
    void SetSelected(bool selected);
    bool IsSelected() const { return s_selected == this; }
    static GuiBuilding *GetSelected() { return s_selected; }
    // No building is selected any more; the old one keeps its look.
    static void ClearSelected() { s_selected = nullptr; }

    // [SECTION] Lock
    // Shows the locked or the open picture.
    void SetLocked(bool isLocked);
    void UpdateLock(bool withStars);
    // What opens a locked building, as its record tells it.
    enum class LockReason : int32_t {
        kFirstChallengeStart, // the start of the first challenge
        kFirstJob,            // the player's first job
        kChallenges,          // more completed challenges
    };
    // The reason for the building record, with the challenges still to
    // complete for kChallenges (0 for the others).
    static LockReason OpenedBy(const DatumBuilding &record, int32_t &challengesLeft);

    // [SECTION] Overlays: the listeners, also run once at construction.
    void OnUpdateLocks(EEvent *event);
    void OnShowWork(EEvent *event);
    void OnShowHome(EEvent *event);
    void OnShowSale(EEvent *event);
    void OnShowSick(EEvent *event);

    // The depth line against which the map orders walking figures.
    int32_t zVal = 0;

private:
    class MaskWatch;

    void AddListener(const std::string &eventName, void (GuiBuilding::*handler)(EEvent *));
    // The child filed under the name; null, after one log line per name,
    // when the node did not provide it.
    KUIElement *Required(const char *childName) const;
    GuiSprite *SpriteOf(KUIElement *element) const;
    // Locked building: the popup that says why; open building: the walk.
    void Click();
    // The pointer's coming (true) or leaving told as a state change tells
    // it, for the selected building whose state stays; false when that
    // deleted the building.
    bool TellPointer(bool over);
    void MoveHitMask();
    // Told by the watch when the moved "CLICK" is deleted by its new parent.
    void OnHitMaskDeleted();
    // Stops the four germs' wobbles.
    void StopSickAnimations();

    std::string buildingID;
    bool locked = false;
    KUIElement *hitMask = nullptr;
    MaskWatch *hitMaskWatch = nullptr;
    // Child of the "STARS_LARGE" template, owned by the template data.
    XMLData *starSpriteNode = nullptr;
    // The names filed from the node, in order.
    std::vector<std::string> childNames;
    // Required children already reported missing.
    mutable std::set<std::string> missingNoted;

    static GuiBuilding *s_selected;
};
