#pragma once
// The advertising network behind the game's ads: banner, interstitial and rewarded formats,
// with their load, show and reward events. Every event is raised on the main thread, during
// the frame's input phase, never from inside one of the calls below.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace tc {

/// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

/// An ad network. Every operation names the ad unit of its format.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// The account key; given before Initialize. Never written to the log.
  virtual void SetSdkKey(std::string_view key) = 0;
  /// Starts initialising; OnSdkInitialized follows once it is done.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  /// Advances the network by `realSeconds` and raises what became due. The pump calls it once a frame.
  virtual void Update(float realSeconds) = 0;
  /// The game's world is going away (the app ends): drop every ad, load and banner of this session.
  virtual void EndSession() {}

  /// Creates a hidden banner of `adUnitId`; calls before initialisation do nothing.
  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
  /// Shows or hides a created banner; an unknown banner is left alone.
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;

  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  /// True only when a loaded interstitial can be shown at once.
  virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
  virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {},
                                std::string_view customData = {}) = 0;

  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  /// True only when a loaded rewarded ad can be shown at once.
  virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {},
                              std::string_view customData = {}) = 0;

  /// The network is ready; the formats may be set up.
  Event<> OnSdkInitialized;

  /// Interstitial events, each with the ad unit; failures also carry the network's reason.
  Event<const std::string&> OnInterstitialLoaded;
  Event<const std::string&, const std::string&> OnInterstitialLoadFailed;
  Event<const std::string&> OnInterstitialDisplayed;
  Event<const std::string&, const std::string&> OnInterstitialDisplayFailed;
  Event<const std::string&> OnInterstitialClicked;
  /// A shown interstitial was closed.
  Event<const std::string&> OnInterstitialHidden;

  /// Rewarded events, each with the ad unit.
  Event<const std::string&> OnRewardedAdLoaded;
  Event<const std::string&, const std::string&> OnRewardedAdLoadFailed;
  Event<const std::string&> OnRewardedAdDisplayed;
  Event<const std::string&, const std::string&> OnRewardedAdDisplayFailed;
  Event<const std::string&> OnRewardedAdClicked;
  /// A shown rewarded ad was closed, with or without its reward.
  Event<const std::string&> OnRewardedAdHidden;
  Event<const std::string&> OnRewardedAdRevenuePaid;
  /// The player watched enough to earn the reward (label and amount are the network's own).
  Event<const std::string&, const std::string&, int> OnRewardedAdReceivedReward;

  /// The network the game uses; the local house-ad network until another is installed.
  static AdNetwork& Current();
  /// Replaces the current network (null puts a fresh local one back).
  static void Install(std::unique_ptr<AdNetwork> network);
};

/// Drives the current ad network from the frame loop, so its events arrive on the main thread
/// at one fixed point of the frame. Whoever uses ads makes sure the world has one.
class AdNetworkPump : public WorldSystem {
 public:
  explicit AdNetworkPump(World& world) { (void)world; }
  /// The network's session ends with the world, as it would with the app.
  ~AdNetworkPump() override;
  /// Right after input, before any component's frame work.
  int Order() const override { return -900; }
  void BeginFrame() override;
};

}  // namespace tc
