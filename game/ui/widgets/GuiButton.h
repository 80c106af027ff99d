// GuiButton: the game's button, an engine button whose look is made of named
// child elements described in XML (built through the class-wide element
// factory), with an optional shadow behind them and an optional overlay
// shown while the button is disabled. It plays a click and a rollover sound, raises copies of its
// click, rollover and rollout events, stands 2 pixels off while pressed, and
// keeps named position presets. Every live button is in one list, so that
// all of them can be made active or inactive at once; an inactive button
// changes state but plays, raises and moves nothing.
//
// The engine button's per-state pictures are not used: the game button
// draws through its children.
//
// Still to come: the meters' pointer hooks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/ui/widgets/GuiGenericFactory.h"

class EEvent;
class GuiText;
class KSound;
class XMLData;

class GuiButton : public KUIButton {
public:
    // Builds one child element from an XML node under the parent; the game's
    // widget factory and the generic one have this form.
    using ElementFactory = GuiElementFactory;

    struct PositionPreset {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Reads the node when one is given, then takes the default click and
    // rollover sounds and joins the list of buttons.
    explicit GuiButton(KUIElement *parentElement = nullptr, XMLData *node = nullptr);
    ~GuiButton() override;
    GuiButton(const GuiButton &) = delete;
    GuiButton &operator=(const GuiButton &) = delete;

    // The flags at their defaults, no shadow, overlay, sounds, events or
    // presets, and the button's message callback installed.
    void Init();
    // Replaces everything the button held by what the node describes.
    void InitWithXML(XMLData *node);
    // Deletes shadow, overlay and the filed children, returns both sounds,
    // deletes the event templates and drops the button's listeners.
    void Clear();

    // [SECTION] Children
    // Files the element under the name (an earlier entry of that name stays a
    // child but leaves the map) and grows the button to contain its size.
    void AddElement(const std::string &name, KUIElement *element);
    KUIElement *GetElement(const std::string &name) const;
    bool HasElement(const std::string &name) const;
    // A sprite of the numbered files prefix + first..last + suffix when first
    // and last are both 0 or more, else of the one file; filed under the
    // file or prefix.
    void AddSprite(const std::string &fileOrPrefix, int32_t first, int32_t last, const std::string &suffix);
    // A label of the string id, sized, placed and aligned; filed under the
    // name.
    void AddText(const std::string &childName, float textWidth, float textHeight, float textX, float textY,
                 const std::string &stringID, int32_t alignment, int32_t verticalAlignment);
    // A sprite of the file behind everything else at (x, y).
    void SetShadow(const std::string &fileName, float shadowX, float shadowY);
    // A sprite of the file shown only while the button is disabled.
    void SetDisabledOverlay(const std::string &fileName);
    KUIElement *GetOverlay() const { return overlay; }
    KUIElement *GetShadow() const { return shadow; }

    // [SECTION] Child label texts
    // Each forwards to the label filed under the name; a missing child or one
    // that is not a label changes nothing.
    void SetStringID(const std::string &childName, const std::string &id);
    void SetStringID(const std::string &childName, const std::string &id,
                     const std::vector<std::string> &values);
    void SetStringID(const std::string &childName, const std::string &id, int32_t value0, int32_t value1,
                     int32_t value2);
    void SetStringID(const std::string &childName, const std::string &id, float value0, float value1,
                     float value2);
    void SetStringID(const std::string &childName, const std::string &id, const std::string &value0,
                     const std::string &value1, const std::string &value2);
    void SetStringValues(const std::string &childName, const std::vector<std::string> &values);
    void SetStringValues(const std::string &childName, int32_t value0, int32_t value1, int32_t value2);
    void SetStringValues(const std::string &childName, float value0, float value1, float value2);
    void SetStringValues(const std::string &childName, const std::string &value0, const std::string &value1,
                         const std::string &value2);

