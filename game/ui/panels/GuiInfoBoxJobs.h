// GuiInfoBoxJobs: the description box of the job board's selected job: its
// name and building, the pay and the expert raise, the happiness it costs,
// what it requires and which clothes it rewards. Read from a layout node
// like the course box (ReadInfoBoxNode). Each Fill replaces the two line
// panels, writes the texts and lays the box out from top to bottom, ending
// with its height; a section without lines keeps its label's height and gap.
// It is also scrollable content, so a scroll box can show it; the element
// base comes first, so element casts of the box stay valid. The factory
// builds it from "infobox". Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/IScrollable.h"

class GuiText;
class XMLData;

// What a job box shows. The line lists are handed over (Fill makes their
// lines children of the box's panels); a null list leaves its section
// without lines, as does a null bonus id list for the bonus names.
struct JobInfo {
    std::string jobName;
    // The display name of the job's building.
    std::string location;
    // The wage of one shift as the reader would earn it now: with the raise
    // of a job he is an expert of.
    int32_t basePay = 0;
    // The wage at level 1 minus the wage at level 0.
    int32_t expertRaise = 0;
    // The reader is an expert of the job: the raise is in the wage already.
    bool expertReached = false;
    int32_t happinessDrain = 0;
    // Not shown by the box.
    std::string description;
    const std::vector<KUIElement *> *prereqLines = nullptr;
    const std::vector<std::string> *bonusIds = nullptr;
    const std::vector<KUIElement *> *clothingLines = nullptr;
    // Not shown by the box.
    float clothingRate = 0.0f;
};

class GuiInfoBoxJobs : public GuiSprite, public IScrollable {
public:
    static constexpr int32_t kDrainGap = 5;
    static constexpr int32_t kSectionGap = 15;
    static constexpr int32_t kBottomMargin = 30;

    GuiInfoBoxJobs(KUIElement *parentElement, XMLData *node);
    ~GuiInfoBoxJobs() override;
    GuiInfoBoxJobs(const GuiInfoBoxJobs &) = delete;
    GuiInfoBoxJobs &operator=(const GuiInfoBoxJobs &) = delete;

    void InitFromXML(XMLData *node);
    void Fill(const JobInfo &info);
    // The record names of the bonus ids, one a line (an id that names no
    // record is left out), then the localised "JOB_EXPERT_BONUS_WAGE" with
    // the raise as a plain decimal.
    static std::string ExpertBonusText(const std::vector<std::string> *bonusIds, int32_t expertRaise,
                                       bool expertReached = false);

    KUIElement *GetNamedChild(const std::string &childName) const;

    // [SECTION] Scrollable content: the box itself, its size truncated.
    KUIElement *GetScrollElement() override { return this; }
    int32_t GetScrollWidth() override;
    int32_t GetScrollHeight() override;
    int32_t GetContentHeight() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "infobox" tag with the GUI factory.
    static void RegisterFactoryRow();

    // Not owned: the elements are children of the box.
    std::map<std::string, KUIElement *> namedChildren;
    // Children of the box, replaced by each Fill.
    KUIElement *prereqPanel = nullptr;
    KUIElement *clothingPanel = nullptr;

private:
    GuiText *Text(const std::string &childName) const;
    void Layout();
};
