// ViewBeta: the thank-you page at the end of a trial period ("BETA"). It
// greets the player with a crowd cheer; "EVENT_SURVEY", raised by a button of
// its template, closes every view, which ends the program. It runs no
// per-frame work, so no pending tutorial tip shows over it.
#pragma once

#include "game/ui/screens/View.h"

class EEvent;
class KSound;

class ViewBeta : public View {
public:
    ViewBeta();
    // Gives the cheer back to the sound layer.
    ~ViewBeta() override;

    // Builds the page and plays the cheer once.
    void init();
    void Update() override {}
    // Closes this view and, one a frame, every view below it.
    void OnSurvey(EEvent *event);

    // From the sound layer's cache; null when none was taken.
    KSound *cheer = nullptr;
};
