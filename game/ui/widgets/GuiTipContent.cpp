#include "game/ui/widgets/GuiTipContent.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/ui/widgets/LoadingIndicator.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/RGB.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/GuiItem.h"

namespace {

constexpr float kRowHeight = 25.0f;
// The room between a job's status line and the requirements heading.
constexpr float kStatusGap = 4.0f;

Datum *FindDatum(const std::string &id) {
    return g_database ? g_database->GetDatum(id) : nullptr;
}

// Prices are stored as negative money changes; the player reads them
// positive. The most negative amount has no positive twin and is held at
// the largest one.
std::string ShownPrice(int32_t money) {
    const int32_t shown =
        money == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -money;
    return FormatWithThousandsSeparator(shown);
}

void SetShown(GuiTip *tip, const char *elementName, bool shown) {
    if (KUIElement *element = tip->GetElement(elementName)) element->setVisible(shown, false);
}

// The y of a named element, or 0 (with a note) when the definition lacks it.
float ElementY(GuiTip *tip, const char *elementName) {
    if (KUIElement *element = tip->GetElement(elementName)) return element->getY();
    DebugPrint(kChannelError, "Tooltip '%s' has no element %s\n", tip->GetText().titleId.c_str(), elementName);
    return 0.0f;
}

// Where the rows of requirements start: below the "Requirements" line, at
// the no-requirements line's place, so that the first row never lies on
// the heading.
float RowsTop(GuiTip *tip) {
    const float headingY = ElementY(tip, "TXT_REQS");
    KUIElement *heading = tip->GetElement("TXT_REQS");
    KUIElement *none = tip->GetElement("TXT_NOREQS");
    const float below = headingY + (heading ? heading->getHeight() : 0.0f);
    return std::max(below, none ? none->getY() : below);
}

// One row of a check list from the tooltip's sub-template, ticked when met;
// null (with a note) when the definition lacks the sub-template.
GuiCheckLabel *AddRow(GuiTip *tip, KUIElement *list, const char *templateName, bool met, float y) {
    XMLData *node = tip->GetTemplate(templateName);
    if (!node) {
        DebugPrint(kChannelError, "Tooltip '%s' has no template %s\n", tip->GetText().titleId.c_str(),
                   templateName);
        return nullptr;
    }
    auto *row = new GuiCheckLabel(list, met, node);
    row->setPosition(0.0f, y);
    return row;
}

// Shows the record's picture in the optional "ITEM_ICON", fitted to 70
// pixels; null when the definition has no icon.
// Item and course icons keep the loading indicator quiet while their
// pictures load; job icons do not.
GuiItem *ShowIcon(GuiTip *tip, const std::string &id, bool timed) {
    auto *icon = dynamic_cast<GuiItem *>(tip->GetElement("ITEM_ICON"));
    if (!icon) return nullptr;
    if (timed) LoadingIndicator::StartTimer();
    icon->SetItemSprite(id);
    if (timed) LoadingIndicator::StopTimer();
    icon->AlignSprites(70);
    return icon;
}

// The colour entry "pick0" of the item's palette, read without touching
// the shared data; null when the item has no palette or no such entry.
XMLData *FirstPick(const std::string &id) {
    XMLData *asset = g_database ? g_database->GetPalette(id) : nullptr;
    XMLData *palette = asset ? asset->GetChild("palette") : nullptr;
    for (int i = 0; palette && i < palette->GetChildCount(); i++) {
        XMLData *entry = palette->ChildAt(i);
        if (entry && entry->GetName() == "color" && entry->HasProperty("name") &&
            entry->GetProperty("name") == "pick0")
            return entry;
    }
    return nullptr;
}

void NoteMissingRecord(const GuiTip *tip, const std::string &id) {
    DebugPrint(kChannelError, "Tooltip '%s': no record %s\n", tip->GetText().titleId.c_str(), id.c_str());
}

} // namespace

// [SECTION] Item

void GuiTipItem::SetText(NotificationText newText) {
    GuiTip::SetText(std::move(newText));
    GuiItem *icon = ShowIcon(this, GetText().bodyId, true);
    if (!icon) return;
    // Without a first pick the icon keeps the colours its picture came with.
    if (XMLData *pick = FirstPick(GetText().bodyId)) icon->SetColors(RGB4::ReadFromXML(pick));
}

// [SECTION] Upgrade

