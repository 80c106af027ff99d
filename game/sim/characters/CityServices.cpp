#include "game/sim/characters/CityServices.h"

#include "game/framework/Datum.h"

namespace {
CityServices noCity;
CityServices *installedCity = nullptr;
int32_t cityDayIndex = 0;
} // namespace

int32_t &g_currentDay = cityDayIndex;

int32_t CityServices::SalePrice(Datum *record) {
    return record ? record->money : 0;
}

CityServices &CityServices::Get() {
    return installedCity ? *installedCity : noCity;
}

void CityServices::Install(CityServices *services) {
    installedCity = services;
}
