#include "engine/platform/os/KWindowSystemSDL.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/KMiscTools.h"

KWindowSystemSDL::~KWindowSystemSDL() {
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool KWindowSystemSDL::canShowBoxes() {
    if (!videoTried) {
        videoTried = true;
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (videoStarted) {
            const char *driver = SDL_GetCurrentVideoDriver();
            interactive = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
        } else {
            KMiscTools::logLine("System: no video driver for message boxes (%s), WARNING", SDL_GetError());
        }
    }
    return interactive;
}

int KWindowSystemSDL::messageBox(const char *caption, const char *text) {
    if (!canShowBoxes()) {
        KMiscTools::logLine("System: message box '%s': %s", caption ? caption : "", text ? text : "");
        return 1;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "", text ? text : "", nullptr);
    return 1;
}

int KWindowSystemSDL::reportDialog(const char *message, const char *firstButton, const char *caption,
                                   const char *secondButton) {
    if (!canShowBoxes()) {
        KMiscTools::logLine("System: report '%s': %s", caption ? caption : "", message ? message : "");
        return secondButton ? 1 : 0;
    }
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    // With one button, Escape answers it too.
    Uint32 firstFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!secondButton) firstFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[count++] = {firstFlags, 0, firstButton ? firstButton : "OK"};
    if (secondButton) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, secondButton};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_WARNING;
    data.title = caption ? caption : "";
    data.message = message ? message : "";
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return secondButton ? 1 : 0;
    return pressed == 1 ? 1 : 0;
}

int KWindowSystemSDL::showCursor() {
    ++cursorCount;
    if (cursorCount >= 0 && videoStarted) SDL_ShowCursor(SDL_ENABLE);
    return cursorCount;
}

int KWindowSystemSDL::hideCursor() {
    --cursorCount;
    if (cursorCount < 0 && videoStarted) SDL_ShowCursor(SDL_DISABLE);
    return cursorCount;
}

void KWindowSystemSDL::bringToFront() {
    // Without a game window there is nothing to raise yet.
}
