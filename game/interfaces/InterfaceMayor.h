// InterfaceMayor: the campaign panel of a building screen (tab 3), layout
// "mayor". For now the panel and a status refresh that does nothing; the
// campaign work fills it in.
#pragma once

#include <string>

#include "game/interfaces/Interface.h"

class InterfaceMayor : public Interface {
public:
    explicit InterfaceMayor(KUIElement *parentElement);
    ~InterfaceMayor() override;
    InterfaceMayor(const InterfaceMayor &) = delete;
    InterfaceMayor &operator=(const InterfaceMayor &) = delete;

    // Refreshes the campaign status; for now nothing to refresh.
    void UpdateCampaignStatus(bool animate);
};
