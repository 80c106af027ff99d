#include "game/app/View.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/city/Tutorial.h"

namespace {
// Bottom first.
std::vector<std::unique_ptr<View>> &Stack() {
    static std::vector<std::unique_ptr<View>> stack;
    return stack;
}
} // namespace

View::View(std::string viewClass) : className(std::move(viewClass)) {}

View::~View() = default;

void View::TriggerTutorial(const std::string &id) {
    if (!g_tutorial || g_tutorial->isShown(id)) return;
    if (!g_tutorial->getTip(id).repeatable) g_tutorial->setShown(id, true, false);
}

void View::PushView(View *view, bool) {
    if (!view) return;
    auto &stack = Stack();
    const bool onStack = std::any_of(stack.begin(), stack.end(), [view](const std::unique_ptr<View> &entry) {
        return entry.get() == view;
    });
    if (onStack) return;
    if (View *previous = GetTopView()) previous->active = false;
    stack.emplace_back(view);
    Activate(view);
}

View *View::GetTopView() {
    auto &stack = Stack();
    return stack.empty() ? nullptr : stack.back().get();
}

void View::ClearViewStack() {
    // Moved out first: a view's destructor sees an empty stack.
    std::vector<std::unique_ptr<View>> views = std::move(Stack());
    Stack().clear();
    while (!views.empty())
        views.pop_back();
}

void View::Activate(View *view) {
    view->active = true;
    view->OnActivated();
}

bool View::HandleWindowEvent(KWindowEvent *) {
    return true;
}
