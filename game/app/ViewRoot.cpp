#include "game/app/ViewRoot.h"

void ViewRoot::init() {
    LoadTemplate("VIEWROOT");
}

void ViewRoot::OnViewClosed(View *closed) {
    View::OnViewClosed(closed);
    OnChildClosed(closed);
    Close(nullptr);
}
