#include "game/ui/screens/frontend/ViewIntro.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "engine/platform/video/KVideo.h"
#include "engine/ui/KUIVideo.h"
#include "game/ui/widgets/ApplicationListener.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiVideo.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

int32_t Percent(float volume) {
    return static_cast<int32_t>(volume * 100.0f);
}

KUIElement *Named(View &view, const char *name) {
    auto found = view.namedElements.find(name);
    return found == view.namedElements.end() ? nullptr : found->second;
}

// Closes the movie shown by the element's picture and deletes the picture.
void ClosePicture(GuiVideo *element) {
    if (!element->picture) return;
    if (element->video) element->video->closeVideo();
    delete element->picture;
    element->picture = nullptr;
}

} // namespace

ViewIntro::ViewIntro() : View("ViewIntro") {
    LoadTemplate("INTRO");
    if (Settings::current) {
        musicVolume = Settings::current->musicVolume;
        soundVolume = Settings::current->soundVolume;
    }
    SoundSystem::SetVolumes(Percent(soundVolume), Percent(soundVolume));
    EventHandler::appendMemberCallback("EVENT_INTRO_MOVIE_DONE", this, &ViewIntro::OnIntroMovieDone);
    if (KUIElement *prompt = Named(*this, "TEXT_SKIP_MOVIE")) prompt->setVisible(false, false);
    skipPromptShown = false;
    video = dynamic_cast<GuiVideo *>(Named(*this, "VIDEO_INTRO"));
    if (video && video->opened) {
        // The picture is made again once the delay after the opening has
        // passed, so the movie starts with its first frame on screen.
        delete video->picture;
        video->picture = nullptr;
        video->showPending = true;
        CoverScreen();
    }
}

void ViewIntro::CoverScreen() {
    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float screenHeight = static_cast<float>(ScreenGeometry::kLogicalHeight);
    if (container && !backdrop) {
        backdrop = new GuiSprite(container, 0, false);
        backdrop->AddFrame("images/black.jpg", 1, false, 0);
        // A margin round the screen, so that no filtered edge shows.
        constexpr float kMargin = 64.0f;
        if (backdrop->getWidth() > 0 && backdrop->getHeight() > 0) {
            backdrop->setCenter(0.0f, 0.0f);
            backdrop->setScaleXY((screenWidth + 2 * kMargin) / backdrop->getWidth(),
                                 (screenHeight + 2 * kMargin) / backdrop->getHeight());
        }
        backdrop->setPosition(-kMargin, -kMargin);
        backdrop->sendToBack();
    }
    // The element has the movie's own size; it is scaled about its corner.
    const float movieWidth = video->getWidth(), movieHeight = video->getHeight();
    if (movieWidth <= 0 || movieHeight <= 0) return;
    const float scale = std::min(screenWidth / movieWidth, screenHeight / movieHeight);
    video->setCenter(0.0f, 0.0f);
    video->setScale(scale);
    video->setPosition((screenWidth - movieWidth * scale) * 0.5f, (screenHeight - movieHeight * scale) * 0.5f);
}

ViewIntro::~ViewIntro() {
    // Left without being stopped (a close-everything cascade): the movie
    // goes with its element; the volumes stay as they are.
    if (video) {
        ClosePicture(video);
        delete video;
        video = nullptr;
    }
}

void ViewIntro::OnKey(int32_t keyCode, bool released) {
    handleInput(keyCode, released);
}

void ViewIntro::OnMouseButton(int32_t button, bool released) {
    handleInput(button, released);
}

void ViewIntro::Update() {
    // Nothing would ever end a movie that is missing or did not open.
    if (!stopped && (!video || !video->opened)) StopMovie();
}

void ViewIntro::handleInput(int32_t, bool released) {
    if (released) return;
    if (ApplicationListener::IsFirstRun()) return;
    if (!skipPromptShown) {
        ShowSkipPrompt();
        return;
    }
    StopMovie();
}

void ViewIntro::ShowSkipPrompt() {
    skipPromptShown = true;
    if (KUIElement *prompt = Named(*this, "TEXT_SKIP_MOVIE")) prompt->setVisible(true, false);
}

void ViewIntro::OnIntroMovieDone(EEvent *) {
    StopMovie();
}

void ViewIntro::StopMovie() {
    if (stopped) return;
    stopped = true;
    if (video) ClosePicture(video);
    video = nullptr;
    SoundSystem::SetVolumes(Percent(musicVolume), Percent(soundVolume));
    EventHandler::TriggerEvents(new EEvent("EVENT_INTRO_MOVIE_VIDEO_CLOSE"));
}
