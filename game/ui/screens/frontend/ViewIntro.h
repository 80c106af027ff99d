// ViewIntro: the intro movie of the start-up chain. It plays the template's
// movie "VIDEO_INTRO" once; the first press shows the skip prompt
// "TEXT_SKIP_MOVIE", the second stops the movie (a first run cannot skip).
// While it plays, streams (the movie's sound) run at the sound-effects
// volume; stopping puts the music volume back and raises
// "EVENT_INTRO_MOVIE_VIDEO_CLOSE", on which the root view closes the intro.
// The movie fills the screen: it is scaled to the screen's width or height,
// whichever it reaches first, and centred on a black backdrop that covers
// the views below. A template without the movie, or a movie that did not
// open, stops on the view's first update, as if the movie had ended.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;
class GuiSprite;
class GuiVideo;

class ViewIntro : public View {
public:
    ViewIntro();
    ~ViewIntro() override;

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;
    void Update() override;

    // A press (released false) shows the prompt, or stops the movie when the
    // prompt is shown; releases and every press of a first run do nothing.
    void handleInput(int32_t code, bool released);
    // "EVENT_INTRO_MOVIE_DONE".
    void OnIntroMovieDone(EEvent *event);
    // Closes the movie, restores the master volumes and raises the close
    // event; only the first call acts.
    void StopMovie();
    void ShowSkipPrompt();
    // Scales and centres the opened movie to the screen over the backdrop.
    void CoverScreen();

    // The movie element of the view's tree; null once stopped.
    GuiVideo *video = nullptr;
    // The black backdrop behind the movie (the view's element).
    GuiSprite *backdrop = nullptr;
    bool skipPromptShown = false;
    bool stopped = false;
    float musicVolume = 0.6f;
    float soundVolume = 1.0f;
};
