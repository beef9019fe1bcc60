#pragma once
// The menu's area progress and locks.
#include <vector>

#include "engine/core/component.h"
#include "game/units/linkable_stat.h"

namespace tc {

class SceneObject;
class Text;
class Image;

/// Feeds the area-progress displays (stat 0 Swamp, 1 Mountain, 2 City; 5 stages each) and hides
/// the lock of an area once the area before it has all five stages completed.
class GameSelector : public Component, public LinkableStat {
  TC_COMPONENT(GameSelector, Component)
  float swampProgress = 0;
  float mountainProgress = 0;
  float cityProgress = 0;
  Ref<SceneObject> mountainBlocker;
  Ref<SceneObject> cityBlocker;
  /// Optional: each area's "done / 5" text and fill bar, Swamp, Mountain, City in order.
  std::vector<Ref<Text>> progressTexts;
  std::vector<Ref<Image>> progressFills;

  template <class D>
  static void Describe(D& d) {
    d.Field("swampProgress", &GameSelector::swampProgress);
    d.Field("mountainProgress", &GameSelector::mountainProgress);
    d.Field("cityProgress", &GameSelector::cityProgress);
    d.Field("mountainBlocker", &GameSelector::mountainBlocker);
    d.Field("cityBlocker", &GameSelector::cityBlocker);
    d.Field("progressTexts", &GameSelector::progressTexts);
    d.Field("progressFills", &GameSelector::progressFills);
    d.Method("LoadData", &GameSelector::LoadData);
  }

  static constexpr int kStagesPerArea = 5;

  void FirstFrame() override { LoadData(); }
  /// Reads each area's progress from the campaign and shows or hides the locks.
  void LoadData();

  float GetStat(int statId) override;
  float GetMaxStat(int statId) override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
