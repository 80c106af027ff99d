#include "game/ui/widgets/GuiSprite.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"

namespace {

// Copy names carry a serial in place of the sprite's address, so that a new
// sprite at a freed address never meets the copies of the old one.
uint64_t nextCopySerial = 1;

// The property's text, or empty when absent (without adding it).
std::string Property(XMLData *node, const char *key) {
    return node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

// A file name of a "file" child is at most this long.
constexpr size_t kMaxFileName = 511;

} // namespace

GuiSprite::GuiSprite(KUIElement *parentElement, int32_t newCyclesPerFrame, bool newLoop)
    : KUIImage(parentElement) {
    Init(newCyclesPerFrame, newLoop);
}

GuiSprite::GuiSprite(KUIElement *parentElement, XMLData *node) : KUIImage(parentElement) {
    Init(0, false);
    if (node) InitWithXML(node);
}

GuiSprite::~GuiSprite() {
    if (releaseImages)
        for (KGraphic *image : receivedImages)
            Draw::ReleaseImage(image);
    receivedImages.clear();
    frameGraphics.clear();
    hitMask.reset();
}

void GuiSprite::Init(int32_t newCyclesPerFrame, bool newLoop) {
    addClassTag("GuiSprite");
    cyclesPerFrame = newCyclesPerFrame;
    loop = newLoop;
    tick = 0;
    currentFrame = 0;
    releaseImages = true;
    hideWhenDone = false;
    done = false;
    direction = 0;
    sourceX = 0;
    sourceY = 0;
    rollover = true;
    copySerial = nextCopySerial++;
}

// [SECTION] Frames

void GuiSprite::AddFrame(const char *fileName, int32_t count, bool makeCopy, int32_t minAlpha) {
    if (!fileName) return;
    KGraphic *image = nullptr;
    if (makeCopy) {
        char copyName[600];
        std::snprintf(copyName, sizeof copyName, "%s.copy_%08" PRIx64 "_base%i", fileName, copySerial,
                      GetFrameCount());
        image = Draw::GetImageCopy(fileName, copyName, true);
        DebugPrint(kChannelDebug, "Creating copy of %s to %s\n", fileName, copyName);
    } else {
        image = Draw::GetImage(fileName);
    }

    if (!hitMask && minAlpha >= 1) {
        if (!image) return;
        KImage pixels;
        Draw::LoadImageData(&pixels, fileName);
        hitMask.reset(Draw::MakeAlphaMask(&pixels, minAlpha, 24));
    }
    if (image) AddFrameGraphic(image, count);
}

void GuiSprite::AddFramesByPattern(const char *prefix, int32_t first, int32_t last, const char *suffix,
                                   int32_t step, bool makeCopy, int32_t minAlpha) {
    // A step of 0 or below would never reach the end.
    const int64_t stride = std::max<int32_t>(step, 1);
    const bool upwards = first < last;
    char fileName[1024];
    for (int64_t n = first; upwards ? n <= last : n >= last; n += upwards ? stride : -stride) {
        std::snprintf(fileName, sizeof fileName, "%s%i%s", prefix ? prefix : "", static_cast<int32_t>(n),
                      suffix ? suffix : "");
        AddFrame(fileName, 1, makeCopy, minAlpha);
    }
}

void GuiSprite::AddFrameGraphic(KGraphic *graphic, int32_t count) {
    if (!graphic) return;
    if (frameGraphics.empty()) {
        const auto frameWidth = TessalyExtensions::TruncateToInt32(graphic->getWidth());
        const auto frameHeight = TessalyExtensions::TruncateToInt32(graphic->getHeight());
        setSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
        setGraphic(graphic, 0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight),
                   hitMask.get());
    }
    receivedImages.push_back(graphic);
    for (int32_t i = 0; i < count; i++)
        frameGraphics.push_back(graphic);
}

KGraphic *GuiSprite::GetFrameGraphic(int32_t index) {
    const int64_t count = GetFrameCount();
    if (count == 0) return nullptr;
    int64_t slot = index;
    if (slot >= count)
        slot = count - 1;
    else if (slot < 0)
        slot = -slot >= count ? 0 : count + slot;
    return frameGraphics[static_cast<size_t>(slot)];
}

// [SECTION] Playing

int32_t GuiSprite::GetNextFrame() const {
    if (cyclesPerFrame < 1 || tick < cyclesPerFrame || direction == 0) return currentFrame;
    const int32_t count = GetFrameCount();
    if (direction > 0) {
        if (currentFrame + 1 < count) return currentFrame + 1;
        return loop ? 0 : count - 1;
    }
    if (currentFrame - 1 >= 0) return currentFrame - 1;
    return loop ? count - 1 : 0;
}

