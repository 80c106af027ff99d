#include "game/ui/widgets/GuiVideo.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/video/KVideo.h"
#include "engine/ui/KUIVideo.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"

namespace {

KUIElement *MakeVideo(KUIElement *parent, XMLData *node) {
    return new GuiVideo(parent, node);
}

int32_t IntOr(XMLData *node, const char *key, int32_t fallback) {
    return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : fallback;
}

} // namespace

GuiVideo::GuiVideo(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, nullptr) {
    audio.setVolume(100);
    initFromXML(node);
}

GuiVideo::~GuiVideo() {
    if (video) {
        // Joins the decoding thread before the sound it feeds goes.
        video->closeVideo();
        delete video;
        video = nullptr;
    }
    audio.unload();
}

void GuiVideo::RegisterFactoryRow() {
    GuiFactory::Register("video", MakeVideo);
}

void GuiVideo::initFromXML(XMLData *node) {
    if (!node) return;
    const std::string ownName = node->HasProperty("name") ? node->GetProperty("name") : std::string();
    const std::string event = node->HasProperty("event") ? node->GetProperty("event") : std::string();
    const bool looping = node->HasProperty("loops") && node->GetProperty("loops") == "true";
    const int32_t left = IntOr(node, "offsetX", 0), top = IntOr(node, "offsetY", 0);
    const int32_t w = IntOr(node, "width", 1), h = IntOr(node, "height", 1);
    bool preload = false;
    node->GetPropertyBool("preloads", preload);
    std::string file;
    for (int i = 0; i < node->GetChildCount(); i++) {
        XMLData *child = node->ChildAt(i);
        if (child && child->HasName("file")) file = child->GetValue();
    }

    setPosition(static_cast<float>(left), static_cast<float>(top));
    if (!file.empty()) OpenMovie(file.c_str(), w, h, preload);
    setName(ownName.c_str());
    SetEvent(event, ownName);
    loops = looping;
}

void GuiVideo::OpenMovie(const char *fileName, int32_t w, int32_t h, bool preload) {
    if (!video) video = new KVideo();
    opened = video->openVideo(KMiscTools::resolveDataPath(fileName), preload, nullptr, &audio, false, false);
    if (!opened) {
        KDisplay::messageBox("Example error", "Couldn't open movie");
        return;
    }
    if (w != 0 && h != 0) {
        w = static_cast<int32_t>(video->getFrameWidth());
        h = static_cast<int32_t>(video->getFrameHeight());
    }
    setSize(static_cast<float>(w), static_cast<float>(h));
    video->pause();
    openedAt = static_cast<uint32_t>(KMiscTools::readClockMs());
}

void GuiVideo::SetEvent(const std::string &eventName, const std::string &carriedName) {
    endEvent = eventName;
    elementName = carriedName;
}

void GuiVideo::Update() {
    if (showPending) {
        if (!opened) {
            // A movie that did not open never ends: its end comes now, once.
            showPending = false;
            if (!loops && !endEvent.empty() && !failureReported) {
                failureReported = true;
                EventHandler::TriggerEvents(new EEventString(endEvent, elementName));
            }
            return;
        }
        const uint32_t now = static_cast<uint32_t>(KMiscTools::readClockMs());
        if (now - openedAt < kShowDelayMs) return;
        showPending = false;
        picture = new KUIVideo(this);
        picture->setSize(getWidth(), getHeight());
        picture->setVideo(video, 0, 0, getWidth(), getHeight());
        video->resume();
        return;
    }
    if (!video || !video->isEnded()) return;
    if (loops)
        video->rewind();
    else if (!endEvent.empty())
        EventHandler::TriggerEvents(new EEventString(endEvent, elementName));
}
