// The ads manager on the local ad network: start-up, keeping both formats loaded, the shared
// retry back-off, the interstitial cap, rewards, and a build with ads turned off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/ad_network_local.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_placeholder.h"

namespace tc::test {
namespace {

/// The local network, remembering when each load was asked for; rewarded loads can be made to
/// hang so only interstitials cycle.
class RecordingNetwork : public LocalAdNetwork {
 public:
  // Request times are in real time, which keeps running while `timeScale` is 0, so they measure
  // the waits the manager really leaves.
  std::vector<double> interstitialLoads;
  std::vector<double> rewardedLoads;
  bool rewardedNeverAnswers = false;
  void LoadInterstitial(std::string_view unit) override {
    interstitialLoads.push_back(Time::realTime);
    LocalAdNetwork::LoadInterstitial(unit);
  }
  void LoadRewardedAd(std::string_view unit) override {
    rewardedLoads.push_back(Time::realTime);
    // The request is noted but not passed on, so it neither loads nor fails, and the shared
    // failure counter moves for interstitials alone.
    if (!rewardedNeverAnswers) LocalAdNetwork::LoadRewardedAd(unit);
  }
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    auto n = std::make_unique<RecordingNetwork>();
    // Install takes ownership, so the plain pointer is taken before the move. It is valid until
    // TearDown installs null.
    net = n.get();
    // Start-up ends after 0.5 s and the first loads 1 s later. The tests rely on this: 0.6 s is
    // past start-up but before any load, and 2 s is past both.
    net->initSeconds = 0.5f;
    net->loadSeconds = 1.0f;
    AdNetwork::Install(std::move(n));
  }
  void TearDown() override { AdNetwork::Install(nullptr); }

