// GuiTicker and GuiTickerSymbol: a strip as wide as the logical screen
// (LW x 30) whose symbols scroll from right to left at a constant speed and
// come round again.
//  - The ticker is a row layout without gaps. Each scroll step first moves
//    the symbols that have left on the left to the end of the row, lays the
//    row out again, and slides the ticker so that the symbols that started
//    at or beyond the right edge come in; the step ends in onDoneAnimating,
//    which runs the next one. A screen starts the scroll by calling
//    onDoneAnimating once the symbols are in place ("autostart" runs it at
//    construction).
//  - Symbols are built from the named "symbol" templates of the definition;
//    the screen finds their parts by name and fills them.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUILayout.h"

class GuiSprite;
class XMLData;

class GuiTickerSymbol : public KUIElement {
public:
    // Builds the symbol's parts from the template as children of the symbol.
    GuiTickerSymbol(KUIElement *parentElement, XMLData *templateNode);
    ~GuiTickerSymbol() override;

    // The part of that name, or null.
    KUIElement *GetElement(const std::string &partName) const;

    // Parts by name; the symbol owns them as its children.
    std::map<std::string, KUIElement *> symbolElements;
};

class GuiTicker : public KUILayout {
public:
    explicit GuiTicker(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiTicker() override;
    GuiTicker(const GuiTicker &) = delete;
    GuiTicker &operator=(const GuiTicker &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "ticker" row of the widget factory; called at start-up.
    static void RegisterFactoryRow();

    // A new symbol at the end of the row, or null when no template has the
    // name.
    GuiTickerSymbol *CreateTickerSymbol(const std::string &templateName);
    // One scroll step.
    void onDoneAnimating() override;
    // Runs the strip through a window in the room: the window's picture,
    // cut to end short of the building screen's panels, is the mask it is
    // seen through (its width in `windowWidth`), and the strip becomes its
    // child. False, changing nothing, for a window without a picture.
    bool RunThroughWindow(GuiSprite *window);

    int32_t msPerPixel = 10;
    // The width of the window the strip is seen through, where a screen
    // shows it through one narrower than the screen: symbols beyond it
    // scroll in. 0: the screen's width.
    float windowWidth = 0.0f;
    // Templates by name; the definition owns the nodes.
    std::map<std::string, XMLData *> symbolTemplates;

private:
    void InitWithXML(XMLData *node);
};

// Sizes the element to (largest x + width, largest y + height) over its
// direct children, each sum truncated toward zero, both at least 0.
void SetSizeToChildrenExtent(KUIElement *element);
