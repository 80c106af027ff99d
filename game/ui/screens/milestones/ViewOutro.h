// ViewOutro: the end of a finished game, over the hidden map. Its "OUTRO"
// template holds one "outro" node per ending event, played in document
// order: each becomes a `GuiOutro` inside the screen's own outro container,
// which takes the node's offsets and the outro's size, and the caption
// ("TXT_CAPTION") shows that ending's caption. When an outro reports
// "EVENT_OUTRO_DONE" the next ending follows; after the last the view stack
// shuts down to the main menu (or the outro closes when there is none). The
// continue button, Escape or Return goes there at once. Under the endings,
// "TXT_DEEDS" tells what the player did (the marriage, the children, the
// mayor's office) and "TXT_SCORE" shows the final score.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"

class EEvent;
class GuiOutro;
class Player;
class XMLData;

class ViewOutro : public View {
public:
    ViewOutro();

    void OnKey(int32_t keyCode, bool released) override;
    // Leaves for the main menu once every ending has played.
    void Update() override;
    // "EVENT_OUTRO_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);
    // "EVENT_OUTRO_DONE" (`EEventElement`, the outro): the next ending.
    void OnOutroDone(EEvent *event);
    // One sentence for each deed of the player, or "OUTRO_DEEDS_NONE".
    static std::string DeedsText(const Player *player);

    // The ending events: the template's "outro" nodes, in order.
    std::vector<XMLData *> endings;
    // The ending playing, and its outro (null when the template has none or
    // after the last).
    size_t ending = 0;
    GuiOutro *outro = nullptr;
    // The outro's own container, under the screen's texts and button.
    KUIElement *outroContainer = nullptr;
    bool allPlayed = false;

private:
    // Plays the ending at the index, or the first after it that shows
    // anything; false, with allPlayed set, when none is left.
    bool PlayFrom(size_t index);
    // Fills "TXT_DEEDS" and "TXT_SCORE" for the running player.
    void ShowDeedsAndScore();

    bool building = false;
    bool doneWhileBuilding = false;
    bool leaving = false;
};
