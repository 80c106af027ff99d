#include "game/sim/characters/CityServices.h"

#include "game/framework/Datum.h"

namespace {
CityServices noCity;
CityServices *installedCity = nullptr;
} // namespace

int32_t CityServices::SalePrice(Datum *record) {
    return record ? record->money : 0;
}

CityServices &CityServices::Get() {
    return installedCity ? *installedCity : noCity;
}

void CityServices::Install(CityServices *services) {
    installedCity = services;
}
