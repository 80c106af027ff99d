// GuiOutro: plays one picture sequence of the game's ending. Pictures
// ("file", held "frames" updates each), one-frame flashes ("flash") that
// fade while the next entry shows, then a one-second fade of the whole
// sequence ending in "EVENT_OUTRO_DONE" (with the outro). Every entry shown
// raises "EVENT_OUTRO_PLAYING_NEXT". A picture without "frames" (or 0) is
// held for good. A sequence without entries is done at once: the event is
// raised while it is built. "caption" names the string the outro screen
// shows beside it; other nodes are widgets kept by name.
// Timing counts updates, not milliseconds. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"

class XMLData;

class GuiOutro : public GuiSprite {
public:
    static constexpr int32_t kPicture = 1;
    static constexpr int32_t kFlash = 2;

    struct Entry {
        int32_t type = kPicture;
        GuiSprite *sprite = nullptr;
        int32_t frames = 0;
    };

    GuiOutro(KUIElement *parentElement, XMLData *node);
    ~GuiOutro() override;
    GuiOutro(const GuiOutro &) = delete;
    GuiOutro &operator=(const GuiOutro &) = delete;

    void Reset();
    void InitFromXML(XMLData *node);
    std::string GetCurrentName() const { return caption; }
    void update() override;
    void playNextContent();
    void Finish();

    int32_t _currentFrame = 0;
    int32_t _currentContentIndex = -1;
    int32_t _frameForNextContentTrigger = 0;
    std::vector<Entry> _content;
    KUIElement *pictures = nullptr;
    KUIElement *flashes = nullptr;
    std::string caption;
    std::map<std::string, KUIElement *> namedElements;
};
