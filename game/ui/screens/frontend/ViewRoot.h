// ViewRoot: the view at the bottom of the stack for the whole run. It opens
// the start-up chain: the loading screen, the publisher splash, the studio
// splash, the intro movie and the main menu, each pushed when the one
// before has closed. When the main menu closes, the root closes too, so the
// stack empties and the program ends.
#pragma once

#include "game/ui/screens/View.h"

class EEvent;
class ViewIntro;

class ViewRoot : public View {
public:
    ViewRoot() : View("ViewRoot") {}

    // Loads "VIEWROOT", pushes the loading screen over the root, which stays
    // visible underneath, and listens for the end of the intro movie.
    void init();
    void OnViewClosed(View *closed) override;
    // "EVENT_INTRO_MOVIE_VIDEO_CLOSE": closes the intro wherever it is.
    void OnIntroMovieVideoClose(EEvent *event);

    void PushPellorinSplash();
    void PushStudioSplash();
    void PushIntro();
    void PushMainMenu();

    // The intro view the root pushed; not owned, null until then.
    ViewIntro *intro = nullptr;
};
