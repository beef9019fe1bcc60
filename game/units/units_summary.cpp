// The "units" section of a headless run's summary: every unit still in the world at the end,
// alive or dead, in creation order, each with the state its animator plays.
#include "engine/anim/animator.h"
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/units/unit_base.h"

namespace tc {
namespace {

std::string AnimState(const UnitBase& u) {
  const Animator* a = u.GetComponent<Animator>();
  if (!a) a = u.object().GetComponentInChildren<Animator>();
  return a ? a->CurrentStateName() : std::string();
}

Json UnitsSection(World& world) {
  auto units = world.FindAll<UnitBase>();
  if (units.empty()) return nullptr;
  Json list = Json::array();
  for (UnitBase* u : units)
    list.push_back({{"path", u->object().Path()},
                    {"unitName", u->unitName},
                    {"hp", u->hp},
                    {"maxHp", u->maxHp},
                    {"isDead", u->isDead},
                    // Height of the unit's scale: a flip turns only its width.
                    {"scale", u->object().lossyScale().y},
                    // The unit's own animator, or its art's below it; "" without one.
                    {"animState", AnimState(*u)}});
  return list;
}

[[maybe_unused]] const bool kUnitsSection = RunSummary::AddProvider("units", UnitsSection);

}  // namespace
}  // namespace tc
