#include "tests/game/ui/hud/ShowFixture.h"

#include "game/framework/EEvents.h"

namespace hudtest {

void EventLog::Keep(EEvent *event) {
    names.push_back(event->GetName());
    if (auto *carrier = dynamic_cast<EEventElement *>(event)) elements.push_back(carrier->GetElement());
    if (auto *number = dynamic_cast<EEventInt *>(event)) numbers.push_back(number->GetInt());
}

} // namespace hudtest
