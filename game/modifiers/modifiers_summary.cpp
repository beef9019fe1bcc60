// The "shatter" section of a headless run's summary: what the sprite shatterers broke.
#include "engine/core/summary.h"
#include "game/modifiers/shatter_record.h"

namespace tc {
namespace {

Json ShatterSection(World& world) {
  const ShatterRecord* r = world.FindSystem<ShatterRecord>();
  if (!r) return nullptr;
  return {{"explosions", r->explosions}, {"fragments", r->fragments}, {"fragmentUnits", r->fragmentUnits}};
}

[[maybe_unused]] const bool kShatterSection = RunSummary::AddProvider("shatter", ShatterSection);

}  // namespace
}  // namespace tc