  AdsManager* MakeManager(const char* name = "Ads") {
    world.BeginBatch();
    auto* m = world.CreateObject(name)->AddComponent<AdsManager>();
    // The identifiers are set before the batch ends, because the manager reads them before
    // MakeManager returns: the key is already with the network before the first frame.
    m->adIds = AssetRef<AdIds>(&ids);
    world.EndBatch();
    return m;
  }
  void RunSeconds(double s) {
    // Adding a half rounds to the nearest whole frame at 60 a second, so 0.1 s is 6 frames and a
    // sixtieth is exactly one.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  /// Manager started and both formats loaded.
  AdsManager* Started() {
    auto* m = MakeManager();
    RunSeconds(2);
    // These are EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(m->adReady);
    EXPECT_TRUE(m->interstitialReady);
    EXPECT_TRUE(m->rewardedReady);
    return m;
  }

  // Declared before `world` so that it is destroyed after it: the manager refers to this object by
  // address.
  AdIds ids;
  RecordingNetwork* net = nullptr;
  World world;
};

TEST_F(AdsTest, StartsTheNetworkSetsUpTheBannerAndLoadsBothFormats) {
  ids.SDKKey = "account-key";
  auto* m = MakeManager();
  int bannerEvents = 0, rewardedEvents = 0;
  // Adding listeners after the manager is made is early enough, since the network answers only as
  // frames run.
  m->BannerAdLoaded.Add([&] { ++bannerEvents; });
  m->RewardedAdLoaded.Add([&] { ++rewardedEvents; });
  EXPECT_TRUE(net->hasKey());
  EXPECT_FALSE(m->adReady);
  RunSeconds(0.6);
  EXPECT_TRUE(m->adReady);
  const LocalAdNetwork::Banner* banner = net->FindBanner(ids.bannerAdUnitId);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
  EXPECT_EQ(banner->background, (Color{0, 0, 0, 0}));
  EXPECT_FALSE(banner->visible) << "the banner waits for ShowBanner";
  EXPECT_EQ(bannerEvents, 1);
  EXPECT_FALSE(m->interstitialReady);
  // 1.7 s in all, past the loads that finish at about 1.5 s.
  RunSeconds(1.1);
  EXPECT_TRUE(m->interstitialReady);
  EXPECT_TRUE(m->rewardedReady);
  EXPECT_EQ(rewardedEvents, 1);
}

TEST_F(AdsTest, BannerCallsBeforeStartUpDoNothingAndWorkAfterIt) {
  auto* m = MakeManager();
  m->ShowBanner();
  EXPECT_FALSE(net->AnyBannerVisible());
  RunSeconds(0.6);
  EXPECT_FALSE(net->AnyBannerVisible()) << "a banner asked for before start-up does not appear later";
  m->ShowBanner();
  EXPECT_TRUE(net->FindBanner(ids.bannerAdUnitId)->visible);
  m->HideBanner();
  EXPECT_FALSE(net->AnyBannerVisible());
}

TEST_F(AdsTest, RetryWaitDoublesFromTwoSecondsUpToSixtyFour) {
  // The wait is two to the power of the failure count, held at 64 from the sixth failure on.
  const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 1; failures <= 8; ++failures)
    EXPECT_FLOAT_EQ(AdsManager::RetryDelay(failures), expected[failures - 1]) << failures << " failures";
}

TEST_F(AdsTest, FailedLoadsAreRetriedAfterTwoFourEightUpToSixtyFourSecondsAndASuccessResets) {
  net->failLoads = true;
  net->loadSeconds = 0;  // a load answers at the next frame
  // Rewarded failures would raise the same counter and so lengthen the waits measured here.
  net->rewardedNeverAnswers = true;
  auto* m = MakeManager();
  // Start-up, seven waits adding up to 190 s and a second to spare: enough for the first load and
  // seven retries.
  RunSeconds(0.6 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  ASSERT_GE(net->interstitialLoads.size(), 8u);
  const double waits[] = {2, 4, 8, 16, 32, 64, 64};
  const double frame = 1.0 / 60;
  for (size_t i = 0; i < 7; ++i) {
    double gap = net->interstitialLoads[i + 1] - net->interstitialLoads[i];
    // A failure is reported one frame after its request and only then does the wait begin, hence
    // the extra frame in each gap.
    EXPECT_NEAR(gap, waits[i] + frame, 2 * frame) << "wait before attempt " << i + 2;
  }
  EXPECT_EQ(m->retryAttempt(), static_cast<int>(net->interstitialLoads.size())) << "every attempt failed";

  net->failLoads = false;
  // The longest wait that can be pending is 64 s, so a retry is bound to fall within this time.
  RunSeconds(65);
  EXPECT_TRUE(m->interstitialReady);
  EXPECT_EQ(m->retryAttempt(), 0);
  net->failLoads = true;
  size_t before = net->interstitialLoads.size();
  m->ShowInterstitial();
  net->Close();
  RunSeconds(3);
  // The first of the two loads replaces the closed ad at once and fails; the second is its retry 2
  // s later.
  ASSERT_EQ(net->interstitialLoads.size(), before + 2) << "after a success the wait is 2 s again";
  EXPECT_NEAR(net->interstitialLoads[before + 1] - net->interstitialLoads[before], 2 + frame, 2 * frame);
}

TEST_F(AdsTest, BothFormatsShareOneFailureCounter) {
  net->failLoads = true;
  auto* m = MakeManager();
  RunSeconds(1.6);
  EXPECT_EQ(m->retryAttempt(), 2) << "one interstitial and one rewarded failure";
  net->failLoads = false;
  // The two failures wait 2 s and 4 s. The later retry starts at about 5.5 s and loads by 6.5 s,
  // well before the 9.6 s reached here.
  RunSeconds(8);
  EXPECT_EQ(m->retryAttempt(), 0);
  EXPECT_TRUE(m->interstitialReady);
  EXPECT_TRUE(m->rewardedReady);
}

TEST_F(AdsTest, RetriesKeepRunningWhileGameTimeIsFrozen) {
  net->failLoads = true;
  auto* m = MakeManager();
  // Game time stands still from here on, so a retry counted in it would never come.
  Time::timeScale = 0;
  RunSeconds(1.6);
  net->failLoads = false;
  RunSeconds(8);
  EXPECT_TRUE(m->interstitialReady);
  Time::timeScale = 1;
}

TEST_F(AdsTest, AtMostOneInterstitialPerDelayCountedInRealTime) {
  auto* m = Started();
  Time::timeScale = 0;  // game-over screens freeze game time
  m->ShowInterstitial();
  ASSERT_TRUE(net->showing());
  EXPECT_FALSE(m->allowInterstitial);
  net->Close();
  // Long enough for the 1 s replacement load. The refusal below is therefore due to the cap and
  // not to a missing ad.
  RunSeconds(2);
  ASSERT_TRUE(m->interstitialReady) << "a closed interstitial is replaced at once";
  m->ShowInterstitial();
  EXPECT_FALSE(net->showing()) << "a second game over within 30 s shows none";
  // Brings the time since the first ad to 30.5 s, just past the cap.
  RunSeconds(28.5);
  EXPECT_TRUE(m->allowInterstitial);
  m->ShowInterstitial();
  EXPECT_TRUE(net->showing());
  Time::timeScale = 1;
}

TEST_F(AdsTest, NothingIsShownWhenNothingIsReady) {
  net->failLoads = true;
  auto* m = MakeManager();
  RunSeconds(2);
  m->ShowInterstitial();
  m->ShowRewarded();
  EXPECT_FALSE(net->showing());
  EXPECT_TRUE(m->allowInterstitial) << "a refused request leaves the cap untouched";
}

TEST_F(AdsTest, ARewardedAdClosedEarlyPaysNothingAndReloads) {
  auto* m = Started();
  int rewards = 0;
  m->RewardedAdRewarded.Add([&] { ++rewards; });
  m->ShowRewarded();
  RunSeconds(net->rewardedSeconds / 2);
  net->Close();
  // Lets the close be reported, yet is far shorter than the 1 s load, so the replacement cannot be
  // ready.
  RunSeconds(0.1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(m->rewardedReady);
  RunSeconds(1.1);
  EXPECT_TRUE(m->rewardedReady);
}

TEST_F(AdsTest, ARewardedAdWatchedToTheEndPaysOnce) {
  auto* m = Started();
  int rewards = 0;
  m->RewardedAdRewarded.Add([&] { ++rewards; });
  m->ShowRewarded();
  // The reward arrives while the ad is still open, so the later Close() must not pay it a second
  // time.
  RunSeconds(net->rewardedSeconds + 1);
  EXPECT_EQ(rewards, 1);
  net->Close();
  RunSeconds(1.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(m->rewardedReady);
}

TEST_F(AdsTest, ARewardedAdHoldsInterstitialsBackForTheRewardedDelay) {
  auto* m = Started();
  m->ShowInterstitial();
  net->Close();
  RunSeconds(10);
  m->ShowRewarded();
  EXPECT_FALSE(m->allowRewarded);
  net->Close();
  // 35 s after the interstitial but only 25 s after the rewarded ad: the interstitial's own delay
  // alone would allow one now.
  RunSeconds(25);  // past the interstitial's own 30 s, inside the rewarded 60 s
  EXPECT_FALSE(m->allowInterstitial);
  m->ShowInterstitial();
  EXPECT_FALSE(net->showing());
  // 61 s after the rewarded ad, so both flags are free again.
  RunSeconds(36);
  EXPECT_TRUE(m->allowRewarded);
  EXPECT_TRUE(m->allowInterstitial);
  m->ShowInterstitial();
  EXPECT_TRUE(net->showing());
}

TEST_F(AdsTest, TheRewardedCoolDownDoesNotBlockAnotherRewardedAd) {
  auto* m = Started();
  m->ShowRewarded();
  net->Close();
  // Covers the 1 s reload while nearly all of the 60 s cool-down is still to run.
  RunSeconds(1.2);
  ASSERT_TRUE(m->rewardedReady);
  m->ShowRewarded();
  EXPECT_TRUE(net->showing()) << "the shop's button shows again on the next load and must work";
}

TEST_F(AdsTest, ADisplayFailureReloadsAtOnce) {
  auto* m = Started();
  net->failDisplays = true;
  size_t before = net->interstitialLoads.size();
  m->ShowInterstitial();
  // Much shorter than the 2 s of the first back-off step, so a load counted here cannot be a retry
  // after a wait.
  RunSeconds(0.1);
  EXPECT_EQ(net->interstitialLoads.size(), before + 1);
}

TEST_F(AdsTest, ABuildWithAdsOffNeverStartsTheNetworkOrShowsAnything) {
  // Set before the manager is made, since it reads the identifiers while it is being set up.
  ids.adsEnabled = false;
  auto* m = MakeManager();
  RunSeconds(3);
  EXPECT_FALSE(net->IsInitialized());
  EXPECT_FALSE(m->adReady);
  m->ShowBanner();
  m->ShowInterstitial();
  m->ShowRewarded();
  EXPECT_FALSE(net->showing());
  EXPECT_FALSE(net->AnyBannerVisible());
  EXPECT_EQ(AdsManager::instance.Get(), m) << "callers still find the manager";
}

TEST_F(AdsTest, AManagerWithoutIdentifiersReportsItAndStaysOff) {
  // Capturing starts before the manager exists, so a message logged during its set-up is caught
  // too.
  LogCapture log;
  world.BeginBatch();
  auto* m = world.CreateObject("Ads")->AddComponent<AdsManager>();
  world.EndBatch();
  RunSeconds(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no AdIds"));
  EXPECT_FALSE(m->adsEnabled());
  EXPECT_FALSE(net->IsInitialized());
}

TEST_F(AdsTest, ALaterCopyRemovesItself) {
  auto* first = MakeManager("Ads");
  MakeManager("Ads again");
  RunSeconds(0.1);
  EXPECT_EQ(AdsManager::instance.Get(), first);
  // The copy's whole object is gone, not just its component.
  EXPECT_EQ(world.FindRoot("Ads again"), nullptr);
  EXPECT_EQ(world.FindAll<AdsManager>().size(), 1u);
}

TEST_F(AdsTest, TheNetworkRaisesNothingInsideACall) {
  auto* m = Started();
  int displayed = 0;
  net->OnInterstitialDisplayed.Add([&](const std::string&) { ++displayed; });
  m->ShowInterstitial();
  EXPECT_EQ(displayed, 0);
  // One frame is enough to deliver the event. Handlers run from the frame, never in the middle of
  // ShowInterstitial(), so callers can finish changing their own state first.
  RunSeconds(1.0 / 60);
  EXPECT_EQ(displayed, 1);
}

TEST_F(AdsTest, ThePlaceholderShowsTheAdWithItsCountdownAndItsCloseButtonEndsIt) {
  auto* m = Started();
  int rewards = 0;
  m->RewardedAdRewarded.Add([&] { ++rewards; });
  world.BeginBatch();
  SceneObject* o = world.CreateObject("House Ad");
  auto* ph = o->AddComponent<HouseAdPlaceholder>();
  SceneObject* panel = world.CreateObject("Panel", o);
  SceneObject* banner = world.CreateObject("Banner", o);
  // The references are filled in before the batch ends, so the placeholder has them when its first
  // frame runs.
  ph->panel = panel;
  ph->banner = banner;
  ph->titleText = world.CreateObject("Title", panel)->AddComponent<Text>();
  ph->countdownText = world.CreateObject("Countdown", panel)->AddComponent<Text>();
  world.EndBatch();
  RunSeconds(0.1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(banner->activeSelf());
  m->ShowBanner();
  m->ShowRewarded();
  RunSeconds(0.1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(banner->activeSelf()) << "the full-screen ad covers the banner";
  EXPECT_EQ(ph->titleText->text, HouseAdPlaceholder::kRewardedTitle);
  // About 14.9 s are left after the six frames and the text still says 15; after 5 s more, 9.9 s
  // read as 10.
  EXPECT_EQ(ph->countdownText->text, "Reward in 15 s");
  Time::timeScale = 0;  // ads count down on real time
  RunSeconds(5);
  EXPECT_EQ(ph->countdownText->text, "Reward in 10 s");
  // Goes through the placeholder, as its button would, and not through the network directly.
  ph->Close();
  RunSeconds(0.1);
  Time::timeScale = 1;
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(rewards, 0) << "closed early";
}

TEST(AdsSession, ANewWorldStartsAFreshHouseAdSession) {
  Time::Reset();
  auto owned = std::make_unique<LocalAdNetwork>();
  LocalAdNetwork* net = owned.get();
  AdNetwork::Install(std::move(owned));
  // Outlives both worlds made below, whose managers refer to it.
  AdIds ids;
  // Each call builds a world and destroys it on return with the ad still open and the banner
  // requested, so what is checked afterwards was undone by the world's end and not by a Close().
  auto play = [&] {
    World world;
    world.BeginBatch();
    world.CreateObject("Ads")->AddComponent<AdsManager>()->adIds = AssetRef<AdIds>(&ids);
    world.EndBatch();
    for (int i = 0; i < 180; ++i) world.RunFrame(Time::kHeadlessFrameTime);
    AdsManager::instance->ShowInterstitial();
    AdsManager::instance->ShowBanner();
    EXPECT_TRUE(net->showing());
  };
  play();
  EXPECT_FALSE(net->showing()) << "the ad of the ended run does not carry into the next";
  EXPECT_FALSE(net->IsInitialized());
  EXPECT_FALSE(net->AnyBannerVisible());
  // The same network has to start up, load and show all over again for a new manager; the
  // expectation inside the lambda checks it.
  play();
  AdNetwork::Install(nullptr);
}

}  // namespace
}  // namespace tc::test
