#include "game/ui/panels/GuiInfoBoxCourses.h"

#include <algorithm>

#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"

namespace {

int32_t Trunc(double value) {
    return TessalyExtensions::TruncateToInt32(value);
}

// The layout comes from hand-edited data: a missing child counts as an
// element at (0, 0) of no size and is not moved.
double Bottom(const KUIElement *element) {
    return element ? double(element->getY()) + double(element->getHeight()) : 0.0;
}

void MoveToRow(KUIElement *element, int32_t y) {
    if (element) element->setPosition(element->getX(), float(y));
}

} // namespace

void ReadInfoBoxNode(KUIElement *box, XMLData *node, std::map<std::string, KUIElement *> &namedChildren) {
    if (!box || !node) return;
    if (node->HasProperty("name")) box->setName(node->GetProperty("name").c_str());
    const int32_t width =
        node->HasProperty("width") ? TessalyExtensions::ParseInt(node->GetProperty("width")) : 0;
    for (int i = 0; i < node->GetChildCount(); i++) {
        XMLData *child = node->ChildAt(i);
        if (!child) continue;
        KUIElement *built = GuiFactory::Create(child, box, nullptr);
        if (!built) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        if (!childName.empty()) namedChildren[childName] = built;
    }
    box->setSize(float(width), 1.0f);
}

int32_t StackInfoBoxLines(KUIElement *panel, const std::vector<KUIElement *> &lines) {
    int32_t a = 0;
    for (KUIElement *line : lines) {
        if (!line) continue;
        line->setParent(panel);
        line->setPosition(0.0f, float(a));
        a = Trunc(double(a) + double(line->getHeight()));
    }
    return a;
}

void SeatInfoBox(KUIElement *box, KUIElement *holder) {
    if (!box || !holder) return;
    box->setParent(holder);
    float holderX = 0.0f, holderTop = 0.0f;
    holder->localToWindow(0.0f, 0.0f, &holderX, &holderTop);
    const float y = std::max(holder->getHeight() - box->getHeight(), -holderTop);
    box->setPosition(0.0f, y);
}

GuiInfoBoxCourses::GuiInfoBoxCourses(KUIElement *parentElement, XMLData *node)
    : GuiSprite(parentElement, nullptr) {
    addClassTag("GuiInfoBoxCourses");
    InitFromXML(node);
}

GuiInfoBoxCourses::~GuiInfoBoxCourses() {
    namedChildren.clear();
}

void GuiInfoBoxCourses::InitFromXML(XMLData *node) {
    ReadInfoBoxNode(this, node, namedChildren);
}

KUIElement *GuiInfoBoxCourses::GetNamedChild(const std::string &childName) const {
    auto found = namedChildren.find(childName);
    return found != namedChildren.end() ? found->second : nullptr;
}

GuiText *GuiInfoBoxCourses::Text(const std::string &childName) const {
    KUIElement *child = GetNamedChild(childName);
    auto *text = dynamic_cast<GuiText *>(child);
    if (!text) DebugPrint(kChannelError, "GuiInfoBoxCourses: no text '%s'\n", childName.c_str());
    return text;
}

void GuiInfoBoxCourses::Fill(const CourseInfo &info) {
    if (GuiText *text = Text("TXT_COURSE")) text->SetStringValues(info.courseName, "", "");
    SetCost(info.costText);

    KUIElement *course = GetNamedChild("TXT_COURSE");
    KUIElement *cost = GetNamedChild("TXT_COST");
    KUIElement *boostLabel = GetNamedChild("TXT_BOOST_LABEL");
    KUIElement *prereqLabel = GetNamedChild("TXT_PREREQS_LABEL");
    KUIElement *lessons = GetNamedChild("TXT_LESSONS_REMAINING");

    int32_t row = Trunc(Bottom(course));
    MoveToRow(cost, row);
    row = Trunc(double(row) + (cost ? double(cost->getHeight()) : 0.0));
    MoveToRow(boostLabel, row);

    const float boxWidth = getWidth();
    auto *boostPanel = new KUIElement(this);
    boostPanel->setSize(boxWidth, float(StackInfoBoxLines(boostPanel, info.boostLines)));
    auto *prereqPanel = new KUIElement(this);
    prereqPanel->setSize(boxWidth, float(StackInfoBoxLines(prereqPanel, info.prereqLines)));

    row = Trunc(Bottom(boostLabel));
    boostPanel->setPosition(0.0f, float(row));
    row = Trunc(double(row) + double(boostPanel->getHeight()));
    MoveToRow(prereqLabel, row);
    row = Trunc(double(row) + (prereqLabel ? double(prereqLabel->getHeight()) : 0.0));
    prereqPanel->setPosition(0.0f, float(row));
    row = Trunc(double(row) + double(prereqPanel->getHeight()));
    MoveToRow(lessons, row);
    row = Trunc(double(row) + (lessons ? double(lessons->getHeight()) : 0.0));
    setSize(boxWidth, float(row));
}

void GuiInfoBoxCourses::SetCost(const std::string &text) {
    if (GuiText *cost = Text("TXT_COST")) cost->SetStringValues(text, "", "");
}

void GuiInfoBoxCourses::SetLessonsRemaining(int32_t count) {
    if (GuiText *lessons = Text("TXT_LESSONS_REMAINING")) lessons->SetStringValues(count, 0, 0);
}
