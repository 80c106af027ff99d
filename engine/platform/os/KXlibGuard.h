// KXlibGuard: the game's own answers to the two Xlib errors that would end
// the process from inside SDL, when SDL draws on an X server.
//  - A broken connection (the server went away): Xlib's I/O error handler
//    would print a line and exit at once, with the game's state unsaved and
//    its log unended. Ours marks the display lost and makes it a stop
//    request (KProcessStop); an exit handler that returns lets the failing
//    call come back, every later call on that connection fails at once, and
//    the game ends through its own path at its next message pump. Where
//    the game cannot get back to its loop (a message box's own connection,
//    an Xlib without exit handlers), it ends the process through
//    KProcessStop::endNow instead.
//  - A game window destroyed by another client (a "close window" tool): the
//    next frame's drawing into it is a protocol error whose default handler
//    ends the process. The server's DestroyNotify, and errors about a
//    watched window that the server no longer has, mark it gone; the
//    backend then closes it as a close request would. Every other error
//    goes to the handler that was there before.
// libX11 is the copy SDL loaded; nothing here links it. Main thread only
// (Xlib calls its handlers on the thread of the failing call).
#pragma once

struct SDL_Window;
union SDL_Event;

class KXlibGuard {
public:
    // Installs both handlers when SDL's video driver is X11; once. False
    // when libX11 is not loaded.
    static bool install();
    // Starts watching an SDL window: its X id, and the connection that is
    // the game's (errors on any other connection come from message boxes).
    static void watchWindow(SDL_Window *window);
    // Looks at a raw X event (SDL_SYSWMEVENT) for the destruction of a
    // watched window.
    static void noteEvent(const SDL_Event &event);
    // The X connection broke.
    static bool lost();
    // The descriptor of the game's X connection (readable when the server
    // has sent something), or -1 before a window is watched or once the
    // connection is lost.
    static int connectionFd();
    // Waits for the server's answer to every request sent so far on the
    // game's connection, so that an error about one of them reaches these
    // handlers: SDL puts Xlib's default handler back before it closes the
    // connection, and an error read then would end the process.
    static void settle();
    // The server destroyed that watched window; answered once, the first
    // time it is asked after the window went.
    static bool takeGone(SDL_Window *window);
};
