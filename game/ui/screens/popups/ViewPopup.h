// ViewPopup: the game's modal message window, a framed panel with a heading
// banner, a message and buttons, built from the style's template of the
// merged data's "popups" element and shown over the dimmed screen below.
//  [SECTION] Build     the sub-container that carries the scale and fade,
//                      the nine-piece frame and the heading banner, the
//                      template's widgets, the celebration of some styles,
//                      the title and values, and the alert bar taken in by
//                      the alert styles so its icons stay clickable
//  [SECTION] Closing   the closing events close the popup once it has grown
//                      (a close during the first growth is dropped); the
//                      election and game-ending styles shut down to the map;
//                      Return or Escape clicks the button of a popup that
//                      has one
// Whoever raised the popup pushes it; a raiser that needs the answer listens
// to the same events that close it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"

class GuiAlertBar;
class GuiFanfare;
class GuiFireworks;
class GuiSprite;
class GuiText;
class KSound;
class XMLData;

class ViewPopup : public View {
public:
    // Builds and shows the popup, not yet on the stack; the sound (a data
    // file name, may be empty) plays at once.
    ViewPopup(std::string popupStyle, std::string title, std::string body, std::string soundName,
              std::vector<std::string> popupValues);
    // Gives an adopted alert bar back before the popup's children go.
    ~ViewPopup() override;

    // Lays the frame out for a w x h panel and centres the panel on the
    // logical screen.
    void setSize(float w, float h) override;
    // Hides "BTN_PAY_RENT" for the step "RENT_DUE_2", then shows the step as
    // every view does.
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t stepX, int32_t stepY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;
    // Every closing event ends here; dropped while the panel first grows.
    void Close(EEvent *event) override;
    // Settles the panel from its overshoot back to scale 1.
    void Update() override;
    // Once the panel has grown, Return or Escape answers a popup of one
    // button as a click on it does.
    void OnKey(int32_t keyCode, bool released) override;
    // Builds the panel from the style's template; the constructor runs it.
    virtual void BuildPopup();

    // The heading: the event's title, else templateTitle; none hides the
    // banner.
    void SetTitle(const std::string &templateTitle);
    // "EVENT_GAME_COMPLETED_POPUP_EXIT": later popups show at once, and the
    // game-completed event follows; the popup stays.
    void OnGameCompletedPopupExit(EEvent *event);

    const std::string &GetStyle() const { return style; }
    const std::string &GetTitleID() const { return titleID; }
    // The first growth is over and closing events are heard.
    bool IsOpeningOver() const { return openingPhase == 0; }
    // The alert bar this popup holds, or null.
    GuiAlertBar *GetAdoptedAlertBar() const { return adoptedAlertBar; }

    // [SECTION] Fields
    std::string style;
    std::string titleID;
    std::string bodyID;
    std::vector<std::string> values;
    KUIElement *subContainer = nullptr;
    KSound *sound = nullptr;
    KUIElement *window = nullptr;
    GuiSprite *background = nullptr;
    std::array<GuiSprite *, 4> corners{};
    std::array<GuiSprite *, 4> sides{};
    KUIElement *header = nullptr;
    std::array<GuiSprite *, 3> headings{};
    GuiText *titleText = nullptr;
    int32_t openingPhase = 0;
    GuiFanfare *fanfare = nullptr;
    GuiFireworks *fireworks = nullptr;

protected:
    // The style's template, else "STANDARD"'s with a log line; null when
    // neither exists.
    XMLData *FindTemplate() const;
    // The element of the name in the view's table, or null.
    KUIElement *Named(const std::string &wantedName) const;
    // The element of the name when it is a widget of that class tag;
    // otherwise null and one log line naming what is missing.
    KUIElement *Required(const std::string &wantedName, const char *classTag) const;

private:
    void Celebrate();
    void AdoptAlertBar();
    void ReturnAlertBar();

    GuiAlertBar *adoptedAlertBar = nullptr;
};
