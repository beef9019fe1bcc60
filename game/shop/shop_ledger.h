#pragma once
// What the player did in the shop over one session of the game, for the headless summary.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace tc {

/// Lives as long as the world, so it spans every visit to the shop in one session.
class ShopLedger : public WorldSystem {
 public:
  explicit ShopLedger(World& world) { (void)world; }

  struct Purchase {
    std::string item;
    int level = 0;  // the level the purchase reached
    int price = 0;  // credits
  };
  struct Equip {
    std::string slot;
    std::string item;
  };

  int visits = 0;  // shop scenes opened
  std::vector<Purchase> purchases;
  std::vector<Equip> equips;
  int creditsSpent = 0;
  int failedPurchases = 0;
  int videosRewarded = 0;
};

}  // namespace tc
