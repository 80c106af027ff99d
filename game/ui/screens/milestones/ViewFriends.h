// ViewFriends: the friends and phone screen, opened from the map's menu bar. For now its
// "FRIENDS" template, and its continue button or Escape closes it, back to the
// map; the milestone screens build its content.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;

class ViewFriends : public View {
public:
    ViewFriends();

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_FRIENDS_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);
};
