#pragma once
// The run's objective bars during a campaign stage: one bar per objective, filling as the run
// gets closer and counting down what is left.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tc {

class ObjectiveBar : public Component {
  TC_COMPONENT(ObjectiveBar, Component)
  Ref<Text> desc;
  std::string desc1;
  std::string desc2;
  /// Filled by progress over target.
  Ref<Image> fill;
  float currentValue = 0;
  float maxValue = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("desc", &ObjectiveBar::desc);
    d.Field("desc1", &ObjectiveBar::desc1);
    d.Field("desc2", &ObjectiveBar::desc2);
    d.Field("fill", &ObjectiveBar::fill);
    d.Field("currentValue", &ObjectiveBar::currentValue);
    d.Field("maxValue", &ObjectiveBar::maxValue);
  }

  /// Remembers both words and shows the whole goal: desc1, the target, desc2.
  void SetDesc(const std::string& first, const std::string& second);
  /// Fills by `newValue` of the target and shows what is left, or "Complete!" once reached.
  void UpdateBar(float newValue);
  void SetMax(float max) { maxValue = max; }
  /// The text the bar shows now.
  std::string Shown() const;
};

/// On the run's heads-up display: hides itself outside a stage, else sets up one bar per objective
/// of the current stage (hiding the spare ones) and updates them every frame.
class CampaignObjectiveTracker : public Component {
  TC_COMPONENT(CampaignObjectiveTracker, Component)
  std::vector<Ref<ObjectiveBar>> objectiveBars;

  template <class D>
  static void Describe(D& d) {
    d.Field("objectiveBars", &CampaignObjectiveTracker::objectiveBars);
  }

  void FirstFrame() override;
  void Frame() override;

 private:
  bool inStage_ = false;
};

}  // namespace tc
