/*
 * Holds the one current ad network, made as a local one on first use, and passes the frame's time
 * and the world's end on to it.
 */
#include "engine/platform/ad_network.h"

#include "engine/core/time.h"
#include "engine/platform/ad_network_local.h"

namespace tc {
namespace {

std::unique_ptr<AdNetwork>& CurrentNetwork() {
  static std::unique_ptr<AdNetwork> current = std::make_unique<LocalAdNetwork>();
  return current;
}

}  // namespace

AdNetwork& AdNetwork::Current() { return *CurrentNetwork(); }

// The replaced network is destroyed here, and references taken from Current end with it.
void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
  CurrentNetwork() = network ? std::move(network) : std::make_unique<LocalAdNetwork>();
}

AdNetworkPump::~AdNetworkPump() { AdNetwork::Current().EndSession(); }

void AdNetworkPump::BeginFrame() { AdNetwork::Current().Update(Time::realFrameTime); }

}  // namespace tc
