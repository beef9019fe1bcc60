#pragma once
// The shipped content with a save store in memory and the catalogue, for the arena's suites.
#include <gtest/gtest.h>

#include "engine/audio/audio_assets.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_assets.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(11);
    Content::SetRoot(TC_CONTENT_DIR);
    Content::LoadProjectSettings();
    RegisterRenderAssets(TC_CONTENT_DIR);
    RegisterAudioAssets(TC_CONTENT_DIR);
    Services::SetSettings(&settings);
    world.BeginBatch();
    auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    s->lists = AssetRef<SaveStoreLists>(Assets::Find<SaveStoreLists>("save_store"));
    world.EndBatch();
    store = s;
    catalogue = Instantiate(*Assets::Find<ObjectTemplate>("catalog/data_storage_sentinel"), {})->GetComponent<DataStorageSentinel>();
  }
  void TearDown() override {
    DataSaveSentinel::instance.Reset();
    DataStorageSentinel::instance.Reset();
    Services::SetSettings(nullptr);
  }
  SceneObject* Spawn(const char* templateName, Vec3 at) {
    auto* t = Assets::Find<ObjectTemplate>(templateName);
    EXPECT_NE(t, nullptr) << templateName;
    return t ? Instantiate(*t, at) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  MemorySettingsStore settings;
  World world;
  LogCapture log;
  DataSaveSentinel* store = nullptr;
  DataStorageSentinel* catalogue = nullptr;
};

}  // namespace tc::test
