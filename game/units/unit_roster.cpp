#include "game/units/unit_roster.h"

#include <algorithm>

namespace tc {

void UnitRoster::Add(UnitBase* unit) { units_.push_back(unit); }

void UnitRoster::Remove(UnitBase* unit) { std::erase(units_, unit); }

}  // namespace tc
