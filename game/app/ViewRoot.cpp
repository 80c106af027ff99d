#include "game/app/ViewRoot.h"

#include "game/app/ViewLoading.h"

void ViewRoot::init() {
    LoadTemplate("VIEWROOT");
    PushView(new ViewLoading(), false);
}

void ViewRoot::OnViewClosed(View *closed) {
    // A close-everything cascade passing down takes the root with it.
    if (closeCount == -1 || !closed) return;
    if (closed->hasClassTag("ViewLoading")) {
        closeCount = 1;
        active = false;
    }
}
