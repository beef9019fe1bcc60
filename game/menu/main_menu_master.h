#pragma once
// The main menu's master ("Entrance"): what its buttons start, the campaign cards, the links.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "game/ads/ad_ids.h"

namespace tc {

class Animator;
class Button;
class SceneObject;
class Text;

/// Lives and dies with the menu scene. Its operations are bound to the menu's buttons; every one
/// that leaves the menu sets the decoration's "exit" trigger and hides the banner.
class MainMenuMaster : public Component {
  TC_COMPONENT(MainMenuMaster, Component)
  Ref<Animator> decorAnim;
  /// The decorative hero's upgrader; its Setup dresses the hero from the saved equipment.
  Ref<Component> decorUp;
  AssetRef<OutLinks> links;
  /// The decorative hero; without an upgrader its pieces take the saved skin's sprites.
  Ref<SceneObject> decorHero;
  /// The menu's pages (children of one object): the one shown is the only one active.
  Ref<SceneObject> pages;
  /// The stage cards of the chosen area, stage 1 to 5, each with its lock shown over it.
  Ref<Text> stageTitle;
  std::vector<Ref<Button>> stageButtons;
  std::vector<Ref<SceneObject>> stageLocks;
  /// Shows the best endless score ("BEST 1234"); hidden while there is none.
  Ref<Text> bestText;

  static Ref<MainMenuMaster> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("decorAnim", &MainMenuMaster::decorAnim);
    d.Field("decorUp", &MainMenuMaster::decorUp);
    d.Field("links", &MainMenuMaster::links);
    d.Field("decorHero", &MainMenuMaster::decorHero);
    d.Field("pages", &MainMenuMaster::pages);
    d.Field("stageTitle", &MainMenuMaster::stageTitle);
    d.Field("stageButtons", &MainMenuMaster::stageButtons);
    d.Field("stageLocks", &MainMenuMaster::stageLocks);
    d.Field("bestText", &MainMenuMaster::bestText);
    d.Method("LevelSelect", &MainMenuMaster::LevelSelect);
    d.Method("Play", &MainMenuMaster::Play);
    d.Method("SetCampaign", &MainMenuMaster::SetCampaign);
    d.Method("PlayCampaign", &MainMenuMaster::PlayCampaign);
    d.Method("PlayEndless", &MainMenuMaster::PlayEndless);
    d.Method("Tutorial", &MainMenuMaster::Tutorial);
    d.Method("Arena", &MainMenuMaster::Arena);
    d.Method("RateUs", &MainMenuMaster::RateUs);
    d.Method("MoreGames", &MainMenuMaster::MoreGames);
    d.Method("PrivacyPolicy", &MainMenuMaster::PrivacyPolicy);
    d.Method("ShowPage", &MainMenuMaster::ShowPage);
  }

  void Created() override;
  void Destroyed() override;
  /// Dresses the decorative hero, shows the banner when an advertisement is ready, and opens the
  /// campaign page of the area a run asked for (the run's campaign button).
  void FirstFrame() override;

  /// The play button: the very first press on a fresh save goes straight into a run; every
  /// later one does what Play does.
  void LevelSelect();
  /// On to the shop, or straight to the run while the game has no shop scene.
  void Play();
  /// Chooses the area and shows its five stage cards with their locks.
  void SetCampaign(int area);
  /// Chooses a stage of the chosen area and goes on like Play.
  void PlayCampaign(int mission);
  /// Chooses the area's endless run and goes on like Play.
  void PlayEndless(int area);
  void Tutorial();
  /// Opens the arena's fighter choice (an ArenaSelector on this object); without one, straight
  /// into a duel as the arena stands.
  void Arena();
  void RateUs();
  void MoreGames();
  void PrivacyPolicy();
  /// Shows the child of `pages` named `page` and hides its siblings.
  void ShowPage(std::string page);

  /// Where Play leads: "Upgrades" when that scene exists, else "Endless".
  static std::string ShopOrRun();
  /// Whether stage `stageId` (1..5) of `area` can be played: its area is open and the stage
  /// before it is completed.
  static bool StageOpen(int area, int stageId);

  /// Leaves the menu for `scene`: the decoration's "exit" trigger, the banner hidden.
  void Leave(const std::string& scene);

 private:
  void DressDecorHero();
  void OpenLinkOrLog(const std::string& url, const char* what);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
