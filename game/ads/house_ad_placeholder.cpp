/*
 * Copies the local ad network's state onto the placeholder's panel, texts and banner every frame,
 * and passes its close and click presses back to that network. It keeps no state of its own.
 */
#include "game/ads/house_ad_placeholder.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/platform/ad_network_local.h"

namespace tc {

TC_REGISTER_COMPONENT(HouseAdPlaceholder);

// Null when the current network is of another kind; Frame then hides both panel and banner, and
// the buttons do nothing.
LocalAdNetwork* HouseAdPlaceholder::Network() { return dynamic_cast<LocalAdNetwork*>(&AdNetwork::Current()); }

void HouseAdPlaceholder::Frame() {
  LocalAdNetwork* net = Network();
  const auto* shown = net && net->showing() ? &*net->showing() : nullptr;
  // SetActive is called only on a change, not every frame.
  if (SceneObject* p = panel.Get(); p && p->activeSelf() != (shown != nullptr)) p->SetActive(shown != nullptr);
  // A full-screen ad covers the banner.
  const bool bannerShown = net && net->AnyBannerVisible() && !shown;
  if (SceneObject* b = banner.Get(); b && b->activeSelf() != bannerShown) b->SetActive(bannerShown);
  if (!shown) return;
  const bool rewarded = shown->format == LocalAdNetwork::Format::Rewarded;
  if (Text* t = titleText.Get()) t->SetText(rewarded ? kRewardedTitle : kInterstitialTitle);
  if (Text* t = countdownText.Get()) {
    // Rounded up, so 4.2 seconds left shows 5, and 0 appears only once the time has run out.
    const int seconds = static_cast<int>(std::ceil(shown->secondsLeft));
    if (rewarded) t->SetText(seconds > 0 ? fmt::format("Reward in {} s", seconds) : std::string("Reward earned"));
    else t->SetText(seconds > 0 ? fmt::format("{}", seconds) : std::string());
  }
}

void HouseAdPlaceholder::Close() {
  if (LocalAdNetwork* net = Network()) net->Close();
}

void HouseAdPlaceholder::Click() {
  if (LocalAdNetwork* net = Network()) net->Click();
}

}  // namespace tc
