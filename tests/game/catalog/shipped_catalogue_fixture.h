#pragma once
// The shipped content's catalogue and save-store lists, loaded as the game loads them, for tests
// that check what the game ships.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/save_store_lists.h"

namespace tc::test {

class ShippedCatalogueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Content::SetRoot(TC_CONTENT_DIR);
    RegisterRenderAssets(TC_CONTENT_DIR);
    Content::ClearReported();
    auto* t = Assets::Find<ObjectTemplate>("catalog/data_storage_sentinel");
    ASSERT_NE(t, nullptr);
    catalogue = Instantiate(*t, {})->GetComponent<DataStorageSentinel>();
    ASSERT_NE(catalogue, nullptr);
    lists = Assets::Find<SaveStoreLists>("save_store");
    ASSERT_NE(lists, nullptr);
  }
  void TearDown() override { DataStorageSentinel::instance.Reset(); }

  World world;
  LogCapture log;
  DataStorageSentinel* catalogue = nullptr;
  SaveStoreLists* lists = nullptr;
};

}  // namespace tc::test
