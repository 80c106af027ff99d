#include "game/ui/widgets/GuiTextExtendedMultiline.h"

#include <cmath>

#include "engine/platform/text/KTextFace.h"
#include "game/ui/widgets/GuiFactory.h"

GuiTextExtendedMultiline::GuiTextExtendedMultiline(KUIElement *parentElement, XMLData *node)
    : GuiText(parentElement, node) {}

KUIElement *GuiTextExtendedMultiline::Construct(KUIElement *parent, XMLData *node) {
    return new GuiTextExtendedMultiline(parent, node);
}

void GuiTextExtendedMultiline::RegisterFactoryRow() {
    GuiFactory::Register("text_dynamic_height", Construct);
}

bool GuiTextExtendedMultiline::SetStringID(const std::string &id) {
    const bool found = GuiText::SetStringID(id);
    FitHeight();
    return found;
}

bool GuiTextExtendedMultiline::SetStringID(const std::string &id, const std::vector<std::string> &values) {
    const bool found = GuiText::SetStringID(id, values);
    FitHeight();
    return found;
}

void GuiTextExtendedMultiline::FitHeight() {
    KTextFace *face = getFont();
    if (!face) return;
    const float w = getWidth();
    const char *shown = getText();
    // Alignment 4 wraps the text within the width.
    const int32_t measured =
        face->getMultilineHeight(shown ? shown : "", 0, int32_t(std::trunc(w)), 0, 4, 0.0f, -1.0f);
    setSize(w, float(measured + face->getLineHeight()));
}
