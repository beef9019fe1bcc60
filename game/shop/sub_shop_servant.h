#pragma once
// The arena fighter's shop screen: its part entries, the detail view, equip with the success
// flash, and the fighter redrawn from the saved parts at the flash's peak.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/catalog/upgrade_data.h"

namespace tc {

class Animator;
class AudioSource;
class HeroUpgrader;
class HeroUpgraderDataGetter;
class MaskUpdater;
class ParticleSystem;
class SceneObject;
class ShopItem;
class ShopItemView;
class ShopMaster;
class SpriteRenderer;
class Text;

/// One per fighter, in the shop scene. The screen opens instead of the runner's shop when the
/// arena asked for this fighter's parts (BattleSentinel: `goToUpgradeMenu` and the chosen
/// fighter); otherwise it stays hidden and asleep. An equip request while a flash is rising (the
/// fighter not yet redrawn) is dropped.
class SubShopServant : public Component {
  TC_COMPONENT(SubShopServant, Component)
  std::vector<Ref<ShopItem>> items;
  Ref<ShopItemView> display;
  Ref<Animator> decorAnim;
  Ref<HeroUpgraderDataGetter> getter;
  Ref<HeroUpgrader> upgrader;
  Ref<MaskUpdater> maskU;
  Ref<ParticleSystem> upgradeEffect;  // may be empty
  Ref<SpriteRenderer> flasher;
  Ref<SceneObject> messageSpawnPoint;
  Ref<AudioSource> soundPlayer;  // may be empty
  AssetRef<AudioClip> upgradeSuccessSound;
  AssetRef<AudioClip> upgradeFailedSound;
  /// 1 or 2: the arena fighter this screen dresses.
  int fighter = 1;
  /// What this screen shows (its page and the fighter model), off while it is closed.
  std::vector<Ref<SceneObject>> screen;
  /// The runner's shop (its page and hero preview), hidden while this screen is open, and its
  /// master, put to sleep so its keys and feedback stay out of the way.
  std::vector<Ref<SceneObject>> runnerShop;
  Ref<ShopMaster> runnerMaster;
  /// Optional: the balance of "credits".
  Ref<Text> creditsText;
  /// Whether a locked part can be bought here; when not (the arena's parts are won on the
  /// ladder), its entry reads "Locked" and its details say where it is won in place of a price.
  bool sellsLockedParts = false;
  /// The parts a first win at ladder stage 1, 3, 5 and 7 gives, in that order.
  std::vector<AssetRef<UpgradeData>> ladderParts;

  template <class D>
  static void Describe(D& d) {
    d.Field("items", &SubShopServant::items);
    d.Field("display", &SubShopServant::display);
    d.Field("decorAnim", &SubShopServant::decorAnim);
    d.Field("getter", &SubShopServant::getter);
    d.Field("upgrader", &SubShopServant::upgrader);
    d.Field("maskU", &SubShopServant::maskU);
    d.Field("upgradeEffect", &SubShopServant::upgradeEffect);
    d.Field("flasher", &SubShopServant::flasher);
    d.Field("messageSpawnPoint", &SubShopServant::messageSpawnPoint);
    d.Field("soundPlayer", &SubShopServant::soundPlayer);
    d.Field("upgradeSuccessSound", &SubShopServant::upgradeSuccessSound);
    d.Field("upgradeFailedSound", &SubShopServant::upgradeFailedSound);
    d.Field("fighter", &SubShopServant::fighter);
    d.Field("screen", &SubShopServant::screen);
    d.Field("runnerShop", &SubShopServant::runnerShop);
    d.Field("runnerMaster", &SubShopServant::runnerMaster);
    d.Field("creditsText", &SubShopServant::creditsText);
    d.Field("sellsLockedParts", &SubShopServant::sellsLockedParts);
    d.Field("ladderParts", &SubShopServant::ladderParts);
    d.Method("LoadData", &SubShopServant::LoadData);
    d.Method("LoadItems", &SubShopServant::LoadItems);
    d.Method("EquipPattern", &SubShopServant::EquipPattern);
    d.Method("Back", &SubShopServant::Back);
    d.Method("SuccessEffect", &SubShopServant::SuccessEffect);
  }

  /// Opens the screen when the arena asked for this fighter, else hides it and sleeps.
  void Created() override;
  /// Sets up the entries and draws the fighter from the saved parts.
  void FirstFrame() override;
  /// Escape closes the details when they are open, else goes back to the menu.
  void Frame() override;

  /// Whether the arena asked for this fighter's screen.
  bool Requested() const;
  /// Sets up every entry, then the detail view (no redraw of the fighter here).
  void LoadData();
  /// Takes `itemPrice` credits and raises the item a level, then LoadData(); false with "Not
  /// enough credits" in red and the failure sound when the balance is short.
  bool BuyItem(std::string_view itemName, int itemPrice);
  /// Calls LoadData(); the type is not used.
  void LoadItems(std::string type);
  /// Stores the item in the slot, the success feedback and LoadData(), unless a flash is rising.
  void EquipItem(std::string_view itemSlot, std::string_view itemName);
  /// An entry's choice: the details of the equipped item or of a locked one (bought there),
  /// else equips it.
  void EquipItem(ShopItem& item);
  /// Stores the pattern in the slot "pattern", then the success feedback; never blocked.
  void EquipPattern(std::string patternName);
  /// Leaves for the menu, which opens the fighter's ladder again.
  void Back();
  /// Particles, sound, and a new flash routine in place of a running one.
  void SuccessEffect();

  /// Where a locked part comes from: "Win ladder stage N" (as the ladder numbers its stages)
  /// for one of `ladderParts`, else "Won on the ladder".
  std::string LockedHint(const UpgradeData* part) const;

  /// A flash is rising: the fighter has not been redrawn yet.
  bool isUpgrading() const { return isUpgrading_; }

 private:
  void Redraw();
  bool isUpgrading_ = false;
  RoutineHandle flash_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/build/hero_upgrader.h"
#include "game/build/hero_upgrader_data_getter.h"
#include "game/shop/mask_updater.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_view.h"
#include "game/shop/shop_master.h"
