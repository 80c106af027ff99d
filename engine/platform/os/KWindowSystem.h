// KWindowSystem: the narrow window-system interface the engine calls for
// everything of the desktop's user interface. Two backends implement it:
// KWindowSystemSDL for players and KWindowSystemHeadless, a scripted one that
// records every call, for tests. Only engine/platform/ knows SDL.
//
// This holds what the engine needs so far (message boxes, the report dialog,
// the cursor and bringing the game to the front); the window work adds the
// window, its messages and display modes.
#pragma once

#include <string>

class KWindowSystem {
public:
    virtual ~KWindowSystem() = default;

    // A modal message box with an OK button and a warning icon; the answer is
    // 1 (OK) once the player dismissed it.
    virtual int messageBox(const char *caption, const char *text) = 0;

    // A modal report: a message and one or two buttons. 0 for the first
    // button or a closed dialog, 1 for the second button; -1 when it cannot be
    // built at all.
    virtual int reportDialog(const char *message, const char *firstButton, const char *caption,
                             const char *secondButton) = 0;

    // The system cursor's display count, so that nested hide and show calls
    // pair up: visible while the count is at least 0. show/hide return the
    // new count.
    virtual int showCursor() = 0;
    virtual int hideCursor() = 0;

    // Another start of the game asked this one to come to the front.
    virtual void bringToFront() = 0;

    // The backend in use; the SDL one unless another was installed.
    static KWindowSystem *get();
    // Installs a backend (not owned; null restores the default).
    static void set(KWindowSystem *backend);
};
