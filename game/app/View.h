// View: a screen on the view stack. For now it holds the tutorial trigger
// that the game's rules call and the least of the stack: pushing a view,
// which the stack then owns, activating it, and reading the top. The view
// framework builds the views' elements, closing and popping, and the
// tutorial pop-up.
#pragma once

#include <string>

struct KWindowEvent;

class View {
public:
    // viewClass: the concrete class name ("ViewGraduation", ...).
    explicit View(std::string viewClass);
    virtual ~View();
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    // Shows the tutorial tip of the id over the top view unless it was
    // shown before, and marks it shown unless it is repeatable. For now
    // nothing is shown: the tip is only marked.
    static void TriggerTutorial(const std::string &id);

    // Deactivates the top view and puts the view above it, active; the
    // stack owns it from then on. A view that is on the stack already stays
    // where it is. hidePrevious is kept for the framework's hiding of the
    // covered view. Null is ignored.
    static void PushView(View *view, bool hidePrevious);
    // The view on top, or null when the stack is empty.
    static View *GetTopView();
    // The game window's event handler. For now every event is let through
    // to the window's own handling.
    static bool HandleWindowEvent(KWindowEvent *event);

    // Deletes every view on the stack, so a new game or a test starts clean.
    static void ClearViewStack();

    std::string GetClassName() const { return className; }
    bool IsActive() const { return active; }

protected:
    // Called each time the view becomes the active top view.
    virtual void OnActivated() {}

private:
    static void Activate(View *view);

    std::string className;
    bool active = false;
};
