/*
 * Simulates an ad network with countdowns and a queue of events. Calls change the slots, the
 * banners or the ad on screen at once, but what they have to report goes through Queue into
 * pending_. Update runs the countdowns and then hands the queued events to Raise in the order they
 * were queued. Initialisation must have finished before a banner can be created or a load started,
 * and a load must have finished before its unit can be shown.
 */
#include "engine/platform/ad_network_local.h"

#include <utility>

namespace tc {

void LocalAdNetwork::SetSdkKey(std::string_view key) { sdkKey_ = std::string(key); }

void LocalAdNetwork::Initialize() {
  if (initialized_) {
    // Asked again: answer again, as a real network does.
    Queue(Pending::Kind::Initialized, Format::Interstitial, {});
    return;
  }
  // A call made while the countdown still runs starts it over from initSeconds.
  initializing_ = true;
  initLeft_ = initSeconds;
}

void LocalAdNetwork::Update(float realSeconds) {
  if (initializing_) {
    initLeft_ -= realSeconds;
    if (initLeft_ <= 0) {
      initializing_ = false;
      // Set before the event is raised, so a handler of OnSdkInitialized can create banners and
      // start loads at once.
      initialized_ = true;
      Queue(Pending::Kind::Initialized, Format::Interstitial, {});
    }
  }
  for (Format format : {Format::Interstitial, Format::Rewarded})
    for (auto& [unit, slot] : Slots(format)) {
      if (!slot.loading) continue;
      // With loadSeconds at 1 and updates of 0.4, secondsLeft goes 0.6, 0.2, -0.2, and the load
      // ends on the third update.
      slot.secondsLeft -= realSeconds;
      if (slot.secondsLeft > 0) continue;
      slot.loading = false;
      if (failLoads) {
        Queue(Pending::Kind::LoadFailed, format, unit, "no fill: the local network was told to fail");
      } else {
        slot.ready = true;
        Queue(Pending::Kind::Loaded, format, unit);
      }
    }
  if (showing_) {
    // Only the update that takes the countdown from above zero to zero or below acts on its end;
    // after that the ad stays on screen until Close.
    bool wasRunning = showing_->secondsLeft > 0;
    showing_->secondsLeft -= realSeconds;
    if (wasRunning && showing_->secondsLeft <= 0) {
      showing_->secondsLeft = 0;
      if (showing_->format == Format::Rewarded && !showing_->rewardEarned) {
        showing_->rewardEarned = true;
        Queue(Pending::Kind::Reward, Format::Rewarded, showing_->adUnitId);
      }
      if (closeWhenCountdownEnds) Close();
    }
  }
  // Handlers may call back in; what they cause waits for the next update.
  std::vector<Pending> due = std::move(pending_);
  pending_.clear();
  // The loop runs over a local list: a handler that loads or shows an ad appends to pending_,
  // which could invalidate a loop over pending_ itself.
  for (const Pending& p : due) Raise(p);
}

void LocalAdNetwork::EndSession() {
  sdkKey_.clear();
  initialized_ = false;
  initializing_ = false;
  initLeft_ = 0;
  interstitials_.clear();
  rewardeds_.clear();
  banners_.clear();
  showing_.reset();
  // Events still queued are dropped without being raised; handlers attached to the events are not
  // touched.
  pending_.clear();
}

void LocalAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position) {
  if (!initialized_ || adUnitId.empty()) return;
  // Creating a unit's banner again reuses its entry: it takes the new position and is hidden, but
  // keeps its background colour.
  Banner& b = banners_[std::string(adUnitId)];
  b.position = position;
  b.visible = false;
}

void LocalAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}

void LocalAdNetwork::ShowBanner(std::string_view adUnitId) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = true;
}

void LocalAdNetwork::HideBanner(std::string_view adUnitId) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = false;
}

void LocalAdNetwork::LoadInterstitial(std::string_view adUnitId) { Load(Format::Interstitial, adUnitId); }
bool LocalAdNetwork::IsInterstitialReady(std::string_view adUnitId) const {
  return IsReady(Format::Interstitial, adUnitId);
}
void LocalAdNetwork::ShowInterstitial(std::string_view adUnitId, std::string_view, std::string_view) {
  Show(Format::Interstitial, adUnitId);
}

void LocalAdNetwork::LoadRewardedAd(std::string_view adUnitId) { Load(Format::Rewarded, adUnitId); }
bool LocalAdNetwork::IsRewardedAdReady(std::string_view adUnitId) const { return IsReady(Format::Rewarded, adUnitId); }
void LocalAdNetwork::ShowRewardedAd(std::string_view adUnitId, std::string_view, std::string_view) {
  Show(Format::Rewarded, adUnitId);
}

void LocalAdNetwork::Close() {
  if (!showing_) return;
  // Queue copies the unit's name, so it has to run before reset destroys the ad that holds it.
  Queue(Pending::Kind::Hidden, showing_->format, showing_->adUnitId);
  showing_.reset();
}

