// GuiSleepInfo: one line of the sleep screen's tally ("sleep_info"): a plain
// 1 x 1 container whose children (texts, the divider "SPR_LINE" and the
// rest of the template) the sleep screen fills and reveals through
// GetElement. The divider starts hidden; UpdateLine shows it.
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/ui/KUIElement.h"

class XMLData;

class GuiSleepInfo : public KUIElement {
public:
    // A null node leaves an empty panel at (0, 0).
    GuiSleepInfo(KUIElement *parentElement, XMLData *node);
    ~GuiSleepInfo() override;
    GuiSleepInfo(const GuiSleepInfo &) = delete;
    GuiSleepInfo &operator=(const GuiSleepInfo &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void InitWithXML(XMLData *node);
    // Null when there is no child of that name.
    KUIElement *GetElement(const std::string &childName);
    void UpdateLine();

    // The children by their "name"; a child without one is filed under "".
    std::map<std::string, KUIElement *> elements;
};
