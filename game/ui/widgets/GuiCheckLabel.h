// GuiCheckLabel: one display-only line of a checklist, a box with a check
// mark or a cross and a text. The screen sets the marks and the text; the
// control has no pointer handling of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class GuiText;
class XMLData;

class GuiCheckLabel : public KUIElement {
public:
    GuiCheckLabel(KUIElement *parentElement, bool isChecked, XMLData *node);
    ~GuiCheckLabel() override = default;

    // Builds the named sprites and the label from the node; a label that is
    // not checked starts crossed. The control is fitted in every case.
    void InitWithXML(XMLData *node);

    void SetChecked(bool on);
    void SetCrossed(bool on);
    // Both refit the control to the new text.
    void SetStringID(const std::string &id, const std::vector<std::string> &values);
    void SetStringID(const std::string &id, const std::string &text);

    bool IsChecked() const { return checked; }
    bool IsCrossed() const { return crossed; }
    GuiSprite *GetCheck() const { return check; }
    GuiSprite *GetCross() const { return cross; }
    GuiSprite *GetBox() const { return box; }
    GuiText *GetLabel() const { return label; }

private:
    bool checked = false;
    GuiSprite *check = nullptr;
    bool crossed = false;
    GuiSprite *cross = nullptr;
    GuiSprite *box = nullptr;
    GuiText *label = nullptr;
};