void LocalAdNetwork::Click() {
  if (showing_) Queue(Pending::Kind::Clicked, showing_->format, showing_->adUnitId);
}

// The pointer stays good until EndSession clears the map, since adding banners does not move the
// entries of a std::map.
const LocalAdNetwork::Banner* LocalAdNetwork::FindBanner(std::string_view adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : &it->second;
}

bool LocalAdNetwork::AnyBannerVisible() const {
  for (auto& [unit, b] : banners_)
    if (b.visible) return true;
  return false;
}

void LocalAdNetwork::Load(Format format, std::string_view adUnitId) {
  // Refusals are queued as load failures, so the caller hears of them from Update like any other
  // result.
  if (!initialized_) return Queue(Pending::Kind::LoadFailed, format, adUnitId, "the network is not initialised");
  if (adUnitId.empty()) return Queue(Pending::Kind::LoadFailed, format, adUnitId, "no ad unit was given");
  // Loading a unit again drops an ad that was ready and restarts a load already under way.
  Slot& slot = Slots(format)[std::string(adUnitId)];
  slot.loading = true;
  slot.ready = false;
  slot.secondsLeft = loadSeconds;
}

bool LocalAdNetwork::IsReady(Format format, std::string_view adUnitId) const {
  // An ad of either format on screen makes every unit unready, in step with Show, which would
  // refuse it.
  if (showing_) return false;
  auto& slots = Slots(format);
  auto it = slots.find(adUnitId);
  return it != slots.end() && it->second.ready;
}

void LocalAdNetwork::Show(Format format, std::string_view adUnitId) {
  // Refused before the slot is touched, so a loaded ad stays ready for a later show.
  if (showing_) return Queue(Pending::Kind::DisplayFailed, format, adUnitId, "another ad is on screen");
  auto& slots = Slots(format);
  auto it = slots.find(adUnitId);
  if (it == slots.end() || !it->second.ready)
    return Queue(Pending::Kind::DisplayFailed, format, adUnitId, "no ad is loaded");
  // A shown or failed ad is used up either way; the next one must be loaded.
  it->second.ready = false;
  if (failDisplays)
    return Queue(Pending::Kind::DisplayFailed, format, adUnitId, "the local network was told to fail");
  Showing s;
  s.format = format;
  s.adUnitId = std::string(adUnitId);
  s.secondsLeft = format == Format::Rewarded ? rewardedSeconds : interstitialSeconds;
  showing_ = s;
  Queue(Pending::Kind::Displayed, format, adUnitId);
  // Revenue is reported on display, right after the displayed event, whether or not the reward is
  // earned later.
  if (format == Format::Rewarded) Queue(Pending::Kind::RevenuePaid, format, adUnitId);
}

void LocalAdNetwork::Queue(Pending::Kind kind, Format format, std::string_view adUnitId, std::string reason) {
  Pending p;
  p.kind = kind;
  p.format = format;
  p.adUnitId = std::string(adUnitId);
  p.reason = std::move(reason);
  pending_.push_back(std::move(p));
}

void LocalAdNetwork::Raise(const Pending& p) {
  using K = Pending::Kind;
  const std::string& u = p.adUnitId;
  // Tested before the format, since this event belongs to neither and is queued with Interstitial
  // as a filler.
  if (p.kind == K::Initialized) return OnSdkInitialized.Raise();
  if (p.format == Format::Interstitial) {
    switch (p.kind) {
      case K::Loaded: return OnInterstitialLoaded.Raise(u);
      case K::LoadFailed: return OnInterstitialLoadFailed.Raise(u, p.reason);
      case K::Displayed: return OnInterstitialDisplayed.Raise(u);
      case K::DisplayFailed: return OnInterstitialDisplayFailed.Raise(u, p.reason);
      case K::Clicked: return OnInterstitialClicked.Raise(u);
      case K::Hidden: return OnInterstitialHidden.Raise(u);
      default: return;
    }
  }
  switch (p.kind) {
    case K::Loaded: return OnRewardedAdLoaded.Raise(u);
    case K::LoadFailed: return OnRewardedAdLoadFailed.Raise(u, p.reason);
    case K::Displayed: return OnRewardedAdDisplayed.Raise(u);
    case K::DisplayFailed: return OnRewardedAdDisplayFailed.Raise(u, p.reason);
    case K::Clicked: return OnRewardedAdClicked.Raise(u);
    case K::Hidden: return OnRewardedAdHidden.Raise(u);
    case K::RevenuePaid: return OnRewardedAdRevenuePaid.Raise(u);
    case K::Reward: return OnRewardedAdReceivedReward.Raise(u, "house", 1);
    default: return;
  }
}

std::map<std::string, LocalAdNetwork::Slot, std::less<>>& LocalAdNetwork::Slots(Format format) {
  return format == Format::Rewarded ? rewardeds_ : interstitials_;
}
const std::map<std::string, LocalAdNetwork::Slot, std::less<>>& LocalAdNetwork::Slots(Format format) const {
  return format == Format::Rewarded ? rewardeds_ : interstitials_;
}

}  // namespace tc