    // [SECTION] Settings
    // Setting false also stops the child sprites when that is asked for.
    void SetActive(bool isActive);
    bool IsActive() const { return active; }
    void SetAnimateSprites(bool on) { animateSprites = on; }
    void SetPressOffset(bool on) { pressOffset = on; }
    void SetStopSpritesWhenInactive(bool on) { stopSpritesWhenInactive = on; }
    // Calls SetActive on every live button.
    static void SetAllActive(bool isActive);
    // The factory InitWithXML builds child elements with; when none is set
    // at the first InitWithXML, the generic factory is installed.
    static void SetElementFactory(ElementFactory factory);
    static ElementFactory GetElementFactory();

    // [SECTION] Events and sounds
    // The button owns the template; a copy is raised each time. Null means
    // raise nothing. The previous template of the kind is deleted.
    void SetClickEvent(EEvent *event);
    void SetRolloverEvent(EEvent *event);
    void SetRolloutEvent(EEvent *event);
    // The previous sample of the kind is returned to the sound layer; an
    // empty name leaves the button without that sound.
    void SetClickSound(const std::string &fileName);
    void SetRolloverSound(const std::string &fileName);
    KSound *GetClickSound() const { return clickSound; }
    KSound *GetRolloverSound() const { return rolloverSound; }
    EEvent *GetRolloverEvent() const { return rolloverEvent; }
    // Plays the rollover sprites forwards, then raises a copy of the rollout
    // event, if any.
    void OnRollOut();

    // [SECTION] Position presets
    void SetPositionPreset(const std::string &name, int32_t presetX, int32_t presetY);
    // (0, 0) for a name that was never stored.
    PositionPreset GetPositionPreset(const std::string &name) const;
    // An unknown name moves nothing.
    void SetPositionToPreset(const std::string &name);
    void AnimatePositionToPreset(const std::string &name, double delay, double duration, int32_t easing);

    // [SECTION] Element hooks
    // The overlay in state 0, the 2-pixel press offset in state 3 and back in
    // 1, 2 and 4; then the element's own state change, which sends the state
    // messages. Inactive: the state change alone.
    void setState(int32_t newState) override;
    // Buttons show texts only through their labels: this only notes the call.
    void setText(const char *shownText);
    // Raises "EVENT_ANIMATION_DONE" with the button.
    void onDoneAnimating() override;
    // The message callback of every button: clicks and the pointer coming
    // over or leaving the button itself; messages of children are ignored.
    static void HandleMessage(KUIMessage *message);

protected:
    // The child sprites' part of a state change, on an active button that
    // animates its sprites, for the normal (1) and rollover (2) states: the
    // rollover sprites played backwards or forward, then the child meters
    // told that the pointer left or came.
    virtual void PlayStateSprites(int32_t newState);
    // Plays every child sprite that carries the rollover flag.
    void PlayRolloverSprites(bool forward);

    // Subclasses that must never move when pressed clear it.
    bool pressMovement = true;

private:
    void SetSound(KSound *&slot, const std::string &fileName);
    void SetEvent(EEvent *&slot, EEvent *event);
    void RaiseCopy(const EEvent *event);
    // The label filed under the name, or null after a note naming the
    // operation.
    GuiText *Label(const std::string &childName, const char *operation) const;
    // The action on every filed child that is a sprite, in name order.
    template <class Action> void ForEachSprite(Action action);
    template <class Action> void ForEachMeter(Action action);

    bool pressedOffsetApplied = false;
    bool active = true;
    bool animateSprites = true;
    bool pressOffset = true;
    bool stopSpritesWhenInactive = true;
    std::map<std::string, KUIElement *> elements;
    KUIElement *overlay = nullptr;
    KUIElement *shadow = nullptr;
    float shadowOffsetX = 0.0f;
    float shadowOffsetY = 0.0f;
    std::map<std::string, PositionPreset> presets;
    KSound *clickSound = nullptr;
    KSound *rolloverSound = nullptr;
    EEvent *clickEvent = nullptr;
    EEvent *rolloverEvent = nullptr;
    EEvent *rolloutEvent = nullptr;
};
