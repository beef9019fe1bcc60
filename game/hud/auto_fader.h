#pragma once
// A panel that fades itself out after a wait, on real time.
#include "engine/core/component.h"

namespace tc {

class UIGroup;

/// On its first frame waits `waitTime` real seconds, then fades its group to 0 over about
/// `dissapearTime` seconds in 0.01 s steps. The panel's object stays.
class AutoFader : public Component {
  TC_COMPONENT(AutoFader, Component)
  Ref<UIGroup> grp;
  float waitTime = 0;       // seconds
  float dissapearTime = 1;  // seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("grp", &AutoFader::grp);
    d.Field("waitTime", &AutoFader::waitTime);
    d.Field("dissapearTime", &AutoFader::dissapearTime);
  }

  void FirstFrame() override;

  /// Seconds of one fade step.
  static constexpr float kStepSeconds = 0.01f;

 private:
  Routine FadeOut();
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/ui_group.h"
