/*
 * Puts together what a hero build reads: the shipped content, a save store held in memory, the
 * catalogue and a hero made from its template. SetUp does not run the build, so a test sees the
 * template's values until it writes slots and levels with UnequipAll and Equip and calls the
 * upgrader's Setup. Both sentinels keep a static instance, which TearDown clears between tests.
 */
#pragma once
// The shipped run hero with the shipped catalogue and a save store in memory, for the hero build's
// suites: equip items and levels in the store, then run the build.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/audio/audio_assets.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_assets.h"
#include "game/build/player_upgrader.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {

class HeroBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(5);
    Content::SetRoot(TC_CONTENT_DIR);
    Content::LoadProjectSettings();
    RegisterRenderAssets(TC_CONTENT_DIR);
    RegisterAudioAssets(TC_CONTENT_DIR);
    // Set before the save sentinel is made, so that it meets this store from the start.
    Services::SetSettings(&settings);
    world.BeginBatch();
    auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    s->lists = AssetRef<SaveStoreLists>(Assets::Find<SaveStoreLists>("save_store"));
    world.EndBatch();
    store = s;
    auto* catalogueTemplate = Assets::Find<ObjectTemplate>("catalog/data_storage_sentinel");
    ASSERT_NE(catalogueTemplate, nullptr);
    catalogue = Instantiate(*catalogueTemplate, {})->GetComponent<DataStorageSentinel>();
    auto* heroTemplate = Assets::Find<ObjectTemplate>("run/hero");
    ASSERT_NE(heroTemplate, nullptr);
    hero = Instantiate(*heroTemplate, {});
    ASSERT_NE(hero, nullptr);
    upgrader = hero->GetComponent<PlayerUpgrader>();
    ASSERT_NE(upgrader, nullptr);
  }
  void TearDown() override {
    DataSaveSentinel::instance.Reset();
    DataStorageSentinel::instance.Reset();
    // The settings member dies with the fixture, so the global pointer to it must go first.
    Services::SetSettings(nullptr);
  }

  /// Empties the four part slots (in memory: the build reads the store's records).
  void UnequipAll() {
    for (const char* slot : {"head", "body", "arms", "legs"}) store->equippedD[slot]->data.clear();
  }
  // The level belongs to the item, not the slot, and the other slots keep what they hold.
  void Equip(const std::string& slot, const std::string& item, int level) {
    store->equippedD[slot]->data = item;
    store->upgradesD[item]->data = level;
  }
  template <class T>
  T* On(const std::string& path) const {
    SceneObject* o = hero->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  // Declared before world and therefore destroyed after it, so objects in the world do not outlive
  // their store.
  MemorySettingsStore settings;
  World world;
  LogCapture log;
  DataSaveSentinel* store = nullptr;
  DataStorageSentinel* catalogue = nullptr;
  SceneObject* hero = nullptr;
  PlayerUpgrader* upgrader = nullptr;
};

}  // namespace tc::test
