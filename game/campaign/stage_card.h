#pragma once
// A stage card of the menu's campaign page: what the stage of the shown area pays, or that it is
// complete; the card follows the area the page shows.
#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "engine/ui/text.h"

namespace tc {

class StageCard : public Component {
  TC_COMPONENT(StageCard, Component)
  /// 1 to 5.
  int stageId = 1;
  Ref<Text> statusText;

  template <class D>
  static void Describe(D& d) {
    d.Field("stageId", &StageCard::stageId);
    d.Field("statusText", &StageCard::statusText);
  }

  /// Follows the campaign's current area, which the page's area buttons change.
  void Frame() override;
  /// "COMPLETE" for a completed stage, else its first-completion reward.
  static std::string Status(bool completed, int reward);
};

}  // namespace tc