void GuiTipUpgrade::SetText(NotificationText newText) {
    if (Datum *upgrade = FindDatum(newText.bodyId)) {
        std::vector<std::string> values;
        TessalyExtensions::AddValueString(upgrade->GetName(), values);
        TessalyExtensions::AddValueString(ShownPrice(upgrade->money), values);
        TessalyExtensions::AddValueInt(upgrade->happiness, values);
        TessalyExtensions::AddValueInt(g_player ? g_player->GetUpgradeSessionsRemaining(upgrade->id) : 0,
                                       values);
        newText.values = std::move(values);
    } else {
        NoteMissingRecord(this, newText.bodyId);
    }
    GuiTip::SetText(std::move(newText));
    SetShown(this, "TXT_COST", false);
    // Lays the frame out again for the size the contents left.
    setSize(getWidth(), getHeight());
}

// [SECTION] Check lists

KUIElement *GuiTipWithRequirements::GetRequirements() const {
    return requirementsBuild == GetContentBuilds() ? requirements : nullptr;
}

void GuiTipWithRequirements::DropRequirements(int32_t descriptor) {
    // A rebuild of the contents has deleted an older list with them.
    if (KUIElement *list = GetRequirements()) PendingGarbage::Add(descriptor, list);
    requirements = nullptr;
    requirementsBuild = -1;
}

KUIElement *GuiTipWithRequirements::MakeRequirements(float top) {
    if (!GetContent()) return nullptr;
    // The rows start at the heading's column, so their marks stand inside
    // the frame like the texts above them.
    KUIElement *heading = GetElement("TXT_REQS");
    requirements = new KUIElement(GetContent());
    requirements->setPosition(heading ? heading->getX() : 0.0f, top);
    requirements->setSize(1.0f, 1.0f);
    requirementsBuild = GetContentBuilds();
    return requirements;
}

// [SECTION] Course

void GuiTipCourse::SetText(NotificationText newText) {
    auto *course = dynamic_cast<DatumCourse *>(FindDatum(newText.bodyId));
    if (course) {
        std::vector<std::string> values;
        TessalyExtensions::AddValueString(course->GetName(), values);
        // During a sale the price says what it was before.
        const int32_t salePrice = SaleManager::getSalePrice(course);
        TessalyExtensions::AddValueString(
            salePrice == course->money
                ? ShownPrice(salePrice)
                : FontSystem::GetString("PRICE_WAS", {ShownPrice(salePrice), ShownPrice(course->money)}),
            values);
        TessalyExtensions::AddValueInt(g_player ? g_player->GetCourseSessionsRemaining(course->id) : 0,
                                       values);
        newText.values = std::move(values);
    }
    DropRequirements(400);
    GuiTip::SetText(std::move(newText));
    if (!course) {
        NoteMissingRecord(this, GetText().bodyId);
        return;
    }

    const float reqsY = RowsTop(this);
    int32_t tipHeight = static_cast<int32_t>(ElementY(this, "TXT_REQS") + static_cast<float>(GetAutoHeightExtra()));
    if (!(g_player && g_player->HasStartedCourse(course->id))) {
        tipHeight = static_cast<int32_t>(reqsY + static_cast<float>(GetAutoHeightExtra()));
        KUIElement *list = MakeRequirements(reqsY);
        ShowIcon(this, course->id, true);
        int32_t rows = 0;
        for (const std::string &id : course->prerequisites) {
            Datum *requirement = FindDatum(id);
            if (!requirement) {
                NoteMissingRecord(this, id);
                continue;
            }
            if (!list) break;
            const bool met = g_player && g_player->HasRequirement(requirement->id);
            GuiCheckLabel *row =
                AddRow(this, list, "TEMPLATE_REQ_ITEM", met, kRowHeight * static_cast<float>(rows));
            if (!row) break;
            if (row->GetLabel()) row->GetLabel()->SetStringValues(requirement->GetDescription(), "", "");
            rows++;
        }
        for (const char *shown : {"TXT_COST", "TXT_TOENROLL", "TXT_CLASSES", "TXT_REQS"})
            SetShown(this, shown, true);
        SetShown(this, "TXT_NOREQS", course->prerequisites.empty());
        tipHeight += 25 * (course->prerequisites.empty() ? 1 : rows);
    } else {
        for (const char *hidden : {"TXT_COST", "TXT_TOENROLL", "TXT_REQS", "TXT_NOREQS"})
            SetShown(this, hidden, false);
        const bool completed = g_player->HasCompletedCourse(course->id);
        SetShown(this, "TXT_CLASSES", !completed);
        if (completed)
            tipHeight = static_cast<int32_t>(ElementY(this, "TXT_NAME") +
                                             static_cast<float>(GetAutoHeightExtra()) + 25.0f);
    }
    setSize(getWidth(), static_cast<float>(tipHeight));
}

