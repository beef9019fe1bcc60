// The shop flash's masks: each takes the shape of the equipped part's sprite for the piece it is
// named after, in the equipped skin, and keeps it when switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_mask.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/mask_updater.h"

namespace tc::test {
namespace {

// Builds a small world in which a save store names the equipped parts, a catalogue maps each part
// to a sprite set, and MaskUpdater gives its masks the matching sprites. A mask's object name is
// the piece and the equipped item's spriteName is the set, so "jaw" with dilo_head equipped leads
// to the sprite "dilo_jaw". The tests call Setup and Deactivate on the updater and compare masks
// with sprites by index, so the order in which both vectors are filled matters.
class MaskUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&memory);
    RegisterRenderAssets(TC_CONTENT_DIR);
    SpriteArt art;
    for (const char* name : {"dilo_head", "dilo_jaw", "rex_torso", "rex_claw"})
      sprites.push_back(SpriteLibrary::Add("masktest", name, art, ArtAtlas{}));
    // An item's name and its sprite set differ on purpose: rex_body and rex_arms share the set
    // "rex", so a lookup by item name would find neither rex_torso nor rex_claw.
    for (auto [name, set] : {std::pair{"dilo_head", "dilo"}, std::pair{"rex_body", "rex"}, std::pair{"rex_arms", "rex"}}) {
      auto u = std::make_unique<UpgradeData>();
      u->upgradeName = name;
      u->spriteName = set;
      items.push_back(std::move(u));
    }
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    save->equippedItems = {{"head", "dilo_head"}, {"body", "rex_body"}, {"arms", "rex_arms"}, {"atlas", "masktest"}};
    auto* catalogue = world.CreateObject("Catalogue")->AddComponent<DataStorageSentinel>();
    catalogue->atlases = {"masktest"};
    for (auto& u : items) catalogue->upgrades.emplace_back(u.get());
    SceneObject* root = world.CreateObject("Masks");
    updater = root->AddComponent<MaskUpdater>();
    // Braced lists are evaluated left to right, so masks fills as head 0, jaw 1, torso 2, claw 3,
    // hand 4, foot 5. The first four line up with sprites 0 to 3.
    updater->headSpriteMasks = {Mask("head", root), Mask("jaw", root)};
    updater->bodySpriteMasks = {Mask("torso", root)};
    updater->armsSpriteMasks = {Mask("claw", root), Mask("hand", root)};  // no rex_hand sprite
    updater->legsSpriteMasks = {Mask("foot", root)};                     // nothing in the legs slot
    world.EndBatch();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  void TearDown() override { Services::SetSettings(nullptr); }
  Ref<SpriteMask> Mask(const char* name, SceneObject* parent) {
    auto* m = world.CreateObject(name, parent)->AddComponent<SpriteMask>();
    // Starts disabled, so an enabled mask after Setup shows that Setup switched it on.
    m->SetEnabled(false);
    masks.push_back(m);
    return m;
  }
  static const Sprite* Shape(const SpriteMask* m) { return m->sprite.Get(); }

  MemorySettingsStore memory;
  std::vector<Sprite*> sprites;
  std::vector<std::unique_ptr<UpgradeData>> items;
  // Declared after items and memory and therefore destroyed before them, since the catalogue in
  // this world refers to the items.
  World world;
  DataSaveSentinel* save = nullptr;
  MaskUpdater* updater = nullptr;
  std::vector<SpriteMask*> masks;
  LogCapture log;
};

TEST_F(MaskUpdaterTest, SetupShapesEachMaskAsItsPieceOfTheEquippedPartAndEnablesIt) {
  updater->Setup();
  EXPECT_EQ(Shape(masks[0]), sprites[0]) << "head: the dilo set's head";
  EXPECT_EQ(Shape(masks[1]), sprites[1]) << "jaw";
  EXPECT_EQ(Shape(masks[2]), sprites[2]) << "torso: the rex body";
  EXPECT_EQ(Shape(masks[3]), sprites[3]) << "claw: the rex arms";
  EXPECT_EQ(Shape(masks[4]), nullptr) << "no sprite for the piece: no shape";
  EXPECT_EQ(Shape(masks[5]), nullptr) << "an empty slot: no shape";
  for (SpriteMask* m : masks) EXPECT_TRUE(m->IsEnabled()) << m->object().name;
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "an empty slot is a bare part, not a missing item: " << log.Text();
}

TEST_F(MaskUpdaterTest, DeactivateSwitchesEveryMaskOffAndKeepsItsShape) {
  updater->Setup();
  updater->Deactivate();
  for (SpriteMask* m : masks) EXPECT_FALSE(m->IsEnabled()) << m->object().name;
  EXPECT_EQ(Shape(masks[0]), sprites[0]);
  EXPECT_EQ(Shape(masks[3]), sprites[3]);
}

TEST_F(MaskUpdaterTest, ANewlyEquippedPartReshapesTheMasksAtTheNextSetup) {
  updater->Setup();
  // The slot is changed straight in the save store's map, so the masks learn of it at the next
  // Setup. Mask 0 must then lose its dilo shape: the set is now "rex", and "rex_head" was never
  // added to the atlas.
  save->equippedD.at("head")->data = "rex_body";  // any item of the rex set
  updater->Setup();
  EXPECT_EQ(Shape(masks[0]), nullptr) << "the rex set has no head sprite in this atlas";
  EXPECT_EQ(Shape(masks[2]), sprites[2]);
}

}  // namespace
}  // namespace tc::test
