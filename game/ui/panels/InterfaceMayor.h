// InterfaceMayor: the campaign panel of a building screen (the campaign
// tab), layout "mayor" of "bldg_mayor". For the district of the building the
// player stands in it shows the days to the election and a table of the
// district's candidates with their shares of its popularity, the player
// always among the rows. The campaign button appears once the player has 3
// phoneable friends, the debate club course and a charisma of 350; until
// then the help text names what is missing. Once qualified, the panel
// never tests again. A campaign costs energy and happiness and adds the
// player's charisma to the player's popularity in the district; the
// conditions and the campaign are the simulation's (MayorCampaign), shared
// with the politics screen. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfaceMayor : public Interface {
public:
    // Candidate rows shown before the player's place is made sure of.
    static constexpr int32_t kRowsBeforePlayer = 6;

    explicit InterfaceMayor(KUIElement *parentElement);
    ~InterfaceMayor() override;
    InterfaceMayor(const InterfaceMayor &) = delete;
    InterfaceMayor &operator=(const InterfaceMayor &) = delete;

    void Init();
    // Tests the campaign conditions (until they have held once) and sets the
    // button and the help text; not silent, a qualified player raises
    // "EVENT_MAYORAL_CAMPAIGN_UNLOCKED".
    void UpdateCampaignStatus(bool silent);
    // The candidate table of the current building's district: at most 7
    // rows, by popularity then name, the player always shown.
    void BuildPopularityGrid();
    void AddCandidateRow(const std::string &candidateName, float share, bool isPlayer);
    // "EVENT_POLITICS_CAMPAIGN": campaigns here, then tells the player how
    // their share of the district's support moved.
    void OnCampaign(EEvent *event);
    // The player's share of the district's support in percent, as the table
    // shows it (0 when nobody has any).
    float PlayerShare() const;

    // "main"."GRID_POPULARITY"; not owned.
    GuiGridArea *popularityGrid = nullptr;
    bool campaignQualified = false;

private:
    // A text built from the panel's template of the name, or null.
    GuiText *MakeText(const char *templateName);
};