// [SECTION] Job

void GuiTipJob::ShowStatus(const DatumJob &job) {
    auto *status = dynamic_cast<GuiText *>(GetElement("TXT_STATUS"));
    KUIElement *heading = GetElement("TXT_REQS");
    if (!status || !heading) return;
    // The same questions the board asks to mark the row.
    const char *stringId = nullptr;
    if (g_player && g_player->GetJobID() == job.id)
        stringId = "TIP_JOB_CURRENT";
    else if (!(g_player && g_player->QualifiesFor(job.id)))
        stringId = "TIP_JOB_LOCKED";
    const bool shown = stringId && status->SetStringID(stringId);
    status->setVisible(shown, false);
    // The requirements follow the line's wrapped text, or take its place;
    // the no-requirements line keeps its distance from the heading.
    const float headingY = shown ? status->getY() + status->getTextHeight() + kStatusGap : status->getY();
    const float moved = headingY - heading->getY();
    heading->setPosition(heading->getX(), headingY);
    if (KUIElement *none = GetElement("TXT_NOREQS")) none->setPosition(none->getX(), none->getY() + moved);
}

void GuiTipJob::SetText(NotificationText newText) {
    auto *job = dynamic_cast<DatumJob *>(FindDatum(newText.bodyId));
    Datum *building = job ? FindDatum(job->GetBuildingID()) : nullptr;
    if (job) {
        std::vector<std::string> values;
        TessalyExtensions::AddValueString(job->GetName(), values);
        // The wage the player would earn in it now, as the job board's row
        // and details give it: an expert's raise is in it.
        TessalyExtensions::AddValueInt(g_player ? g_player->GetWageInJob(job->id) : job->money, values);
        TessalyExtensions::AddValueString(building ? building->GetName() : std::string(), values);
        newText.values = std::move(values);
    }
    DropRequirements(200);
    GuiTip::SetText(std::move(newText));
    if (!job) {
        NoteMissingRecord(this, GetText().bodyId);
        return;
    }

    ShowStatus(*job);
    const float reqsY = RowsTop(this);
    KUIElement *list = MakeRequirements(reqsY);
    ShowIcon(this, job->GetBuildingID(), false);
    float rowY = 0.0f;
    bool anyRow = false;
    auto added = [&](GuiCheckLabel *row) {
        if (!row) return false;
        rowY += kRowHeight;
        anyRow = true;
        return true;
    };
    struct TraitRow {
        int32_t required;
        const char *templateName;
        const char *trait;
    };
    for (const TraitRow &trait : {TraitRow{job->intelligence, "TEMPLATE_REQ_INTEL", "intelligence"},
                                  TraitRow{job->charisma, "TEMPLATE_REQ_CHARM", "charisma"},
                                  TraitRow{job->practicality, "TEMPLATE_REQ_PRACT", "practicality"}}) {
        if (trait.required <= 0 || !list) continue;
        const bool met = g_player && g_player->GetTrait(trait.trait) >= static_cast<float>(trait.required);
        GuiCheckLabel *row = AddRow(this, list, trait.templateName, met, rowY);
        if (added(row) && row->GetLabel()) row->GetLabel()->SetStringValues(trait.required, 0, 0);
    }
    for (const std::string &id : job->prerequisites) {
        Datum *requirement = FindDatum(id);
        if (!requirement) {
            NoteMissingRecord(this, id);
            continue;
        }
        if (!list) break;
        std::string label;
        switch (requirement->type) {
        case DATUM_TYPE_JOB:
            label = FontSystem::GetString("WORK_EXPERT_LABEL") + requirement->GetName();
            break;
        case DATUM_TYPE_ITEM:
        case DATUM_TYPE_UNIV:
        case DATUM_TYPE_COLLEGE:
        case DATUM_TYPE_GYM:
            label = requirement->GetDescription();
            break;
        default:
            label = requirement->GetName();
            break;
        }
        const bool met = g_player && g_player->HasRequirement(requirement->id);
        GuiCheckLabel *row = AddRow(this, list, "TEMPLATE_REQ_ITEM", met, rowY);
        if (added(row) && row->GetLabel()) row->GetLabel()->SetStringValues(label, "", "");
    }

    const float extra = static_cast<float>(GetAutoHeightExtra());
    SetShown(this, "TXT_NOREQS", !anyRow);
    setSize(getWidth(), extra + reqsY + (anyRow ? rowY : kRowHeight));
}
