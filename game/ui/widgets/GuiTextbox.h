// GuiTextbox: the game's one-line text entry (player names, for example),
// built from XML by the widget factory for the tag "textbox". It is the
// engine's edit field with the game's title font and a faint outline, a
// style taken from a localised string's node, a key click on every accepted
// character, filters for digits, capitals and small letters, and a caret 3
// pixels wide. An optional background sprite sits behind the text.
// The filters only shape what can be typed; they are no validation of the
// text (a typed name is checked where it becomes a path).
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIEditField.h"

class GuiSprite;
class KSound;
class XMLData;

class GuiTextbox : public KUIEditField {
public:
    static constexpr const char *kKeyClickFile = "sounds/sfx/old/keyClick.ogg";

    // With a node, its placement and style are read (initWithXML).
    explicit GuiTextbox(KUIElement *parent, XMLData *node = nullptr);
    ~GuiTextbox() override;

    // The widget factory's constructor for the tag "textbox".
    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "textbox" row in the widget factory; called at start-up.
    static void RegisterFactoryRow();

    // "name", "offsetX", "offsetY", "width", "height" and the style of the
    // string "stringID"; a null node does nothing.
    void initWithXML(XMLData *node);
    // Font, size, colours, outline and letter spacing of the string's node;
    // an id without a node changes nothing. The string's text is not used.
    void ApplyStringStyle(const std::string &stringId);

    // Replaces the background sprite with one showing the image file, placed
    // at (atX, atY) behind every other child.
    void SetBackground(const std::string &fileName, float atX, float atY);

    void AllowNumbers(bool allow) { allowNumbers = allow; }
    void AllowUppercase(bool allow) { allowUppercase = allow; }
    void AllowLowercase(bool allow) { allowLowercase = allow; }
    // Kept for the screens that set it; every other character is accepted.
    void AllowSpecial(bool allow) { allowSpecial = allow; }

    // Refuses filtered characters, clicks for the others.
    uint32_t onInput(uint32_t c) override;
    // A caret 3 pixels wide, 2 pixels right of the caret cell's left edge.
    void drawCaret(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;

    // [SECTION] Record
    // Owned; the edit field's own per-state picture stays below it.
    GuiSprite *backgroundSprite = nullptr;
    KSound *keyClick = nullptr;
    bool allowNumbers = true;
    bool allowUppercase = true;
    bool allowLowercase = true;
    bool allowSpecial = true;
};
