// GuiInfoBoxCourses: the description box beside the course list of the
// college, university and gym. Built from a layout node (the panel's
// "INFOBOX" template): every child node becomes a child element through the
// widget factory, and the named ones are remembered. Fill writes the course
// record's texts, takes the boost and requirement lines as children and
// lays everything out from top to bottom, ending with the box's height.
// ReadInfoBoxNode is the node reader both info boxes share.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"

class GuiText;
class XMLData;

// What a course box shows. The lines are handed over: Fill makes them
// children of the box.
struct CourseInfo {
    std::string courseName;
    // Already formatted.
    std::string costText;
    std::vector<KUIElement *> boostLines;
    std::vector<KUIElement *> prereqLines;
};

// Names the box after the node's "name", makes every child node through
// the widget factory as a child of the box and files the named ones (a later
// child of the same name replaces the entry), then sizes the box to the
// node's "width" by 1.
void ReadInfoBoxNode(KUIElement *box, XMLData *node, std::map<std::string, KUIElement *> &namedChildren);
// Stacks the lines in a panel from its top, each a child of the panel at
// (0, a) with a growing by each line's height, truncated; returns the
// stacked height.
int32_t StackInfoBoxLines(KUIElement *panel, const std::vector<KUIElement *> &lines);
// Makes the box a child of the holder standing on the holder's bottom edge,
// where the details background grows up from; a box taller than the holder
// reaches up past it no further than the top of the screen. Without a
// holder the box stays where it is.
void SeatInfoBox(KUIElement *box, KUIElement *holder);

class GuiInfoBoxCourses : public GuiSprite {
public:
    GuiInfoBoxCourses(KUIElement *parentElement, XMLData *node);
    ~GuiInfoBoxCourses() override;
    GuiInfoBoxCourses(const GuiInfoBoxCourses &) = delete;
    GuiInfoBoxCourses &operator=(const GuiInfoBoxCourses &) = delete;

    void InitFromXML(XMLData *node);
    void Fill(const CourseInfo &info);
    // Both change one text without a new layout.
    void SetCost(const std::string &text);
    void SetLessonsRemaining(int32_t count);

    KUIElement *GetNamedChild(const std::string &childName) const;

    // Not owned: the elements are children of the box.
    std::map<std::string, KUIElement *> namedChildren;

private:
    GuiText *Text(const std::string &childName) const;
};
