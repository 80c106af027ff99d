// GuiProprietor: the shopkeeper of a building screen, built by the GUI
// factory for "proprietor" from the screen's template.
//  - Blinks now and then ("BLINK"), one blink in three followed by a second.
//  - Speak says one of five lines in a speech bubble ("BUBBLE") for 252
//    frames, with its recorded voice while voice-over is on; the lines go
//    round through the building manager's counter for the shopkeeper's name.
//    The whole of a line ends with "EVENT_SPEECH_OFF", which silences every
//    shopkeeper's bubble.
//  - The layout may stretch or narrow the bubble's picture (a narrow bubble
//    beside the narrow layout's sidebar): the words and the toggle keep
//    their own size, the words wrapped to the bubble's width on screen.
//  - The bubble's toggle ("BTN_VO_TOGGLE") switches voice-over through
//    "EVENT_VOICEOVER"; the choice goes to the settings.
//  - Falls silent as soon as the top view is not a building screen.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiButton;
class GuiSprite;
class GuiText;
class KSound;
class XMLData;

class GuiProprietor : public KUIElement {
public:
    static constexpr int32_t kLineCount = 5;
    static constexpr int32_t kSpeechMs = 8400;
    static constexpr int32_t kStatePressed = 3;

    GuiProprietor(KUIElement *parentElement, XMLData *node);
    ~GuiProprietor() override;

    // Name, rotation, scale, offset, then the child widgets.
    void InitWithXML(XMLData *node);
    // The current line (repeat) or the next; nothing while one is being said.
    void Speak(bool repeat);
    // Keeps its own state: a press followed by anything else repeats the line.
    void setState(int32_t newState) override;
    // True on the avatar only.
    bool onHit(float localX, float localY) override;
    void update() override;
    void OnVoiceover(EEvent *event);
    void OnSpeechOff(EEvent *event);

    // The file and text id of a line; the name is joined as it stands.
    static std::string VoicePath(const std::string &shopkeeper, int32_t line);
    static std::string TextID(const std::string &shopkeeper, int32_t line);

    KSound *GetSample() const { return sample; }
    int32_t GetSampleLine() const { return sampleLine; }
    KUIElement *GetBubble() const { return bubble; }
    KUIElement *GetAvatar() const { return avatar; }
    GuiSprite *GetBlink() const { return blink; }
    GuiText *GetText() const { return text; }
    GuiButton *GetToggle() const { return toggle; }
    bool IsVoiceover() const { return voiceover; }
    int32_t GetBlinkCountdown() const { return blinkCountdown; }
    bool IsDoubleBlink() const { return doubleBlink; }

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "proprietor" tag with the GUI factory.
    static void RegisterFactoryRow();

private:
    // Space between the bubble's edges and its words, in screen pixels.
    static constexpr float kTextMargin = 20.0f;

    void ShowCheck();
    void DrawBlinkCountdown();
    // The bubble's scale as the layout sets it (1 for none).
    float BubbleScaleX() const;
    float BubbleScaleY() const;
    // The bubble's size on the screen.
    float BubbleWidth() const;
    float BubbleHeight() const;
    // Undoes the bubble's scale for a part drawn inside it.
    void KeepOwnSize(KUIElement *part) const;

    KUIElement *avatar = nullptr;
    GuiSprite *blink = nullptr;
    KUIElement *bubble = nullptr;
    GuiText *text = nullptr;
    GuiButton *toggle = nullptr;
    bool voiceover = true;
    KSound *sample = nullptr;
    int32_t sampleLine = -1;
    bool pressed = false;
    int32_t blinkCountdown = 0;
    bool doubleBlink = false;
};
