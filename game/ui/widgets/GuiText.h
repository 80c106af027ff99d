// GuiText: the game's text label. It shows a localised string by its id and
// takes font, size, colours, outline, shadow and spacing from that string's
// entry in the string table, so every string can have its own look.
//  - Mark-up in the text: "[image]name[/image]" puts a hidden sprite of that
//    image at the character where the tag began (the label places and shows
//    it when drawn); "[color:RRGGBB]...[/color]" paints the text between in
//    that colour, as runs broken after each space or hyphen.
//  - Mark-up is read after the placeholders are filled, so a value can add
//    tags. Values a player types (profile names) cannot hold brackets, and
//    an image name outside the data folder loads nothing.
//  - Optional auto width and height: the label takes the size of its text
//    (plus a padding) whenever a string id is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIText.h"

class XMLData;

class GuiText : public KUIText {
public:
    explicit GuiText(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiText() override;

    void InitWithXML(XMLData *node);

    // Parses the mark-up and shows the cleaned text; id and style stay.
    void SetText(const std::string &newText);
    // Fills the colour runs and inline sprites of the text (replacing those
    // of the previous one) and returns the text without its tags.
    std::string ParseMarkup(const std::string &markedText);

    const std::string &GetStringID() const { return stringID; }
    // Take effect at the next SetStringID.
    void SetAutoWidth(bool on, int32_t padding);
    bool GetAutoWidth() const { return autoWidth; }
    void SetAutoHeight(bool on, int32_t padding);
    bool GetAutoHeight() const { return autoHeight; }

    // Each shows the id's string with the values and applies its whole
    // style; false, leaving text and style as they were, for an id the table
    // lacks (the id is kept all the same).
    bool SetStringID(const std::string &id, const std::vector<std::string> &values);
    bool SetStringID(const std::string &id);
    bool SetStringID(const std::string &id, int32_t value0, int32_t value1, int32_t value2);
    bool SetStringID(const std::string &id, float value0, float value1, float value2);
    // The second and third texts are passed only when not empty.
    bool SetStringID(const std::string &id, const std::string &value0, const std::string &value1,
                     const std::string &value2);

    // The same with the current string id.
    bool SetStringValues(const std::vector<std::string> &values);
    bool SetStringValues(int32_t value0, int32_t value1, int32_t value2);
    bool SetStringValues(float value0, float value1, float value2);
    bool SetStringValues(const std::string &value0, const std::string &value1, const std::string &value2);

private:
    std::string stringID;
    bool autoWidth = false;
    int32_t autoWidthPadding = 0;
    bool autoHeight = false;
    int32_t autoHeightPadding = 0;
};
