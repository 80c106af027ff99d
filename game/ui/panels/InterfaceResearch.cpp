#include "game/ui/panels/InterfaceResearch.h"

#include <algorithm>
#include <cmath>

#include "game/sim/characters/Player.h"
#include "game/sim/characters/Progress.h"
#include "game/sim/city/ResearchManager.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

InterfaceResearch::InterfaceResearch(KUIElement *parentElement)
    : Interface(parentElement, "bldg_university", "research") {
    init();
}

InterfaceResearch::~InterfaceResearch() = default;

bool InterfaceResearch::Qualifies() {
    return player && player->QualifiesFor("RESEARCH_GENERIC");
}

void InterfaceResearch::init() {
    if (Qualifies()) {
        EventHandler::appendMemberCallback("EVENT_RESEARCH", this, &InterfaceResearch::OnResearch);
        Refresh();
    } else {
        if (KUIElement *with = container("hasPHD")) with->setVisible(false, false);
        if (KUIElement *without = container("noPHD")) without->setVisible(true, false);
    }
    EventHandler::appendMemberCallback("EVENT_COURSE_COMPLETED", this, &InterfaceResearch::OnCourseCompleted);
}

int32_t InterfaceResearch::TestsLeft(const Progress &progress, float intelligence) {
    if (progress.thresholds.empty()) return 0;
    // Traits clamp at 0: a zero intelligence still researches one point a
    // turn, and dividing by it would overflow the conversion.
    const float perTest = std::max(intelligence, 1.0f);
    const float rest = static_cast<float>(progress.thresholds.front()) - static_cast<float>(progress.current);
    const int32_t tests = TessalyExtensions::TruncateToInt32(static_cast<double>(std::ceil(rest / perTest)));
    return std::max(tests, 0);
}

void InterfaceResearch::Refresh() {
    if (!player) return;
    const Progress progress = player->GetResearchProgress();
    const int32_t tests = TestsLeft(progress, player->GetTrait("intelligence"));

    const bool qualifies = Qualifies();
    if (KUIElement *with = container("hasPHD")) with->setVisible(qualifies, false);
    if (KUIElement *without = container("noPHD")) without->setVisible(!qualifies, false);

    if (auto *text = dynamic_cast<GuiText *>(element("hasPHD", "TXT_TESTS")))
        text->SetStringValues(tests, 0, 0);
    const int32_t wins = g_researchManager ? g_researchManager->countLocalWins("PLAYER") : 0;
    if (auto *text = dynamic_cast<GuiText *>(element("hasPHD", "TXT_COMPLETED")))
        text->SetStringValues(wins, 0, 0);

    float target = 0.0f;
    if (!progress.thresholds.empty() && progress.thresholds.front() > 0) {
        const float threshold = static_cast<float>(progress.thresholds.front());
        const float current = static_cast<float>(progress.current);
        target = current >= threshold ? 1.0f : current / threshold;
    }
    if (auto *meter = dynamic_cast<GuiMeter *>(element("hasPHD", "MTR_PROGRESS")))
        meter->SetValue(target, true, false);

    int32_t days = g_researchManager ? g_researchManager->daysUntilNominations : kNominationPeriod;
    if (days == 0) days = kNominationPeriod;
    if (auto *text = dynamic_cast<GuiText *>(element("hasPHD", "TXT_KNOBEL")))
        text->SetStringValues(days, 0, 0);
}

void InterfaceResearch::OnResearch(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    player->Research();
    Refresh();
}

void InterfaceResearch::OnCourseCompleted(EEvent *) {
    Refresh();
}
