#include "game/ui/screens/popups/ViewPopupNewJobs.h"

#include <cmath>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"

namespace {

void SetTextValues(KUIElement *element, const std::string &value0, const std::string &value1) {
    if (element && element->hasClassTag("GuiText"))
        static_cast<GuiText *>(element)->SetStringValues(value0, value1, "");
}

} // namespace

ViewPopupNewJobs::ViewPopupNewJobs(std::string popupStyle, std::string title, std::vector<std::string> jobIds)
    : ViewPopup(std::move(popupStyle), std::move(title), "", "", jobIds), jobs(std::move(jobIds)) {
    ViewPopupNewJobs::BuildPopup();
}

void ViewPopupNewJobs::BuildPopup() {
    auto found = localTemplates.find("TEMPLATE_NEW_JOB");
    XMLData *row = found == localTemplates.end() ? nullptr : found->second;
    if (!row) {
        KMiscTools::logLine("ViewPopupNewJobs: \"%s\" has no \"TEMPLATE_NEW_JOB\"; no rows are made",
                            style.c_str());
        return;
    }
    const int32_t startingX = IntProperty(row, "startingX");
    const int32_t startingY = IntProperty(row, "startingY");
    const int32_t padding = IntProperty(row, "backgroundSizePadding");
    float rowY = static_cast<float>(startingY);

    if (KUIElement *congrats = Required("TXT_JOB_CONGRATS", "GuiText"))
        static_cast<GuiText *>(congrats)->SetStringValues(std::vector<std::string>{
            FontSystem::GetString(jobs.size() >= 2 ? "ALERT_NEWJOB1_PLURAL" : "ALERT_NEWJOB1_SINGULAR")});

    for (const std::string &jobId : jobs) {
        Datum *record = g_database ? g_database->GetDatum(jobId) : nullptr;
        if (!record) continue;
        Datum *building = nullptr;
        if (auto *job = dynamic_cast<DatumJob *>(record))
            building = g_database->GetDatum(job->GetBuildingID());

        auto *line = new KUIElement(subContainer);
        for (XMLData *node = row->FirstChild(); node; node = row->NextChild()) {
            KUIElement *widget = GuiFactory::Create(node, line, nullptr);
            if (!widget) continue;
            const std::string widgetName = widget->getName() ? widget->getName() : "";
            if (widgetName == "TXT_JOB_NAME")
                SetTextValues(widget, record->GetName(), "");
            else if (widgetName == "TXT_JOB_DESCRIPTION" && building)
                SetTextValues(widget, building->GetName(), building->GetDescription());
        }
        FitSizeToChildren(line);
        line->setPosition(static_cast<float>(startingX), rowY);
        rowY = std::trunc(rowY + line->getHeight());
    }

    KUIElement *message = Required("TXT_MESSAGE4", "GuiText");
    if (!message) return;
    message->setPosition(message->getX(), rowY);
    const float h = std::trunc(rowY + message->getHeight() + static_cast<float>(padding));
    setSize(getWidth(), h);

    if (KUIElement *exit = Required("BTN_EXIT", "GuiButton"))
        exit->setPosition(exit->getX(), h + exit->getY());
}
