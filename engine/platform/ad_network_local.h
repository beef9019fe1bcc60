#pragma once
// The shipped ad network: house ads served locally. Loads finish after a delay, can be told to
// fail, and a shown ad is a full-screen placeholder with a countdown and a close button.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ad_network.h"

namespace tc {

/// Local house-ad network. Everything it does is queued and raised from Update, on real time.
class LocalAdNetwork : public AdNetwork {
 public:
  /// The network's own test units, the ones a build without configured units uses.
  static constexpr const char* kTestBannerUnit = "house-test-banner";
  static constexpr const char* kTestInterstitialUnit = "house-test-interstitial";
  static constexpr const char* kTestRewardedUnit = "house-test-rewarded";

  /// Seconds from Initialize to OnSdkInitialized.
  float initSeconds = 0.5f;
  /// Seconds a load takes before it succeeds or fails.
  float loadSeconds = 1.0f;
  /// While set, every load that finishes fails.
  bool failLoads = false;
  /// While set, every show fails to display.
  bool failDisplays = false;
  /// Length of a shown interstitial's countdown, in seconds.
  float interstitialSeconds = 5.0f;
  /// Seconds a rewarded ad must stay open to earn its reward.
  float rewardedSeconds = 15.0f;
  /// Closes a shown ad by itself when its countdown ends (unattended runs).
  bool closeWhenCountdownEnds = false;

  /// The kind of a full-screen ad.
  enum class Format { Interstitial, Rewarded };
  /// The full-screen ad on screen.
  struct Showing {
    Format format = Format::Interstitial;
    std::string adUnitId;
    float secondsLeft = 0;  // until the countdown ends
    bool rewardEarned = false;
  };
  /// A created banner.
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background;
    bool visible = false;
  };

  void SetSdkKey(std::string_view key) override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void Update(float realSeconds) override;
  /// Forgets everything but the settings above, as a new launch of the app would start.
  void EndSession() override;

  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;

  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) const override;
  void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {},
                        std::string_view customData = {}) override;

  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) const override;
  void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {},
                      std::string_view customData = {}) override;

  /// The placeholder's close button: closes the shown ad (a rewarded ad closed early pays nothing).
  void Close();
  /// A tap on the shown ad.
  void Click();

  const std::optional<Showing>& showing() const { return showing_; }
  const Banner* FindBanner(std::string_view adUnitId) const;
  /// True when some created banner is visible.
  bool AnyBannerVisible() const;
  bool hasKey() const { return !sdkKey_.empty(); }

 private:
  /// A load in progress or finished, per format and unit.
  struct Slot {
    bool loading = false;
    bool ready = false;
    float secondsLeft = 0;
  };
  /// An event waiting for the next Update.
  struct Pending {
    enum class Kind {
      Initialized, Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RevenuePaid, Reward
    } kind = Kind::Initialized;
    Format format = Format::Interstitial;
    std::string adUnitId;
    std::string reason;
  };

  void Load(Format format, std::string_view adUnitId);
  bool IsReady(Format format, std::string_view adUnitId) const;
  void Show(Format format, std::string_view adUnitId);
  void Queue(Pending::Kind kind, Format format, std::string_view adUnitId, std::string reason = {});
  void Raise(const Pending& p);
  std::map<std::string, Slot, std::less<>>& Slots(Format format);
  const std::map<std::string, Slot, std::less<>>& Slots(Format format) const;

  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  float initLeft_ = 0;
  std::map<std::string, Slot, std::less<>> interstitials_;
  std::map<std::string, Slot, std::less<>> rewardeds_;
  std::map<std::string, Banner, std::less<>> banners_;
  std::optional<Showing> showing_;
  std::vector<Pending> pending_;
};

}  // namespace tc
