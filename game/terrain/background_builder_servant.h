#pragma once
// Lays background pieces one after the other ahead of the tracked object.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/data/content.h"

namespace tc {

class SceneObject;

/// The run scene's background builder: at most one piece per frame, each a random template.
class BackgroundBuilderServant : public Component {
  TC_COMPONENT(BackgroundBuilderServant, Component)
  std::vector<AssetRef<ObjectTemplate>> backgrounds;
  float backgroundSize = 0;  // world units: length of one piece
  Ref<SceneObject> trackerPosition;
  float lastBackgroundPos = 0;  // world units: where the next piece goes
  float backgroundYPos = 0;     // world units: height of every piece
  Ref<SceneObject> environmentTransform;

  template <class D>
  static void Describe(D& d) {
    d.Field("backgrounds", &BackgroundBuilderServant::backgrounds);
    d.Field("backgroundSize", &BackgroundBuilderServant::backgroundSize);
    d.Field("trackerPosition", &BackgroundBuilderServant::trackerPosition);
    d.Field("lastBackgroundPos", &BackgroundBuilderServant::lastBackgroundPos);
    d.Field("backgroundYPos", &BackgroundBuilderServant::backgroundYPos);
    d.Field("environmentTransform", &BackgroundBuilderServant::environmentTransform);
  }

  /// Lays the next piece once the tracker has passed `lastBackgroundPos`.
  void Frame() override;
  /// Creates one background, drawn uniformly from `backgrounds`, at `position`.
  SceneObject* SpawnBackground(Vec2 position);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
