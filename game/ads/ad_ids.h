#pragma once
// Settings of the build for advertising: the network's account key and ad units, and whether
// the build shows advertisements at all.
#include <string>

#include "engine/data/data_asset.h"
#include "engine/platform/ad_network_local.h"

namespace tc {

/// The identifiers the ad network is used with (content/data/ad_ids.json).
class AdIds : public DataAsset {
  TC_DATA_ASSET(AdIds, DataAsset)
  /// The account key; a setting of the build, never logged.
  std::string SDKKey;
  std::string bannerAdUnitId = LocalAdNetwork::kTestBannerUnit;
  std::string interstitialAdUnitId = LocalAdNetwork::kTestInterstitialUnit;
  std::string rewardedAdUnitId = LocalAdNetwork::kTestRewardedUnit;
  /// False turns every advertisement off: the network is never started and nothing is shown.
  bool adsEnabled = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("SDKKey", &AdIds::SDKKey);
    d.Field("bannerAdUnitId", &AdIds::bannerAdUnitId);
    d.Field("interstitialAdUnitId", &AdIds::interstitialAdUnitId);
    d.Field("rewardedAdUnitId", &AdIds::rewardedAdUnitId);
    d.Field("adsEnabled", &AdIds::adsEnabled);
  }
};

/// The main menu's outward links (content/data/out_links.json); opened only through OpenLink,
/// which refuses anything but http and https addresses.
class OutLinks : public DataAsset {
  TC_DATA_ASSET(OutLinks, DataAsset)
  std::string rateUsLink;
  std::string moreGamesLink;
  std::string privacyPolicyLink;

  template <class D>
  static void Describe(D& d) {
    d.Field("rateUsLink", &OutLinks::rateUsLink);
    d.Field("moreGamesLink", &OutLinks::moreGamesLink);
    d.Field("privacyPolicyLink", &OutLinks::privacyPolicyLink);
  }
};

}  // namespace tc
