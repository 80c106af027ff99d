// ViewAvatar: the avatar creator, where the player makes their character's
// look: sex, head, body and the four colours (skin, hair, eyes, lips).
//  - A large preview in casual clothes shows the current choice; a strip of
//    small head buttons and one of body buttons per sex offer the parts
//    (the strips of both sexes are built at once, the other sex's hidden).
//  - The colour chooser slides in over the dimmed screen; the preview is
//    lifted out of the view's container so it stays bright above the dimmer.
//  - A new avatar starts from the default look; a player who has one edits
//    it, starting from their own look.
//  - The creator's tips are for a first avatar: editing shows none.
//  - Finishing asks once for confirmation (on a first avatar) unless the
//    player both changed the shape and opened the colours; it writes the look into the player,
//    gives a new player the default wardrobe and floor, and saves while
//    saves are enabled.
// Sex 0 is female, 1 male. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/framework/RGB.h"

class Datum;
class GuiAvatar;
class GuiAvatarBox;
class GuiButton;
class InterfaceColor;
class Player;

class ViewAvatar : public View {
public:
    static constexpr int32_t kEntrySpacing = 175;
    static constexpr int32_t kPoseInterval = 100;
    // The colour panel keeps the place its data gives it at the screen's
    // right, over the dimmed choice strips. Its root spans the screen, so
    // raising it would put the root's top off the screen.
    static constexpr float kPanelX = 0.0f;
    static constexpr float kPanelY = 0.0f;

    ViewAvatar();
    ~ViewAvatar() override;

    void Close(EEvent *event) override;
    void Update() override;

    void SetSex(bool male);
    void StepPose();
    void RebuildChoiceStrips();
    void BuildChoiceStrips(int32_t forSex);
    void RefreshAvatar();
    void LeaveColorMode();
    void ApplyToPlayer(Player *target);

    // [SECTION] Listeners
    void OnOpenColors(EEvent *event);
    void OnAcceptColors(EEvent *event);
    void OnColorChange(EEvent *event);
    void OnCancelColors(EEvent *event);
    void OnClose(EEvent *event);
    void OnPopupAccept(EEvent *event);
    void OnPopupCancel(EEvent *event);
    void OnPartChosen(EEvent *event);
    void OnSexChosen(EEvent *event);
    void OnRandomize(EEvent *event);
    void OnHeadsLeft(EEvent *event);
    void OnHeadsRight(EEvent *event);
    void OnBodiesLeft(EEvent *event);
    void OnBodiesRight(EEvent *event);

    // [SECTION] Fields
    RGB4 colours;
    int32_t sex = 0;
    std::vector<GuiButton *> headButtons;
    std::vector<GuiButton *> bodyButtons;
    std::string headIds[2] = {"FHEAD0", "MHEAD1"};
    std::string bodyIds[2] = {"FBODY0", "MBODY1"};
    int32_t pose[2] = {0, 0};
    std::vector<Datum *> headDatums[2];
    std::vector<Datum *> bodyDatums[2];
    int32_t poseCountdown = 0;
    bool shapeChanged = false;
    bool colorsOpened = false;
    // Opened on a player who has an avatar: editing it, without the tips.
    bool editing = false;
    // The player's tutorial setting while the creator shows its own tips.
    bool tutorialWasEnabled = true;
    KUIElement *background = nullptr;
    KUIElement *spotlight = nullptr;
    KUIElement *circle = nullptr;
    GuiAvatar *avatar = nullptr;
    GuiAvatarBox *headStrips[2] = {nullptr, nullptr};
    GuiAvatarBox *bodyStrips[2] = {nullptr, nullptr};
    InterfaceColor *colorPanel = nullptr;

private:
    void init();
    // Finishes: writes the look, saves, and asks the stack to pop the view.
    void Finish();
    void RestoreTutorialSetting();
    void ScrollStrip(GuiAvatarBox *strip, int32_t delta);
    // The frame count of the avatar's "SHIRT" part sprite (0 without one).
    static int32_t ShirtFrames(GuiAvatar *of);
    static void DressCasual(GuiAvatar *target, bool male);
    static bool Offerable(const std::string &headId);
};
