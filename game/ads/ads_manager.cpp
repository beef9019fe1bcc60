/*
 * Starts the ad network once and keeps one interstitial and one rewarded ad loading or loaded.
 * Created subscribes and starts the network, whose initialized event sets up the three formats;
 * after that, each hidden or failed ad leads to the next load. Failed loads share one retry
 * counter. Showing a full-screen ad closes the allow flags and sets hold times, and delayed calls
 * open the flags again once those times have passed. Nearly everything depends on enabled_, which
 * Created sets only when identifiers exist and ads are on.
 */
#include "game/ads/ads_manager.h"

#include "engine/platform/player_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/ad_network.h"

namespace tc {

TC_REGISTER_COMPONENT(AdsManager);
TC_REGISTER_DATA_ASSET(AdIds);
TC_REGISTER_DATA_ASSET(OutLinks);

Ref<AdsManager> AdsManager::instance;

namespace {
// Real-time comparisons tolerate the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

AdNetwork& AdsManager::Network() const { return AdNetwork::Current(); }

float AdsManager::RetryDelay(int failures) {
  // Two to the power of `failures`: 3 gives 8 seconds, while 10 is limited to exponent 6 and gives
  // 64.
  return std::ldexp(1.0f, std::clamp(failures, 0, kMaxRetryExponent));
}

void AdsManager::Created() {
  // A second manager removes its whole object and returns before it subscribes to anything, so the
  // first stays the only one driving the network.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  // Subscribed ahead of the early returns below; HideBanner does nothing while enabled_ is false.
  PlayerSettings::OnChanged().Add(*this, [this] {
    if (!PlayerSettings::Current().adsEnabled) HideBanner();
  });
  if (!adIds) {
    if (adIds.name().empty()) Log::Error("AdsManager on {} has no AdIds; advertisements are off", object().Path());
    else Log::Error("AdsManager: the AdIds '{}' are missing; advertisements are off", adIds.name());
    return;
  }
  if (!adIds->adsEnabled) {
    Log::Info("Advertisements are turned off for this build");
    return;
  }
  // Must be set before Initialize, because the set-up methods reached from the initialized event
  // return at once without it.
  enabled_ = true;
  world().System<AdNetworkPump>();
  AdNetwork& net = Network();
  // Added before Initialize, so the event is caught even if it is raised during that call.
  net.OnSdkInitialized.Add(*this, [this] { OnSdkInitialized(); });
  net.SetSdkKey(adIds->SDKKey);
  net.Initialize();
}

void AdsManager::OnSdkInitialized() {
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  adReady = true;
}

void AdsManager::InitializeBannerAds() {
  if (!enabled_) return;
  AdNetwork& net = Network();
  net.CreateBanner(adIds->bannerAdUnitId, BannerPosition::BottomCenter);
  net.SetBannerBackgroundColor(adIds->bannerAdUnitId, Color{0, 0, 0, 0});
  bannerCreated_ = true;
  BannerAdLoaded.Raise();
}

void AdsManager::InitializeInterstitialAds() {
  if (!enabled_) return;
  AdNetwork& net = Network();
  // The network's events carry a unit id, so each handler ignores units that are not its own.
  auto mine = [this](const std::string& unit) { return unit == adIds->interstitialAdUnitId; };
  net.OnInterstitialLoaded.Add(*this, [this, mine](const std::string& unit) {
    if (!mine(unit)) return;
    // Also shortens the next rewarded retry, since the counter is shared.
    retryAttempt_ = 0;
    interstitialReady = true;
  });
  net.OnInterstitialLoadFailed.Add(*this, [this, mine](const std::string& unit, const std::string&) {
    if (mine(unit)) LoadFailed(interstitialRetry_, &AdsManager::LoadInterstitial);
  });
  net.OnInterstitialDisplayFailed.Add(*this, [this, mine](const std::string& unit, const std::string&) {
    if (mine(unit)) LoadInterstitial();
  });
  // A shown ad is used up, so closing it starts loading the next one.
  net.OnInterstitialHidden.Add(*this, [this, mine](const std::string& unit) {
    if (mine(unit)) LoadInterstitial();
  });
  // Displayed and clicked need nothing.
  LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
  if (!enabled_) return;
  AdNetwork& net = Network();
  auto mine = [this](const std::string& unit) { return unit == adIds->rewardedAdUnitId; };
  net.OnRewardedAdLoaded.Add(*this, [this, mine](const std::string& unit) {
    if (!mine(unit)) return;
    retryAttempt_ = 0;
    rewardedReady = true;
    RewardedAdLoaded.Raise();
  });
  net.OnRewardedAdLoadFailed.Add(*this, [this, mine](const std::string& unit, const std::string&) {
    if (mine(unit)) LoadFailed(rewardedRetry_, &AdsManager::LoadRewardedAd);
  });
  net.OnRewardedAdDisplayFailed.Add(*this, [this, mine](const std::string& unit, const std::string&) {
    if (mine(unit)) LoadRewardedAd();
  });
  net.OnRewardedAdHidden.Add(*this, [this, mine](const std::string& unit) {
    if (mine(unit)) LoadRewardedAd();
  });
  // The network's reward label and amount play no part: the shop pays its own amount.
  net.OnRewardedAdReceivedReward.Add(*this, [this, mine](const std::string& unit, const std::string&, int) {
    if (mine(unit)) RewardedAdRewarded.Raise();
  });
  // Displayed, clicked and revenue paid need nothing.
  LoadRewardedAd();
}

void AdsManager::LoadInterstitial() {
  if (!enabled_) return;
  // A load asked for now replaces a retry still waiting.
  if (interstitialRetry_) StopRoutine(interstitialRetry_);
  interstitialRetry_ = {};
  // Stays false until the loaded event for this unit arrives.
  interstitialReady = false;
  Network().LoadInterstitial(adIds->interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
  if (!enabled_) return;
  if (rewardedRetry_) StopRoutine(rewardedRetry_);
  rewardedRetry_ = {};
  rewardedReady = false;
  Network().LoadRewardedAd(adIds->rewardedAdUnitId);
}

void AdsManager::LoadFailed(RoutineHandle& retry, void (AdsManager::*load)()) {
  // One counter for both formats: a failure of either lengthens the other's wait too.
  ++retryAttempt_;
  if (retry) StopRoutine(retry);
  retry = StartRoutine(CallAfter(RetryDelay(retryAttempt_), load));
}

Routine AdsManager::CallAfter(double realSeconds, void (AdsManager::*method)()) {
  co_await RealSeconds(realSeconds);
  (this->*method)();
}

void AdsManager::ShowBanner() {
  // The player's setting turns banners and interstitials off; a rewarded video is asked for.
  if (enabled_ && PlayerSettings::Current().adsEnabled) Network().ShowBanner(adIds->bannerAdUnitId);
}

void AdsManager::HideBanner() {
  if (enabled_) Network().HideBanner(adIds->bannerAdUnitId);
}

void AdsManager::ShowInterstitial() {
  // Asks the network itself whether an ad is ready rather than relying on interstitialReady.
  if (!enabled_ || !PlayerSettings::Current().adsEnabled || !allowInterstitial || !Network().IsInterstitialReady(adIds->interstitialAdUnitId)) return;
  Network().ShowInterstitial(adIds->interstitialAdUnitId);
  allowInterstitial = false;
  // The later time wins, so a short hold never cuts a longer one.
  interstitialHoldUntil_ = std::max(interstitialHoldUntil_, Time::realTime + interstitialDelay);
  StartRoutine(CallAfter(interstitialDelay, &AdsManager::AllowInterstitial));
}

void AdsManager::ShowRewarded() {
  if (!enabled_ || !Network().IsRewardedAdReady(adIds->rewardedAdUnitId)) return;
  Network().ShowRewardedAd(adIds->rewardedAdUnitId);
  // A player who chose to watch is not shown an unasked-for ad for as long again.
  allowRewarded = false;
  allowInterstitial = false;
  const double until = Time::realTime + rewardedDelay;
  rewardedHoldUntil_ = std::max(rewardedHoldUntil_, until);
  // With the default delays, an interstitial at 0 s holds until 30; a rewarded ad at 10 s moves
  // that to 70. The call at 30 then finds the hold unfinished and changes nothing, and
  // AllowRewarded opens both flags at 70.
  interstitialHoldUntil_ = std::max(interstitialHoldUntil_, until);
  StartRoutine(CallAfter(rewardedDelay, &AdsManager::AllowRewarded));
}

// Without the tolerance, a delayed call waking a hair early would be refused, and no later call
// might come to open the flag.
bool AdsManager::HoldOver(double until) const { return Time::realTime + kTimeEpsilon >= until; }

void AdsManager::AllowInterstitial() {
  if (HoldOver(interstitialHoldUntil_)) allowInterstitial = true;
}

void AdsManager::AllowRewarded() {
  if (HoldOver(rewardedHoldUntil_)) allowRewarded = true;
  // Needed here too, because ShowRewarded closes allowInterstitial but schedules only this method.
  if (HoldOver(interstitialHoldUntil_)) allowInterstitial = true;
}

}  // namespace tc
