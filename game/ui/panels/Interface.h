// Interface: the base of every building panel. A panel is an element the
// size of the logical screen whose content comes from one "interface" node
// of the merged data ("interfaces" > "interface" with that "name"):
//  [SECTION] Construction  the containers, each a root element holding the
//                          widgets, "anim" records and "template" nodes the
//                          widget factory reads from its children; the
//                          building's sale banner ("sale")
//  [SECTION] Lookups       a container's root, a widget by container and
//                          name or by name alone (containers in byte order)
//  [SECTION] Animations    named container animations, the four slides with
//                          which a building screen changes panels, and the
//                          "are we still moving" test
//  [SECTION] Cart          the shops' cart sum and purchase check
// The destructor removes every listener the panel (or a subclass) holds, so
// subclasses subscribe once and never unsubscribe.
//
// Layout names come from hand-edited data: a missing container, element or
// animation answers null or does nothing, with a line on the debug channel.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiFactory.h"

class Character;
class Database;
class EEvent;
class GuiAvatar;
class GuiGridArea;
class GuiText;
class KSound;
class PanelOwner;
class Player;
class XMLData;

// The record of one container of a panel.
struct InterfaceContainer {
    // A plain element whose parent is the panel; the panel deletes it.
    KUIElement *root = nullptr;
    // Only moving containers take part in the slides.
    bool moveWithInterface = true;
    std::map<std::string, ContainerAnimation> animations;
    // Widgets built for the container node's direct children, by "name";
    // not owned (they are children of a root).
    std::map<std::string, KUIElement *> elements;
};

class Interface : public KUIElement {
public:
    static constexpr int32_t kSlideDuration = 500;
    static constexpr int32_t kSlideMargin = 150;
    // The shop card most panels fill their grids with.
    static constexpr const char *kItemCardTemplate = "TEMPLATE_BTN_ITEM";

    // A null interface name builds a panel without containers.
    Interface(KUIElement *parentElement, const std::string &theBuildingId, const char *interfaceName);
    ~Interface() override;
    Interface(const Interface &) = delete;
    Interface &operator=(const Interface &) = delete;

    // [SECTION] Construction
    // Builds the containers of the named interface node (called by the
    // constructor); a missing node leaves the panel without containers.
    void initFromXML(const std::string &interfaceName);

    // [SECTION] Lookups
    KUIElement *container(const std::string &containerName);
    KUIElement *element(const std::string &containerName, const std::string &widgetName);
    // The first widget of the name, walking the containers in ascending
    // name order; a missing one is logged as a failure.
    KUIElement *element(const std::string &widgetName);
    // The same for a widget that a panel may leave out: null, unlogged.
    KUIElement *optionalElement(const std::string &widgetName);

    // [SECTION] Animations
    void animateContainer(const std::string &containerName, const std::string &animationName);
    // Moves every moving container from (fromX, 0) to (toX, 0) over 500 ms.
    void slideTo(int32_t fromX, int32_t toX);
    void animateSlidingContainers(const ContainerAnimation &animation);
    // True while the root of any filed container has an animation track
    // running.
    bool isAnimating() const;
    // Position from where the element stands when fromX and fromY are both
    // 0, else from (fromX, fromY); scale always from the "from" pair. A pair
    // whose from equals its to (exactly) is not animated.
    static void applyContainerAnimation(KUIElement *target, const ContainerAnimation &animation);

    // [SECTION] Cart
    // The cart's sum at the running sale prices (0 or below) into sum, the
    // negated sum into the cost text, then "EVENT_CART_OCCUPIED" when the
    // cart holds a card, else "EVENT_CART_EMPTY". Text and cart may be null.
    virtual void showItemCost(int32_t &sum, GuiText *costText, GuiGridArea *cart);
    // Pays for the cart when the player's cash covers the negated sum: each
    // card's item goes to the visit's buyer (the player when there is
    // none), the player pays and, with applyEffects, takes the energy
    // change. Otherwise the refusal popup and false, with nothing changed.
    // An empty cart is true.
    virtual bool checkPurchase(int32_t sum, GuiGridArea *cart, bool useAdjustedCost, bool applyEffects);

    // The slides: outs travel from where the roots stand, ins jump to the
    // far side first. Each sets isHidden, then raises its event with the
    // panel's element name while the move has only just begun.
    virtual void slideOut();
    virtual void slideOutRight();
    virtual void slideInFromRight();
    virtual void slideInFromLeft();

    std::map<std::string, InterfaceContainer> containers;
    // Every "template" child of any container, by "name"; nodes of the
    // merged data, not owned.
    std::map<std::string, XMLData *> templates;
    std::string buildingId;
    Database *database = nullptr;
    Player *player = nullptr;
    KSound *coinSound = nullptr;
    // Follows the start of the last slide, not its end.
    bool isHidden = true;
    // The building screen that shows the panel: the first of the panel's
    // parents that is an owner when it is built, else null.
    PanelOwner *owner = nullptr;

    // Who the visit's purchases go to (the owner's buyer); null without an
    // owner, which callers read as the player.
    Character *VisitBuyer() const;
    // The owner's avatar for trying things on; without an owner, the
    // sidebar's portrait of the player, or null.
    GuiAvatar *PlayerAvatar() const;

protected:
    // Whether the event is this panel's own "EVENT_INTERFACE_HIDE" (it
    // carries the panel's element name).
    bool IsOwnHide(EEvent *event);
    // On the panel's own hide, the "info" column is hidden and parked at
    // (hiddenX, 0), off the screen, for its next arrival; whether it was.
    bool ParkInfoOnHide(EEvent *event, float hiddenX);
    // Shows the sale banner ("sale") while the running sale is at the
    // building id's shop, else hides it; nothing without a banner.
    void showSaleBanner();

private:
    void raiseSlideEvent(const char *eventName);
};
