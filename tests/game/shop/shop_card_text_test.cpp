// The shipped shop cards: every stat line of every item the runner's shop sells fits its line at
// every level, its name and its value side by side (a long name ran into its value before).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "engine/render/text_cache.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/save_store_lists.h"
#include "game/shop/shop_item_status.h"
#include "tests/game/catalog/shipped_catalogue_fixture.h"

namespace tc::test {
namespace {

// Room kept between a line's name and its value, so they never read as one word.
constexpr float kGap = 6;

class ShippedShopCardTest : public ShippedCatalogueFixture {
 protected:
  void SetUp() override {
    ShippedCatalogueFixture::SetUp();
    if (HasFatalFailure()) return;
    auto* cardTemplate = Assets::Find<ObjectTemplate>("shop/part_card");
    ASSERT_NE(cardTemplate, nullptr);
    card = Instantiate(*cardTemplate, {});
  }

  int LimitOf(const std::string& upgrade) const {
    for (const IntNamedData& u : lists->upgrades)
      if (u.name == upgrade) return u.dataLimit;
    return 0;
  }

  SceneObject* card = nullptr;
};

TEST_F(ShippedShopCardTest, EveryStatLineFitsItsCardAtEveryLevel) {
  SceneObject* line = card->Find("Upgrade/Line0");
  ASSERT_NE(line, nullptr);
  auto* rect = line->GetComponent<RectTransform>();
  Text* name = line->FindChild("Name")->GetComponent<Text>();
  Text* amount = line->FindChild("Amount")->GetComponent<Text>();
  ASSERT_TRUE(rect && name && amount);
  const float width = rect->sizeDelta.x;

  int lines = 0;
  for (auto& item : catalogue->upgrades) {
    // The runner's shop cards: the four part slots and the plain upgrades (no slot).
    const std::string& slot = item->type;
    if (slot != "head" && slot != "body" && slot != "arms" && slot != "legs" && !slot.empty()) continue;
    const int limit = LimitOf(item->upgradeName);
    for (const UpgradeStatAmount& a : item->stats) {
      const bool grows = a.upgradeAmount > 0;
      // A locked item (-1), then each level the store allows.
      for (int level = grows ? -1 : a.level; level <= (grows ? limit : a.level); ++level) {
        const ItemStat stat(a.name, "", a.icon, level, grows ? limit : a.maxLevel, a.baseAmount, a.upgradeAmount,
                            a.statUnit, a.showStat);
        const std::string value = ShopItemStatus::AmountText(stat);
        const float used = TextCache::MeasureLine(a.name, static_cast<int>(name->fontSize), name->bold).x + kGap +
                           TextCache::MeasureLine(value, static_cast<int>(amount->fontSize), amount->bold).x;
        EXPECT_LE(used, width) << item->upgradeName << ": '" << a.name << "' and '" << value << "' at level "
                               << level << " need " << used << " px of " << width;
        ++lines;
      }
    }
  }
  EXPECT_GT(lines, 0) << "no stat line was measured";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

}  // namespace
}  // namespace tc::test
