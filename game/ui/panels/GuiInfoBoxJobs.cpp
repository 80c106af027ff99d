#include "game/ui/panels/GuiInfoBoxJobs.h"

#include <cstdint>
#include <string>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

int32_t Trunc(double value) {
    return TessalyExtensions::TruncateToInt32(value);
}

// The layout comes from hand-edited data: a missing child counts as an
// element at (0, 0) of no size and is not moved.
double X(const KUIElement *element) {
    return element ? element->getX() : 0.0;
}

double Y(const KUIElement *element) {
    return element ? element->getY() : 0.0;
}

double Height(const KUIElement *element) {
    return element ? element->getHeight() : 0.0;
}

void Move(KUIElement *element, double x, double y) {
    if (element) element->setPosition(float(x), float(y));
}

void MoveToRow(KUIElement *element, double y) {
    if (element) element->setPosition(element->getX(), float(y));
}

} // namespace

GuiInfoBoxJobs::GuiInfoBoxJobs(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, nullptr) {
    addClassTag("GuiInfoBoxJobs");
    InitFromXML(node);
}

GuiInfoBoxJobs::~GuiInfoBoxJobs() {
    namedChildren.clear();
}

void GuiInfoBoxJobs::InitFromXML(XMLData *node) {
    ReadInfoBoxNode(this, node, namedChildren);
}

KUIElement *GuiInfoBoxJobs::GetNamedChild(const std::string &childName) const {
    auto found = namedChildren.find(childName);
    return found != namedChildren.end() ? found->second : nullptr;
}

GuiText *GuiInfoBoxJobs::Text(const std::string &childName) const {
    auto *text = dynamic_cast<GuiText *>(GetNamedChild(childName));
    if (!text) DebugPrint(kChannelError, "GuiInfoBoxJobs: no text '%s'\n", childName.c_str());
    return text;
}

std::string GuiInfoBoxJobs::ExpertBonusText(const std::vector<std::string> *bonusIds, int32_t expertRaise,
                                            bool expertReached) {
    std::string text;
    if (bonusIds) {
        for (const std::string &id : *bonusIds) {
            Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
            if (!record) {
                DebugPrint(kChannelError, "GuiInfoBoxJobs: no bonus record '%s'\n", id.c_str());
                continue;
            }
            text += record->GetName() + "\n";
        }
    }
    text += FontSystem::GetString(expertReached ? "JOB_EXPERT_BONUS_WAGE_EARNED" : "JOB_EXPERT_BONUS_WAGE",
                                  {std::to_string(expertRaise)});
    return text;
}

void GuiInfoBoxJobs::Fill(const JobInfo &info) {
    if (GuiText *text = Text("TXT_JOB")) text->SetStringValues(info.jobName, "", "");
    if (GuiText *text = Text("TXT_WAGE")) text->SetStringValues(info.basePay, 0, 0);
    // The shift's change of happiness, with its sign: a drain is a loss.
    if (GuiText *text = Text("TXT_HAPPINESS_DRAIN")) {
        const int64_t change = -static_cast<int64_t>(info.happinessDrain);
        text->SetStringValues((change > 0 ? "+" : "") + std::to_string(change), "", "");
    }
    if (GuiText *text = Text("TXT_LOCATION")) text->SetStringValues(info.location, "", "");

    // The old panels take the lines of the previous fill with them.
    delete prereqPanel;
    delete clothingPanel;
    prereqPanel = new KUIElement(this);
    clothingPanel = new KUIElement(this);

    if (GuiText *text = Text("TXT_EXPERTBONUS"))
        text->SetStringValues(ExpertBonusText(info.bonusIds, info.expertRaise, info.expertReached), "", "");

    KUIElement *prereqLabel = GetNamedChild("TXT_PREREQS");
    KUIElement *clothingLabel = GetNamedChild("TXT_RECOMMENDED_CLOTHING");
    SetShown(prereqLabel, false);
    SetShown(clothingLabel, false);
    const float boxWidth = getWidth();
    if (info.prereqLines) {
        SetShown(prereqLabel, true);
        prereqPanel->setSize(boxWidth, float(StackInfoBoxLines(prereqPanel, *info.prereqLines)));
    }
    if (info.clothingLines) {
        SetShown(clothingLabel, true);
        clothingPanel->setSize(boxWidth, float(StackInfoBoxLines(clothingPanel, *info.clothingLines)));
    }
    Layout();
}

void GuiInfoBoxJobs::Layout() {
    KUIElement *job = GetNamedChild("TXT_JOB");
    KUIElement *locationLabel = GetNamedChild("TXT_LOCATION_LABEL");
    KUIElement *location = GetNamedChild("TXT_LOCATION");
    KUIElement *line = GetNamedChild("line");
    KUIElement *wageLabel = GetNamedChild("TXT_WAGE_LABEL");
    KUIElement *wage = GetNamedChild("TXT_WAGE");
    KUIElement *bonusLabel = GetNamedChild("TXT_EXPERTBONUS_LABEL");
    KUIElement *bonus = GetNamedChild("TXT_EXPERTBONUS");
    KUIElement *drainLabel = GetNamedChild("TXT_HAPPINESS_DRAIN_LABEL");
    KUIElement *drain = GetNamedChild("TXT_HAPPINESS_DRAIN");
    KUIElement *prereqLabel = GetNamedChild("TXT_PREREQS");
    KUIElement *clothingLabel = GetNamedChild("TXT_RECOMMENDED_CLOTHING");

    MoveToRow(locationLabel, Y(job) + Height(job));
    MoveToRow(location, Y(locationLabel));
    MoveToRow(line, Y(location) + Height(location));

    // Wage and expert raise stand side by side; both values go one expert
    // label height below the labels' row.
    const int32_t top = Trunc(Y(line) + Height(line));
    const int32_t wageX = Trunc(X(wageLabel));
    const int32_t bonusX = Trunc(X(bonusLabel));
    const int32_t valueRow = Trunc(double(top) + Height(bonusLabel));
    Move(wageLabel, wageX, top);
    Move(wage, wageX, valueRow);
    Move(bonusLabel, bonusX, top);
    Move(bonus, bonusX, valueRow);

    MoveToRow(drainLabel, Y(bonus) + Height(bonus) + kDrainGap);
    MoveToRow(drain, Y(drainLabel) + Height(drainLabel));

    int32_t row = Trunc(Y(drain) + Height(drain) + kSectionGap);
    MoveToRow(prereqLabel, row);
    prereqPanel->setPosition(0.0f, float(double(row) + Height(prereqLabel)));

    row = Trunc(Y(prereqPanel) + Height(prereqPanel) + kSectionGap);
    MoveToRow(clothingLabel, row);
    clothingPanel->setPosition(0.0f, float(Y(clothingLabel) + Height(clothingLabel)));

    setSize(getWidth(), float(Trunc(Y(clothingPanel) + Height(clothingPanel) + kBottomMargin)));
}

int32_t GuiInfoBoxJobs::GetScrollWidth() {
    return Trunc(getWidth());
}

int32_t GuiInfoBoxJobs::GetScrollHeight() {
    return Trunc(getHeight());
}

int32_t GuiInfoBoxJobs::GetContentHeight() {
    return Trunc(getHeight());
}

KUIElement *GuiInfoBoxJobs::Construct(KUIElement *parent, XMLData *node) {
    return new GuiInfoBoxJobs(parent, node);
}

void GuiInfoBoxJobs::RegisterFactoryRow() {
    GuiFactory::Register("infobox", Construct);
}
