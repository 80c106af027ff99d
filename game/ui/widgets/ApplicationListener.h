// ApplicationListener: what the screens ask of the application object above
// them, which they may not reach directly: the window's display mode and
// cursor, the quit request, the start-up flags, the data load that the
// loading screen drives, the settings of a newly chosen player and the
// colour gradient table. The application implements it and installs it when
// its code is linked in; each static form forwards at once, and with none
// installed (screens without the application) does nothing and answers
// false or the default.
#pragma once

class XMLData;
struct RGB;

// A place in the colour gradient picture, in pixels.
struct GradientPosition {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const GradientPosition &other) const = default;
};

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    // [SECTION] What the application implements (Orvanta2's operations and
    // flags of the same names)
    virtual void OnSetFullscreen(bool wanted) = 0;
    virtual bool OnCanRunWindowed() = 0;
    virtual void OnSetCustomCursor(bool on) = 0;
    // Asks the game window, when there is one, to quit.
    virtual void OnRequestQuit() = 0;
    virtual bool OnIsFirstRun() = 0;
    virtual bool OnHasMainLoopEnded() = 0;
    virtual void OnLoadingStep() = 0;
    virtual void OnLoadProfileSettings(XMLData *gameData) = 0;
    virtual GradientPosition OnFindNearestGradientColor(const RGB &colour) = 0;

    // [SECTION] What the screens call
    static void SetFullscreen(bool wanted);
    static bool CanRunWindowed();
    static void SetCustomCursor(bool on);
    static void RequestQuit();
    static bool IsFirstRun();
    static bool HasMainLoopEnded();
    static void LoadingStep();
    static void LoadProfileSettings(XMLData *gameData);
    static GradientPosition FindNearestGradientColor(const RGB &colour);

    // The listener the calls go to, or null; the caller keeps ownership.
    static void Install(ApplicationListener *listener);
    static ApplicationListener *Installed();
};
