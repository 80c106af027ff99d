#include "engine/ui/KUIVideo.h"

#include "engine/platform/KGame.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/video/KVideo.h"

KUIVideo::KUIVideo(KUIElement *owner) : KUIElement(owner) {
    addClassTag("KUIVideo");
}

KUIVideo::~KUIVideo() {
    if (!cachedVideoName.empty()) {
        if (KGame *game = KGame::getGame()) game->videos.releaseVideo(cachedVideoName.c_str());
        cachedVideoName.clear();
    }
}

void KUIVideo::setVideo(KVideoBase *newVideo, float x1, float y1, float x2, float y2) {
    video = newVideo;
    sourceX1 = x1;
    sourceY1 = y1;
    sourceX2 = x2;
    sourceY2 = y2;
    if (video) {
        lastFrame = static_cast<uint32_t>(video->getFrameNumber());
        lastTime = video->getTime();
        frameReached = false;
        timeReached = false;
    } else {
        lastFrame = 0;
        lastTime = 0.0;
    }
}

// [SECTION] Hooks and messages

void KUIVideo::onVideoEnded() {
    sendScriptMessage("onVideoEnded");
}

void KUIVideo::onFrameReached() {
    sendScriptMessage("onFrameReached");
}

void KUIVideo::onTimeReached() {
    sendScriptMessage("onTimeReached");
}

bool KUIVideo::tell(uint32_t code) {
    // A hook may have deleted the element.
    if (isDead(this) || destroying) return false;
    sendMessageCode(this, code, 0, 0, 0, 0, 0, 0);
    return !isDead(this) && !destroying;
}

// [SECTION] Update and drawing

void KUIVideo::update() {
    if (!video) return;
    KVideoBase *shown = video;
    const bool wasEnded = shown->isEnded();
    shown->readFrame();
    const uint32_t frame = static_cast<uint32_t>(shown->getFrameNumber());
    const double time = shown->getTime();

    if (notifyFrame != kNoFrame && lastFrame < notifyFrame && notifyFrame <= frame) {
        frameReached = true;
        onFrameReached();
        if (!tell(kMessageFrameReached)) return;
    }
    if (notifyTime >= 0.0 && lastTime < notifyTime && notifyTime <= time) {
        timeReached = true;
        onTimeReached();
        if (!tell(kMessageTimeReached)) return;
    }
    // A marker's hook may have taken the video away.
    if (!wasEnded && video && video->isEnded()) {
        onVideoEnded();
        if (!tell(kMessageEnded)) return;
    }
    lastFrame = frame;
    lastTime = time;
}

void KUIVideo::draw(float drawAlpha, const KMatrix4x4 *) {
    if (!video) return;
    KGraphic *graphic = video->getGraphic();
    if (!graphic) return;
    KUIColorBlend::Saved saved = tint.apply(graphic);
    graphic->blitAlphaRotateScale(sourceX1, sourceY1, sourceX2, sourceY2, 0, 0, 0.0f, 1.0f, drawAlpha, flipX,
                                  flipY);
    KUIColorBlend::restore(graphic, saved);
}

// [SECTION] Copying

void KUIVideo::copyFrom(KUIElement *other) {
    auto *source = dynamic_cast<KUIVideo *>(other);
    if (source && source != this && hasClassTag("KUIVideo")) {
        tint.colourEnabled = false;
        tint.blendEnabled = false;
        if (source->tint.colourEnabled) {
            const float *c = source->tint.colour;
            setColor(c[0], c[1], c[2], c[3]);
            setIntensity(source->tint.intensity);
        }
        if (source->tint.blendEnabled) {
            tint.blendSource = source->tint.blendSource;
            tint.blendDestination = source->tint.blendDestination;
            tint.blendEnabled = true;
        }
        setVideo(source->video, source->sourceX1, source->sourceY1, source->sourceX2, source->sourceY2);
        flipX = source->flipX;
        flipY = source->flipY;
        notifyFrame = source->notifyFrame;
        notifyTime = source->notifyTime;
    }
    KUIElement::copyFrom(other);
}
