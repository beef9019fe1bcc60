#pragma once
// What the local house-ad network puts on screen: a clearly labelled full-screen placeholder
// with a countdown and a close button, and a banner strip.
#include "engine/core/component.h"

namespace tc {

class SceneObject;
class Text;
class LocalAdNetwork;

/// Mirrors the local network's state every real frame. Its close button ends the shown ad;
/// a rewarded ad closed before its countdown ends pays nothing.
class HouseAdPlaceholder : public Component {
  TC_COMPONENT(HouseAdPlaceholder, Component)
  /// The full-screen panel, shown while an ad is on screen.
  Ref<SceneObject> panel;
  Ref<Text> titleText;
  Ref<Text> countdownText;
  /// The banner strip, shown while the banner is.
  Ref<SceneObject> banner;

  template <class D>
  static void Describe(D& d) {
    d.Field("panel", &HouseAdPlaceholder::panel);
    d.Field("titleText", &HouseAdPlaceholder::titleText);
    d.Field("countdownText", &HouseAdPlaceholder::countdownText);
    d.Field("banner", &HouseAdPlaceholder::banner);
    d.Method("Close", &HouseAdPlaceholder::Close);
    d.Method("Click", &HouseAdPlaceholder::Click);
  }

  /// Shows what the network shows; runs whatever the time scale.
  void Frame() override;
  /// Bound to the placeholder's close button.
  void Close();
  /// Bound to the ad itself.
  void Click();

  static constexpr const char* kInterstitialTitle = "ADVERTISEMENT - house ad";
  static constexpr const char* kRewardedTitle = "REWARDED VIDEO - house ad";

 private:
  static LocalAdNetwork* Network();
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
