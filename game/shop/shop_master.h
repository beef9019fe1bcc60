#pragma once
// The shop scene's master: items, credits counter, hero preview, feedback, rewarded video and
// the ways out of the scene.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace tc {

class ShopItem;
class ShopItemView;
class ShopItemViewShort;
class Text;
class Animator;
class MaskUpdater;
class ParticleSystem;
class SpriteRenderer;
class SceneObject;
class AudioSource;
class UIGroup;

/// One per shop scene. Buying takes the price from "credits" and raises the item's level;
/// equipping stores the item in its slot; every change reloads the entries and views and
/// redraws the hero preview under a flash.
class ShopMaster : public Component {
  TC_COMPONENT(ShopMaster, Component)
  std::vector<Ref<ShopItem>> items;
  Ref<ShopItemView> display;
  Ref<Text> creditsText;
  Ref<Animator> decorAnim;
  /// The hero preview: a component with a described Setup() that dresses the hero from the
  /// saved equipment (the run hero's upgrader).
  Ref<Component> upgrader;
  Ref<MaskUpdater> maskU;
  Ref<ParticleSystem> upgradeEffect;
  Ref<SpriteRenderer> flasher;
  Ref<SceneObject> messageSpawnPoint;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> upgradeSuccessSound;
  AssetRef<AudioClip> upgradeFailedSound;
  Ref<UIGroup> videoButton;
  /// The upgrade rows, set up again with the entries so a part bought elsewhere shows its level.
  std::vector<Ref<ShopItemViewShort>> rows;

  static Ref<ShopMaster> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("items", &ShopMaster::items);
    d.Field("display", &ShopMaster::display);
    d.Field("creditsText", &ShopMaster::creditsText);
    d.Field("decorAnim", &ShopMaster::decorAnim);
    d.Field("upgrader", &ShopMaster::upgrader);
    d.Field("maskU", &ShopMaster::maskU);
    d.Field("upgradeEffect", &ShopMaster::upgradeEffect);
    d.Field("flasher", &ShopMaster::flasher);
    d.Field("messageSpawnPoint", &ShopMaster::messageSpawnPoint);
    d.Field("soundPlayer", &ShopMaster::soundPlayer);
    d.Field("upgradeSuccessSound", &ShopMaster::upgradeSuccessSound);
    d.Field("upgradeFailedSound", &ShopMaster::upgradeFailedSound);
    d.Field("videoButton", &ShopMaster::videoButton);
    d.Field("rows", &ShopMaster::rows);
    d.Method("LoadData", &ShopMaster::LoadData);
    d.Method("LoadItems", &ShopMaster::LoadItems);
    d.Method("EquipPattern", &ShopMaster::EquipPattern);
    d.Method("StartGame", &ShopMaster::StartGame);
    d.Method("Back", &ShopMaster::Back);
    d.Method("OpenMissions", &ShopMaster::OpenMissions);
    d.Method("SuccessEffect", &ShopMaster::SuccessEffect);
    d.Method("ShowVideo", &ShopMaster::ShowVideo);
    d.Method("AddMoney", &ShopMaster::AddMoney);
    d.Method("ReadyVideoBtn", &ShopMaster::ReadyVideoBtn);
    d.Method("ButtonSetup", &ShopMaster::ButtonSetup);
  }

  /// Takes `instance`, or removes its object when a live shop master already has it.
  void Created() override;
  void Destroyed() override;
  /// Loads the data, then shows the video button or waits for a rewarded ad to load.
  void FirstFrame() override;
  /// Escape closes the details when they are open, else leaves for the menu.
  void Frame() override;

  /// Shows the balance, sets up every entry, row and the detail view, redraws the preview.
  void LoadData();
  /// Takes `itemPrice` credits and raises the item one level; false (with the message and the
  /// failure sound, nothing saved) when the balance is short.
  bool BuyItem(std::string_view itemName, int itemPrice);
  /// Calls LoadData(); the type is not used.
  void LoadItems(std::string type);
  /// Stores the item in the slot, then the success feedback and LoadData().
  void EquipItem(std::string_view itemSlot, std::string_view itemName);
  /// An entry's choice: the details of the equipped item or of a locked one (which must be
  /// bought first), else equips it.
  void EquipItem(ShopItem& item);
  /// Stores the pattern in the slot "pattern", then the success feedback.
  void EquipPattern(std::string patternName);
  /// Leaves for the run chosen in the menu.
  void StartGame();
  /// Leaves for the menu.
  void Back();
  /// Does nothing (the missions screen comes later).
  void OpenMissions() {}
  /// Particles, success sound and a new flash routine.
  void SuccessEffect();
  /// Hides the video button and asks for a rewarded ad.
  void ShowVideo();
  /// The reward of one completed video: 500 credits, then LoadData().
  void AddMoney();
  void ReadyVideoBtn();
  /// Shows the video button and makes it pressable.
  void ButtonSetup();

  /// Flash routines still running.
  int flashesRunning() const { return flashes_; }

  static constexpr int kVideoReward = 500;  // credits per completed rewarded video
  static constexpr const char* kNotEnoughCredits = "Not enough credits";

 private:
  void Leave(const std::string& sceneName);
  void DetachAds();

  int flashes_ = 0;
  uint64_t rewardedHandler_ = 0;
  uint64_t loadedHandler_ = 0;
  bool attached_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/shop/mask_updater.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_view.h"
#include "game/shop/shop_item_view_short.h"
