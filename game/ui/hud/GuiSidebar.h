// GuiSidebar: the in-game sidebar of the HUD: the player's portrait, the
// happiness meter with its sad and happy marks, the time meter with a line
// at the player's maximum energy, the three trait buttons, the rolling
// money counter, the hunger and rent buttons, their tooltips and three
// stopped trails for the stat-change effects.
//  - Built by the widget factory from the tag "sidebar"; its node is read
//    with the menu bar's InitWithXML rules.
//  - The player is the one current at construction.
//  - Every listener is subscribed in one fixed order during construction
//    and removed by Cleanup.
//  - A named child the template lacks is skipped with one log line, and
//    every step that needs it leaves it out.
//  - Rent: the button follows the player's rent fields; "EVENT_CHECK_RENT_STATUS"
//    asks for a reminder that the next Update within 2000 ms gives (popup,
//    flying picture, notification, alert); a click on the button answers
//    with the matching popup, and the first click with rent owed takes the
//    one free rent.
//  - Stat changes: flyaways at the pointer, attention pullers flying to the
//    meters and buttons (released ten seconds after their creation, one per
//    frame), 40 frames of a meter's trail after a drop, and the trait,
//    time, challenge and trophy animations, at most one of each kind.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"

class Character;
class EEvent;
class GuiAvatar;
class GuiButton;
class GuiChallengeUpdateAnimation;
class GuiCounter;
class GuiAttentionPuller;
class GuiFlyingAnimation;
class GuiICPAnimation;
class GuiMeter;
class GuiSprite;
class GuiText;
class GuiTimeAnimation;
class GuiTrail;
class GuiTrophyAnimation;
class XMLData;

class GuiSidebar : public KUIElement {
public:
    // The meters' pictures hold their bar in the right kMeterBarWidth
    // pixels; the room left of it carries the marks' texts, kMarkGap short
    // of the bar.
    static constexpr float kMeterBarWidth = 18.0f;
    static constexpr float kMarkGap = 2.0f;
    // The width left of the meter's bar for a mark's text.
    static float MarkRoomWidth(const KUIElement &meter) { return meter.getWidth() - kMeterBarWidth - kMarkGap; }
    // How far a mark's text may reach out left of its meter: the texts are
    // set large enough to read at the layout's scale, wider than the room
    // the meter's picture leaves; the longest, the energy meter's word,
    // takes most of it.
    static constexpr float kMarkTextLead = 16.0f;

    // The marks of the happiness meter (its line, the sad and the happy
    // text) and of the time meter (the maximum's line and text), made as
    // the owner's children and handed to the meter; the tutorial's copies
    // of the meters wear the same.
    static void DressHappyMeter(KUIElement *owner, GuiMeter *meter);
    static void DressTimeMeter(KUIElement *owner, GuiMeter *meter);
    // Puts the time meter's maximum line and its text for the character.
    static void PlaceMaxEnergyLine(GuiMeter *meter, Character &character);

    // Without a node the sidebar is empty: no children and no listeners.
    explicit GuiSidebar(KUIElement *parentElement, XMLData *node = nullptr);
    // Cleanup; clears g_sidebar when it names this sidebar. The children,
    // the trails among them, go with the element tree.
    ~GuiSidebar() override;
    GuiSidebar(const GuiSidebar &) = delete;
    GuiSidebar &operator=(const GuiSidebar &) = delete;

    // Files the factory row "sidebar".
    static void RegisterFactoryRow();

    // Activates the three trait buttons, then enables the happiness and the
    // time meter; a child that is missing is skipped.
    void EnableControls();
    // Shows or hides the three trait buttons.
    void SetICPButtonsState(bool shown);
    // Puts the arms of g_sidebar's avatar in a random pose other than the
    // current one; nothing without a sidebar, an avatar, or with fewer than
    // two arm poses.
    static void SetRandomAvatarFrame();
    // Removes the listeners, deletes the running animations and hands the
    // attention pullers to deferred deletion. Safe to call twice.
    void Cleanup();
    GuiAvatar *GetAvatar() const { return avatar; }
    // g_sidebar's element "AVATAR" when it is an avatar (the portrait of the
    // player), else null; null without a sidebar.
    static GuiAvatar *GetPortrait();
    // The window the portrait stands in at the top of g_sidebar, from the
    // sidebar's top down to the figure's floor and across the sidebar, in
    // the space of `into`: the celebrations keep off the player's face.
    // False without a portrait shown on the screen on top.
    static bool PortraitArea(KUIElement *into, float &x0, float &y0, float &x1, float &y1);
    // A flyaway of the kind with the amount, and for kind 0 (happiness) or 4
    // (energy) a puller from the start to its meter; the sleep screen sends
    // its tallies this way.
    void ShowAttentionPuller(int32_t kind, float amount, int32_t startX, int32_t startY);
    // While the time meter's show of a new energy maximum flies across the
    // screen: a screen's hint words that it would pass over step aside.
    bool MeterInFlight() const;

    // The per-frame step: the maximum-energy line and its text, then the
    // trail timers and the pending rent check.
    void Update();
    void update() override { Update(); }