void GuiSprite::update() {
    if (frameGraphics.empty()) return;
    const int32_t last = GetFrameCount() - 1;
    if (cyclesPerFrame > 0) {
        if (tick >= cyclesPerFrame) {
            tick = 0;
            bool ended = false;
            if (direction == 1) {
                done = false;
                if (++currentFrame > last) {
                    currentFrame = loop ? 0 : last;
                    ended = !loop;
                }
            } else if (direction == -1) {
                done = false;
                if (--currentFrame < 0) {
                    currentFrame = loop ? last : 0;
                    ended = !loop;
                }
            }
            if (ended) {
                done = true;
                direction = 0;
                if (hideWhenDone) setVisible(false, false);
            }
        }
        tick++;
    }
    currentFrame = std::clamp(currentFrame, 0, last);
    setGraphic(frameGraphics[static_cast<size_t>(currentFrame)], static_cast<float>(sourceX),
               static_cast<float>(sourceY), static_cast<float>(sourceX) + getWidth(),
               static_cast<float>(sourceY) + getHeight(), hitMask.get());
}

// [SECTION] Positioning

void GuiSprite::ShowCurrentFrameNow() {
    done = false;
    tick = 0;
    if (frameGraphics.empty()) return;
    setGraphic(frameGraphics[static_cast<size_t>(currentFrame)], 0, 0, getWidth(), getHeight(),
               hitMask.get());
}

void GuiSprite::ReplaceFrameGraphics(const std::vector<KGraphic *> &graphics) {
    frameGraphics = graphics;
    if (frameGraphics.empty()) return;
    currentFrame = std::min(currentFrame, GetFrameCount() - 1);
    setGraphic(frameGraphics[static_cast<size_t>(currentFrame)], 0, 0, getWidth(), getHeight(),
               hitMask.get());
}

void GuiSprite::Rewind() {
    currentFrame = 0;
    ShowCurrentFrameNow();
}

void GuiSprite::GotoLastFrame() {
    currentFrame = std::max(GetFrameCount() - 1, 0);
    ShowCurrentFrameNow();
}

void GuiSprite::GotoFrame(int32_t index) {
    currentFrame = std::clamp(index, 0, std::max(GetFrameCount() - 1, 0));
    ShowCurrentFrameNow();
}

// [SECTION] XML

void GuiSprite::InitWithXML(XMLData *node) {
    if (!node) {
        DebugPrint(kChannelError, "GuiSprite()  XMLData does not exist, creating default sprite\n");
        return;
    }
    using TessalyExtensions::ParseFloat;
    using TessalyExtensions::ParseInt;
    using TessalyExtensions::TruncateToInt32;

    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    const char *ownName = getName();
    if ((!ownName || !*ownName) && getParent()) {
        const char *parentName = getParent()->getName();
        DebugPrint(kChannelError, "Sprite did not have a name! Sprite parent is named: %s\n",
                   parentName ? parentName : "");
    }
    if (node->HasProperty("cyclesPerFrame")) cyclesPerFrame = ParseInt(node->GetProperty("cyclesPerFrame"));
    if (node->PropertyEquals("loop", "true")) loop = true;
    if (node->PropertyEquals("enableInput", "true")) setInteractive(true);
    if (node->HasProperty("rotation")) setRotation(ParseFloat(node->GetProperty("rotation")));
    if (node->PropertyEquals("norollover", "true")) rollover = false;
    setCenter(0, 0);
    const bool hasScaleX = node->HasProperty("scaleX");
    const bool hasScaleY = node->HasProperty("scaleY");
    if (hasScaleX || hasScaleY) {
        setScaleXY(hasScaleX ? ParseFloat(node->GetProperty("scaleX")) : 1.0f,
                   hasScaleY ? ParseFloat(node->GetProperty("scaleY")) : 1.0f);
        layoutScale = scaleX;
    }
    setPosition(static_cast<float>(TruncateToInt32(ParseFloat(Property(node, "offsetX")))),
                static_cast<float>(TruncateToInt32(ParseFloat(Property(node, "offsetY")))));
    setCenter(static_cast<float>(TruncateToInt32(ParseFloat(Property(node, "anchorX")))),
              static_cast<float>(TruncateToInt32(ParseFloat(Property(node, "anchorY")))));

    for (int i = 0; i < node->GetChildCount(); i++) {
        XMLData *file = node->ChildAt(i);
        if (!file || !file->HasName("file")) continue;
        std::string fileName = file->GetValue();
        if (fileName.size() > kMaxFileName) fileName.resize(kMaxFileName);
        const int32_t count = file->HasProperty("count") ? ParseInt(file->GetProperty("count")) : 1;
        const bool makeCopy = file->PropertyEquals("makecopy", "true");
        const int32_t minAlpha = ParseInt(Property(file, "minAlpha"));
        AddFrame(fileName.c_str(), count, makeCopy, minAlpha);
    }
}
