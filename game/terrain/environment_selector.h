#pragma once
// Gives the terrain builder the current area's blocks and ranges before it lays anything.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/terrain/environment_data.h"

namespace tc {

class EnvironmentBuilderServant;

/// Beside the terrain builder: copies the `EnvironmentData` whose name is the current area's
/// into the builder's own fields at creation, so one run scene serves every area.
class EnvironmentSelector : public Component {
  TC_COMPONENT(EnvironmentSelector, Component)
  Ref<EnvironmentBuilderServant> builder;  // empty: the builder on this object
  std::vector<AssetRef<EnvironmentData>> environments;

  template <class D>
  static void Describe(D& d) {
    d.Field("builder", &EnvironmentSelector::builder);
    d.Field("environments", &EnvironmentSelector::environments);
  }

  /// Applies the current area's settings (runs before the builder's first frame).
  void Created() override;
  /// Copies `data` into the builder; the bag starts empty so it refills from the new blocks.
  void Apply(const EnvironmentData& data);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "game/terrain/environment_builder_servant.h"
