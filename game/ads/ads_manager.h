#pragma once
// The one component that talks to the ad network: a banner at the bottom centre, one
// interstitial and one rewarded ad kept loaded, failed loads retried with a growing wait.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/ads/ad_ids.h"

namespace tc {

class AdNetwork;

/// Persistent singleton over the ad network. Its waits (retries, the interstitial cap) run on
/// real time: the game-over screen freezes game time, and ads must still load and count down.
class AdsManager : public Component {
  TC_COMPONENT(AdsManager, Component)
  AssetRef<AdIds> adIds;
  /// Seconds after an interstitial during which no other is shown.
  float interstitialDelay = 30;
  /// Seconds after a rewarded ad before AllowRewarded runs; interstitials wait as long.
  float rewardedDelay = 60;
  bool adReady = false;
  bool allowInterstitial = true;
  bool allowRewarded = true;
  bool rewardedReady = false;
  bool interstitialReady = false;

  /// Raised once after the banner is created.
  Event<> BannerAdLoaded;
  /// Raised each time a rewarded ad has loaded.
  Event<> RewardedAdLoaded;
  /// Raised each time the player has earned a reward.
  Event<> RewardedAdRewarded;

  /// The live manager.
  static Ref<AdsManager> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("adIds", &AdsManager::adIds);
    d.Field("interstitialDelay", &AdsManager::interstitialDelay);
    d.Field("rewardedDelay", &AdsManager::rewardedDelay);
    d.Field("adReady", &AdsManager::adReady);
    d.Field("allowInterstitial", &AdsManager::allowInterstitial);
    d.Field("allowRewarded", &AdsManager::allowRewarded);
    d.Field("rewardedReady", &AdsManager::rewardedReady);
    d.Field("interstitialReady", &AdsManager::interstitialReady);
    d.Field("retryAttempt", &AdsManager::retryAttempt_);
    d.Method("ShowBanner", &AdsManager::ShowBanner);
    d.Method("HideBanner", &AdsManager::HideBanner);
    d.Method("ShowInterstitial", &AdsManager::ShowInterstitial);
    d.Method("ShowRewarded", &AdsManager::ShowRewarded);
    d.Method("InitializeBannerAds", &AdsManager::InitializeBannerAds);
    d.Method("InitializeInterstitialAds", &AdsManager::InitializeInterstitialAds);
    d.Method("InitializeRewardedAds", &AdsManager::InitializeRewardedAds);
    d.Method("LoadInterstitial", &AdsManager::LoadInterstitial);
    d.Method("LoadRewardedAd", &AdsManager::LoadRewardedAd);
    d.Method("AllowInterstitial", &AdsManager::AllowInterstitial);
    d.Method("AllowRewarded", &AdsManager::AllowRewarded);
  }

  /// Takes `instance` (or removes a later copy), starts the network unless ads are off,
  /// survives scene loads.
  void Created() override;

  void ShowBanner();
  void HideBanner();
  /// Shows an interstitial when one is ready and allowed; a refused request is dropped.
  void ShowInterstitial();
  /// Shows a rewarded ad when one is ready; a refused request is dropped.
  void ShowRewarded();
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  /// Ends the wait after an interstitial (unless a rewarded ad still holds interstitials back).
  void AllowInterstitial();
  /// Ends the wait after a rewarded ad.
  void AllowRewarded();

  /// False when the build turns ads off or has no identifiers; then nothing is ever shown.
  bool adsEnabled() const { return enabled_; }
  int retryAttempt() const { return retryAttempt_; }
  /// Seconds before the next retry after `failures` failures in a row: 2, 4, ... 64, then 64.
  static float RetryDelay(int failures);

  static constexpr int kMaxRetryExponent = 6;

 private:
  AdNetwork& Network() const;
  void OnSdkInitialized();
  void LoadFailed(RoutineHandle& retry, void (AdsManager::*load)());
  Routine CallAfter(double realSeconds, void (AdsManager::*method)());
  bool HoldOver(double until) const;

  int retryAttempt_ = 0;
  bool enabled_ = false;
  bool bannerCreated_ = false;
  // Real times until which interstitials and AllowRewarded are held back.
  double interstitialHoldUntil_ = 0;
  double rewardedHoldUntil_ = 0;
  RoutineHandle interstitialRetry_;
  RoutineHandle rewardedRetry_;
};

}  // namespace tc
