// GuiTextExtendedMultiline: a text label whose height follows its content.
// Each new string id (with or without values) keeps the width and sets the
// height to the wrapped text's height plus one line; changing only the
// values or the raw text leaves the height. Built for the tag
// "text_dynamic_height" exactly as a "text" element is.
#pragma once

#include <string>
#include <vector>

#include "game/ui/widgets/GuiText.h"

class GuiTextExtendedMultiline : public GuiText {
public:
    explicit GuiTextExtendedMultiline(KUIElement *parentElement, XMLData *node = nullptr);

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    using GuiText::SetStringID;
    bool SetStringID(const std::string &id);
    bool SetStringID(const std::string &id, const std::vector<std::string> &values);
    // Height = the text wrapped in the element's width + one line height.
    void FitHeight();
};
