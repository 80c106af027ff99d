// KUISelector: a layout whose KUIButton children form a radio group. A click
// selects one button (state 4) and deselects the others; every change of
// the selection is reported by onSelectionChanged and the message 'kse' 1.
// A selected button that leaves the children clears the selection.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUILayout.h"

class KUIButton;

class KUISelector : public KUILayout {
public:
    static constexpr uint32_t kMessageSelectionChanged = KUIMessage::makeCode('k', 's', 'e', 1);

    explicit KUISelector(KUIElement *parent = nullptr);

    void onChildrenChanged() override;
    // Reads and clears the clicked flags of the buttons; the last clicked in
    // child order becomes the selection.
    void update() override;
    virtual void onSelectionChanged();

    void clearSelection();
    KUIButton *getSelectedButton() const { return selectedButton; }

    // Set whenever the selection changes; the application reads and clears it.
    bool selectionChanged = false;
    KUIButton *selectedButton = nullptr;

private:
    // The button children, first to last.
    std::vector<KUIButton *> buttonChildren() const;
    // The hook and 'kse' 1; false when the selector is gone.
    bool reportSelectionChange();
};
