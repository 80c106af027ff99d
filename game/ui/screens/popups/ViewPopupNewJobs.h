// ViewPopupNewJobs: a popup that lists jobs that have just opened, one row
// per job from the template's "TEMPLATE_NEW_JOB" with the job's name and its
// workplace; the panel grows to hold the rows. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/ui/screens/popups/ViewPopup.h"

class ViewPopupNewJobs : public ViewPopup {
public:
    // The job record ids are also the popup's values, so every text is
    // first given them; the rows then replace the values they fill.
    ViewPopupNewJobs(std::string popupStyle, std::string title, std::vector<std::string> jobIds);
    ~ViewPopupNewJobs() override = default;

    // Adds the rows and grows the panel; the base build has run.
    void BuildPopup() override;

    // In the order given.
    std::vector<std::string> jobs;
};
