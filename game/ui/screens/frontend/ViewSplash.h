// SplashView: a logo screen of the start-up chain. It fades in over half a
// second, holds for three seconds, fades out over half a second and closes;
// any key or mouse-button press closes it at once. The publisher and the
// studio splash differ only in their class tag and template.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/View.h"

class SplashView : public View {
public:
    static constexpr double kFadeMs = 500.0;
    static constexpr double kHoldMs = 3000.0;

    SplashView(std::string viewClass, const std::string &templateName);

    // The end of the fade-in starts the held fade-out; the end of the
    // fade-out closes the view.
    void onDoneAnimating() override;
    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;

    // 0 while fading in, 1 while holding and fading out.
    int32_t state = 0;

private:
    void OnPress(bool released);
};

class ViewPellorinSplash : public SplashView {
public:
    ViewPellorinSplash() : SplashView("ViewPellorinSplash", "PELLORINSPLASH") {}
};

class ViewStudioSplash : public SplashView {
public:
    ViewStudioSplash() : SplashView("ViewStudioSplash", "STUDIOSPLASH") {}
};
