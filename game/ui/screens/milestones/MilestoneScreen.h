// MilestoneScreen: the base of the milestone screens that build content from
// their layout. It loads the layout, arms its continue button with the
// screen's own close event, closes on that event or on Escape (Return
// clicks its button when it shows only one), and finds,
// fills and shows the layout's named widgets; a widget the layout lacks is
// skipped, so a thinner layout still leaves the player a way out.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"

class EEvent;
class GuiText;
class KUIElement;

class MilestoneScreen : public View {
public:
    // viewClass: the class tag; layout: the view's template; closeEvent: the
    // event its continue button raises, which each screen hands to
    // OnContinue with its own AddListener.
    MilestoneScreen(std::string viewClass, const std::string &layout, std::string closeEvent);

    void OnKey(int32_t keyCode, bool released) override;
    // The close event: closes the screen when it is active.
    virtual void OnContinue(EEvent *event);

    // The named widget of the layout, or null.
    KUIElement *Element(const std::string &key) const;
    template <typename Type> Type *ElementAs(const std::string &key, const char *classTag) const {
        KUIElement *element = Element(key);
        return element && element->hasClassTag(classTag) ? static_cast<Type *>(element) : nullptr;
    }
    GuiText *Text(const std::string &key) const;
    // The string shown by the named text, with its values; false when the
    // layout has no such text.
    bool SetText(const std::string &key, const std::string &stringID, const std::vector<std::string> &values);
    void SetShown(const std::string &key, bool shown) const;
    bool IsShown(const std::string &key) const;

    const std::string closeEvent;
};
