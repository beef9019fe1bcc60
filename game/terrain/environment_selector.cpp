/*
 * Matches the current area's name against the listed terrain settings when the component is
 * created and writes the match over the builder's own fields; when nothing matches, the builder
 * keeps the values it already had.
 */
#include "game/terrain/environment_selector.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/terrain/current_area.h"
#include "game/terrain/environment_builder_servant.h"

namespace tc {

TC_REGISTER_COMPONENT(EnvironmentSelector);
TC_REGISTER_DATA_ASSET(EnvironmentData);

void EnvironmentSelector::Created() {
  if (!builder) builder = GetComponent<EnvironmentBuilderServant>();
  if (!builder) {
    Log::Warning("Environment selector on {} has no terrain builder", object().Path());
    return;
  }
  const char* area = CurrentArea::Name(CurrentArea::Get());
  // Names are compared exactly and empty references are skipped; the first match wins, so a later
  // entry with the same name is not reached.
  for (const auto& e : environments)
    if (e && e->environmentName == area) return Apply(*e);
  Log::Warning("Environment selector on {} has no terrain for {}; keeping the builder's own", object().Path(), area);
}

void EnvironmentSelector::Apply(const EnvironmentData& data) {
  EnvironmentBuilderServant* b = builder.Get();
  if (!b) return;
  b->blocks = data.blocks;
  b->spawningPool.clear();
  b->minGround = data.minGround;
  b->maxGround = data.maxGround;
  b->randomHeights = data.randomHeights;
  b->minGap = data.minGap;
  b->maxGap = data.maxGap;
  b->randomGaps = data.randomGaps;
}

}  // namespace tc