    // [SECTION] Listeners, in the order of subscription
    void OnTraitChanged(EEvent *event);
    void OnMoneyChanged(EEvent *event);
    void OnHungerButton(EEvent *event);
    void OnUpdateFoodIcon(EEvent *event);
    void OnRentDayUpdate(EEvent *event);
    void OnRentDue(EEvent *event);
    void OnUpdateSidebarHome(EEvent *event);
    void OnStartHungerAnimation(EEvent *event);
    void OnEndHungerAnimation(EEvent *event);
    void OnStartRentAnimation(EEvent *event);
    void OnEndRentAnimation(EEvent *event);
    // The seven tooltip rollovers.
    void OnTooltipEvent(EEvent *event);
    void OnHappinessFlyaway(EEvent *event);
    void OnEnergyFlyaway(EEvent *event);
    void OnEnergyMaxFlyaway(EEvent *event);
    void OnMoneyFlyaway(EEvent *event);
    void OnCharmFlyaway(EEvent *event);
    void OnPracticalityFlyaway(EEvent *event);
    void OnIntelligenceFlyaway(EEvent *event);
    void OnChallengeUpdateFlyaway(EEvent *event);
    void OnTrophyFlyaway(EEvent *event);
    // Starts the trophy flight that waits, once the sidebar's screen is the
    // top one (at once without a view stack).
    void StartWaitingTrophyFlight();
    // Also called by construction, with no event.
    void OnSickUpdate(EEvent *event);
    void OnCheckRentStatus(EEvent *event);
    // Shows the player's hunger on the hunger button.
    void UpdateHungerIcon();
    // The rent button's background for the day of the rent period: the
    // day, 7 paid, 8 due or overdue; hidden when the player does not rent.
    void UpdateRentButton(int32_t day);

    // [SECTION] Fields
    Character *player = nullptr;
    // The children made from the node, by their "name"; the element tree
    // owns them.
    std::map<std::string, KUIElement *> elements;
    GuiAvatar *avatar = nullptr;
    GuiButton *hungerButton = nullptr;
    GuiButton *rentButton = nullptr;
    GuiCounter *moneyCounter = nullptr;
    GuiMeter *happyMeter = nullptr;
    GuiMeter *timeMeter = nullptr;
    GuiText *intelligenceLabel = nullptr;
    GuiText *charmLabel = nullptr;
    GuiText *practicalityLabel = nullptr;
    GuiButton *intelligenceButton = nullptr;
    GuiButton *charmButton = nullptr;
    GuiButton *practicalityButton = nullptr;
    // The running animations, owned; null when none.
    GuiFlyingAnimation *rentAnimation = nullptr;
    GuiTimeAnimation *timeAnimation = nullptr;
    GuiChallengeUpdateAnimation *challengeAnimation = nullptr;
    GuiTrophyAnimation *trophyAnimation = nullptr;
    // A trophy was won while another screen stood over the sidebar's.
    bool trophyFlightWaiting = false;
    GuiICPAnimation *icpAnimation = nullptr;
    // Live attention pullers, oldest first, owned.
    std::vector<GuiAttentionPuller *> attentionPullers;
    // Children of the sidebar.
    GuiTrail *happyTrail = nullptr;
    GuiTrail *energyTrail = nullptr;
    GuiTrail *moneyTrail = nullptr;
    // Frames left before each trail stops; -1 when idle.
    int32_t happyTrailFrames = -1;
    int32_t energyTrailFrames = -1;
    int32_t moneyTrailFrames = -1;
    // Clock time (ms) of the last rent check request; 0 when none is pending.
    uint32_t rentCheckTime = 0;

private:
    // The rows of the puller table.
    enum Puller : int32_t {
        kHappyPuller,
        kEnergyPuller,
        kMoneyPuller,
        kCharmPuller,
        kPracticalityPuller,
        kIntelligencePuller
    };
    // A puller on the game layer from the start to the row's target (the
    // sidebar's position plus the row's offset), filed as the newest.
    GuiAttentionPuller *MakePuller(Puller kind, int32_t startX, int32_t startY, int32_t duration, bool named);
    // Happiness, energy or money: a gain gives its flyaway and puller, a
    // drop its flyaway and 40 frames of the trail; 0 nothing.
    void StatChanged(float change, int32_t gainKind, int32_t lossKind, Puller kind, GuiTrail *trail,
                     int32_t &trailFrames);
    // A trait, whatever the sign: the flyaway, the named puller and a new
    // trait animation in place of the last.
    void TraitChanged(float change, int32_t kind, Puller puller, const char *trait);
    void AddListener(const char *eventName, void (GuiSidebar::*handler)(EEvent *));
    // The child filed under the name when it carries the class tag, else
    // null with one log line.
    KUIElement *Require(const char *childName, const char *classTag);
    template <class T> T *RequireAs(const char *childName, const char *classTag) {
        return static_cast<T *>(Require(childName, classTag));
    }
    // The element filed under the name, or null; no log line.
    KUIElement *Find(const std::string &childName) const;
    // The "label" text of a trait button; null with one log line.
    GuiText *LabelOf(GuiButton *button, const char *buttonName);
    void ShowTraitValue(GuiText *label, const char *trait);
    void SetTrailsUp();
    // Trail timers and attention puller expiry.
    void UpdateTrails();
    // The pending rent check.
    void UpdateRentCheck();
    // The event is about a character whose id is "PLAYER" (and there is a
    // player to show).
    bool IsAboutPlayer(EEvent *event) const;
    GuiSprite *HungerAlert() const;
    // What the player owes now: the overdue rent, plus this period's rent
    // on the day it falls due; without overdue rent, the rent.
    int32_t RentOwed() const;
    bool CanAfford(int32_t owed) const;
    // "APARTMENT", "CONDO" or "HOUSE", the popup ids' last word.
    const char *HomeKind() const;
    // The popup "ALERT_RENT_<situation>_[NOMONEY_]<home kind>" with the amount.
    void RaiseRentPopup(const char *situation, bool affordable, int32_t amount) const;
    static void RaisePopup(const std::string &popupID, int32_t amount);
    // Hands the last picture to deferred deletion and starts a new one.
    void ShowRentPicture(const char *templateName, int32_t toX, int32_t toY);
};

// The map's sidebar; null while there is none.
extern GuiSidebar *g_sidebar;
