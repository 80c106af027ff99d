#include "game/framework/EEvent.h"

#include <utility>

EEvent::EEvent(std::string name) : name(std::move(name)) {}

EEvent::~EEvent() = default;

EEvent *EEvent::Clone() const { return new EEvent(name); }
