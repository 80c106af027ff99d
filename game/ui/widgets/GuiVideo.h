// GuiVideo: a movie inside a screen, made by the widget factory for the tag
// "video". The movie opens paused when the element is built; once a screen
// asks for the picture (showPending), and no sooner than 500 ms after the
// opening, a KUIVideo child of the element's size shows it and the movie
// runs. At its end the movie starts again ("loops") or the element raises
// its end event, carrying its name, on every frame until the screen acts.
// A movie that did not open raises the end event once when the picture is
// asked for, so a screen waiting for the end does not wait forever.
// Main thread only; the movie decodes on its own thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/GuiSprite.h"

class KUIVideo;
class KVideo;
class XMLData;

class GuiVideo : public GuiSprite {
public:
    static constexpr uint32_t kShowDelayMs = 500;

    // A sprite without frames, then the definition node (may be null).
    GuiVideo(KUIElement *parentElement, XMLData *node);
    ~GuiVideo() override;

    // Files the constructor under the factory tag "video".
    static void RegisterFactoryRow();

    void initFromXML(XMLData *node);
    // Opens the data file paused with `audio` for its sound; non-zero sizes
    // become the movie's picture size. A failure is told in a message box.
    void OpenMovie(const char *fileName, int32_t w, int32_t h, bool preload);
    void SetEvent(const std::string &eventName, const std::string &carriedName);
    // The per-frame work, in place of the sprite's frame stepping.
    void Update();
    void update() override { Update(); }

    // [SECTION] Record
    KUIVideo *picture = nullptr; // a child; goes with the element
    KVideo *video = nullptr;     // owned
    std::string elementName;
    std::string endEvent;
    bool loops = false;
    KSound audio;
    uint32_t openedAt = 0;
    // Set by a screen to ask for the picture.
    bool showPending = false;
    // Whether the movie opened, and whether the end event of a movie that
    // did not has been raised.
    bool opened = false;
    bool failureReported = false;
};
