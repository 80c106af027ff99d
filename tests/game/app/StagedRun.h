// Helpers of the tests that run the start-up over the staged content: the
// work of the movie and sound threads done on the test's thread, the view on
// top, and a click on a view's button as the pointer would make it.
#pragma once

#include <string>

#include "engine/platform/sound/KSound.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/ui/KUIButton.h"
#include "game/ui/screens/View.h"
#include "game/ui/widgets/GuiButton.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"

namespace stagedrun {

// 33 ms of sound at 44.1 kHz.
constexpr int kSoundFramesPerFrame = 1470;

// What the decode and sound threads would do in one frame: each open movie
// decodes, the hand-pulled sound device plays a frame's worth of sound (the
// movie's sound drives its clock) and the streams are refilled.
inline void PlayMoviesAndSound() {
    for (KVideo *video = KVideo::videoList().head; video; video = KList<KVideo>::nextOf(video))
        video->decodePass();
    if (dsnd::ManualBackend *device = soundtest::backend()) {
        device->pull(kSoundFramesPerFrame);
        KSound::runStreamPass();
    }
}

inline std::string TopName() {
    View *top = View::GetTopView();
    return top ? top->GetClassName() : std::string();
}

// Clicks a button of the view as the pointer would: its data's event is
// raised.
inline bool Click(View *view, const std::string &name) {
    if (!view) return false;
    auto found = view->namedElements.find(name);
    if (found == view->namedElements.end() || !found->second || !found->second->hasClassTag("GuiButton"))
        return false;
    KUIMessage message;
    message.code = KUIButton::kMessageClick;
    message.element = found->second;
    GuiButton::HandleMessage(&message);
    return true;
}

} // namespace stagedrun
