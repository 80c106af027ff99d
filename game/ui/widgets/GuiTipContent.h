// The tooltips that describe one record of the game database for the player:
// an item, a course, a job and a home upgrade. Each fills the plain tooltip
// with values computed from the record named by the text's record id, then
// adjusts named elements of its definition: the icon, which texts show, a
// check list of the requirements the player meets, and the height.
//
// A record, element or sub-template that the data lacks skips the part that
// needs it (with a debug note); the tooltip still shows what it can.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/widgets/GuiTip.h"

class DatumJob;

class GuiTipItem : public GuiTip {
public:
    explicit GuiTipItem(KUIElement *parentElement, XMLData *node = nullptr) : GuiTip(parentElement, node) {}
    ~GuiTipItem() override = default;

    // Keeps the caller's values; shows the item's icon in its first colours.
    void SetText(NotificationText newText) override;
};

class GuiTipUpgrade : public GuiTip {
public:
    explicit GuiTipUpgrade(KUIElement *parentElement, XMLData *node = nullptr)
        : GuiTip(parentElement, node) {}
    ~GuiTipUpgrade() override = default;

    // Values: name, price, happiness, work turns still needed. The cost
    // text never shows.
    void SetText(NotificationText newText) override;
};

// The course and job kinds keep a check list under "TXT_REQS", rebuilt on
// every fill; the old one goes to the deferred deletion list so that an
// element being hovered is never deleted during its own event.
class GuiTipWithRequirements : public GuiTip {
public:
    using GuiTip::GuiTip;
    ~GuiTipWithRequirements() override = default;

    // The check list now shown, or null.
    KUIElement *GetRequirements() const;

protected:
    // Hands the check list to the deferred deletion list under the number.
    void DropRequirements(int32_t descriptor);
    // A new empty check list in the contents at (0, y); null without contents.
    KUIElement *MakeRequirements(float top);

private:
    KUIElement *requirements = nullptr;
    // Which build of the contents holds the list: a rebuild deletes it.
    int32_t requirementsBuild = -1;
};

class GuiTipCourse : public GuiTipWithRequirements {
public:
    using GuiTipWithRequirements::GuiTipWithRequirements;
    ~GuiTipCourse() override = default;

    // Values: name, sale price, classes still to attend. Before the course
    // starts: price, enrolment and the requirement rows; once started only
    // the classes left, until completed.
    void SetText(NotificationText newText) override;
};

class GuiTipJob : public GuiTipWithRequirements {
public:
    using GuiTipWithRequirements::GuiTipWithRequirements;
    ~GuiTipJob() override = default;

    // Values: name, pay, employer's name. The status line under them names
    // the board's mark on the job's row: "your current job", or locked with
    // what it needs. Rows for the traits the job needs, then one per
    // prerequisite.
    void SetText(NotificationText newText) override;

private:
    // Shows "TXT_STATUS" on the player's current job and on a job he does
    // not qualify for, hides it elsewhere, and puts the requirements heading
    // under it or in its place. A definition without the line or the
    // heading keeps its layout.
    void ShowStatus(const DatumJob &job);
};
