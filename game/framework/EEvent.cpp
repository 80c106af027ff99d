#include "game/framework/EEvent.h"

#include <utility>

EEvent::EEvent(std::string theName) : name(std::move(theName)) {}

EEvent::~EEvent() = default;

EEvent *EEvent::Clone() const { return new EEvent(name); }
