#include "game/ui/screens/frontend/ViewRoot.h"

#include "game/ui/screens/frontend/ViewIntro.h"
#include "game/ui/screens/frontend/ViewLoading.h"
#include "game/ui/screens/frontend/ViewMain.h"
#include "game/ui/screens/frontend/ViewSplash.h"
#include "game/framework/EventHandler.h"

void ViewRoot::init() {
    LoadTemplate("VIEWROOT");
    intro = nullptr;
    PushView(new ViewLoading(), false);
    EventHandler::appendMemberCallback("EVENT_INTRO_MOVIE_VIDEO_CLOSE", this,
                                       &ViewRoot::OnIntroMovieVideoClose);
}

void ViewRoot::OnViewClosed(View *closed) {
    // The closed intro goes to deferred deletion, whatever closed it.
    if (closed && closed == intro) intro = nullptr;
    // A close-everything cascade passing down takes the root with it.
    if (closeCount == -1 || !closed) return;
    if (closed->hasClassTag("ViewLoading")) {
        PushPellorinSplash();
    } else if (closed->hasClassTag("ViewPellorinSplash")) {
        PushStudioSplash();
    } else if (closed->hasClassTag("ViewStudioSplash")) {
        PushIntro();
    } else if (closed->hasClassTag("ViewIntro")) {
        PushMainMenu();
    } else if (closed->hasClassTag("ViewMain")) {
        closeCount = 1;
        active = false;
    }
}

void ViewRoot::OnIntroMovieVideoClose(EEvent *) {
    if (!intro) return;
    intro->closeCount = 1;
    intro->active = false;
}

void ViewRoot::PushPellorinSplash() {
    PushView(new ViewPellorinSplash(), false);
}

void ViewRoot::PushStudioSplash() {
    PushView(new ViewStudioSplash(), false);
}

void ViewRoot::PushIntro() {
    intro = new ViewIntro();
    PushView(intro, false);
}

void ViewRoot::PushMainMenu() {
    auto *menu = new ViewMain();
    menu->init();
    PushView(menu, false);
}
