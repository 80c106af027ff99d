// ViewLoading: the loading screen. It fades in, runs the whole data load in
// one frame once it is fully shown, fades out and closes.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class ViewLoading : public View {
public:
    static constexpr double kFadeMs = 500.0;

    ViewLoading();

    // The end of a fade: after the fade-in, the load and the fade-out; after
    // the fade-out, the close.
    void onDoneAnimating() override;

    // 0 while fading in, 1 after the load, while fading out.
    int32_t state = 0;
};
