/*
 * Prepares the menu scene on its first frame (decorative hero, best score, banner, stage cards)
 * and then reacts to button presses. SetCampaign stores the chosen area in the campaign and
 * redraws the locks; PlayCampaign reads that area back and asks the same StageOpen, so the cards
 * and the start of a run follow one rule. Scene changes made here go through Leave, which sets the
 * exit trigger and hides the banner first. The campaign, save store and ads manager are looked up
 * at each use and may be absent.
 */
#include "game/menu/main_menu_master.h"

#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/platform/open_link.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/ads/ads_manager.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/menu/arena_selector.h"
#include "game/menu/game_selector.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/terrain/current_area.h"

namespace tc {

TC_REGISTER_COMPONENT(MainMenuMaster);

Ref<MainMenuMaster> MainMenuMaster::instance;

namespace {

// Area numbers arrive as plain ints from button bindings, so they are checked before being cast to
// Area: 0 Swamp, 1 Mountain, 2 City.
bool ValidArea(int area) { return area >= 0 && area <= 2; }

std::string Upper(std::string s) {
  // The unsigned char cast matters because toupper is undefined for negative char values.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

void ForEachRenderer(SceneObject& o, const std::function<void(SpriteRenderer&)>& fn) {
  if (auto* r = o.GetComponent<SpriteRenderer>()) fn(*r);
  for (SceneObject* child : o.children()) ForEachRenderer(*child, fn);
}

}  // namespace

void MainMenuMaster::Created() {
  // The first menu stays the instance; a later one destroys its own object before registering.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
}

void MainMenuMaster::Destroyed() {
  // A duplicate that destroys itself must not clear the reference to the menu that is still in
  // use.
  if (instance.Get() == this) instance.Reset();
}

void MainMenuMaster::FirstFrame() {
  DressDecorHero();
  if (Text* best = bestText.Get()) {
    int score = 0;
    if (const DataSaveSentinel* save = DataSaveSentinel::instance.Get())
      if (auto it = save->highsD.find("endless"); it != save->highsD.end()) score = it->second->data;
    best->SetText(score > 0 ? fmt::format("BEST {}", score) : std::string());
  }
  if (AdsManager* ads = AdsManager::instance.Get(); ads && ads->adReady) ads->ShowBanner();
  CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  if (campaign && campaign->openCampaign) {
    // The request is used up here, otherwise each later visit to the menu would jump to the
    // campaign page again.
    campaign->openCampaign = false;
    SetCampaign(static_cast<int>(campaign->openAreaTarget));
    ShowPage("Campaign");
  } else {
    // Fills the stage cards for the current area but leaves the visible page as the scene has it.
    SetCampaign(static_cast<int>(campaign ? campaign->currentArea : CurrentArea::Get()));
  }
}

void MainMenuMaster::DressDecorHero() {
  if (Component* upgrader = decorUp.Get()) {
    // Setup is found by name through reflection, so decorUp can hold any component type that
    // describes such a method. When it is found, the sprite swap below is skipped.
    if (const MethodInfo* setup = upgrader->Type().FindMethod("Setup")) {
      setup->invoke(upgrader, MethodArg{});
      return;
    }
    Log::Warning("MainMenuMaster on {}: {} has no Setup; the hero keeps its own look", object().Path(),
                 upgrader->Type().name);
  }
  SceneObject* hero = decorHero.Get();
  const DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (!hero || !save) return;
  auto atlas = save->equippedD.find("atlas");
  if (atlas == save->equippedD.end() || atlas->second->data.empty()) return;
  // Each piece keeps its set and piece name ("rex_head") and takes the saved skin's sprite of it.
  const std::string& skin = atlas->second->data;
  ForEachRenderer(*hero, [&](SpriteRenderer& r) {
    const Sprite* current = r.sprite.Get();
    // Pieces without a sprite, or already drawn from the saved skin's atlas, need no lookup.
    if (!current || current->atlas == skin) return;
    std::string error;
    // With skin "gold", a piece named "rex_head" looks for "gold/rex_head". A piece the skin lacks
    // keeps its present sprite, and the warning key makes it log once per missing sprite.
    if (Sprite* dressed = Assets::Find<Sprite>(skin + "/" + current->name, &error)) r.sprite = AssetRef<Sprite>(dressed);
    else Log::WarningOnce("menu-decor:" + skin + "/" + current->name, "menu hero: " + error);
  });
}

void MainMenuMaster::Leave(const std::string& scene) {
  if (Animator* anim = decorAnim.Get()) anim->SetTrigger("exit");
  if (AdsManager* ads = AdsManager::instance.Get()) ads->HideBanner();
  ChangeScene(scene);
}

std::string MainMenuMaster::ShopOrRun() {
  // The scene check is a replaceable function and may be unset; the answer is then "Endless".
  auto& exists = SceneChangeSentinel::SceneExists();
  return exists && exists("Upgrades") ? "Upgrades" : "Endless";
}

void MainMenuMaster::LevelSelect() {
  DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (!save) {
    Log::Error("MainMenuMaster: no save store; playing without the first-run check");
    Play();
    return;
  }
  if (save->tutorialPlayed) {
    Play();
    return;
  }
  // A new player goes straight into a run with the area and stage as they stand.
  Leave("Endless");
  save->PlayTutorial();
}

void MainMenuMaster::Play() { Leave(ShopOrRun()); }

void MainMenuMaster::SetCampaign(int area) {
  if (!ValidArea(area)) {
    Log::Warning("MainMenuMaster: no area {}", area);
    return;
  }
  // This is the area PlayCampaign will use, so a card press needs no area of its own.
  if (CampaignSentinel* campaign = CampaignSentinel::instance.Get()) campaign->currentArea = static_cast<Area>(area);
  if (Text* title = stageTitle.Get())
    title->SetText(fmt::format("{} STAGES", Upper(CurrentArea::Name(static_cast<Area>(area)))));
  // Runs to the end of the longer list, so buttons and locks may differ in number. Index 0 is
  // stage 1.
  for (size_t i = 0; i < stageButtons.size() || i < stageLocks.size(); ++i) {
    const bool open = StageOpen(area, static_cast<int>(i) + 1);
    if (i < stageButtons.size())
      if (Button* b = stageButtons[i].Get()) b->SetInteractable(open);
    if (i < stageLocks.size())
      if (SceneObject* lock = stageLocks[i].Get()) lock->SetActive(!open);
  }
}

// An area opens when the one before it has exactly five stages done, and a stage opens when its
// predecessor is done. Mountain stage 3, for example, needs Swamp at 5 and Mountain stage 2
// completed. Without a campaign progress reads 0, which leaves Swamp stage 1 as the one open
// stage.
bool MainMenuMaster::StageOpen(int area, int stageId) {
  const CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  if (!ValidArea(area) || stageId < 1) return false;
  const auto progress = [campaign](Area a) { return campaign ? campaign->GetCampaignProgress(a) : 0; };
  if (area == 1 && progress(Area::Swamp) != GameSelector::kStagesPerArea) return false;
  if (area == 2 && progress(Area::Mountain) != GameSelector::kStagesPerArea) return false;
  if (stageId == 1) return true;
  return campaign && campaign->GetStageCompletion(static_cast<Area>(area), stageId - 1);
}

void MainMenuMaster::PlayCampaign(int mission) {
  CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  // Without a campaign there is no lock to check and nowhere to keep the stage, so the press
  // simply leads on.
  if (campaign) {
    if (!StageOpen(static_cast<int>(campaign->currentArea), mission)) {
      Log::Warning("MainMenuMaster: stage {} of {} is locked", mission, CurrentArea::Name(campaign->currentArea));
      return;
    }
    campaign->currentCampaignStage = mission;
  }
  Leave(ShopOrRun());
}

void MainMenuMaster::PlayEndless(int area) {
  if (!ValidArea(area)) {
    Log::Warning("MainMenuMaster: no area {}", area);
    return;
  }
  if (CampaignSentinel* campaign = CampaignSentinel::instance.Get()) {
    campaign->currentArea = static_cast<Area>(area);
    // Stage ids start at 1, so 0 clears any campaign stage chosen earlier and marks the run as
    // endless.
    campaign->currentCampaignStage = 0;
  } else {
    CurrentArea::Set(static_cast<Area>(area));
  }
  Leave(ShopOrRun());
}

void MainMenuMaster::Tutorial() { Leave("Tutorial"); }
void MainMenuMaster::Arena() {
  if (ArenaSelector* arena = object().GetComponent<ArenaSelector>()) {
    arena->Open();
    return;
  }
  Leave("Arena");
}

void MainMenuMaster::OpenLinkOrLog(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::Warning("MainMenuMaster: no {} link configured", what);
    return;
  }
  // The opener refuses anything but http and https and logs why.
  OpenLink::Current().Open(url);
}

// A missing links asset becomes an empty address, which OpenLinkOrLog reports instead of opening.
void MainMenuMaster::RateUs() { OpenLinkOrLog(links ? links->rateUsLink : std::string(), "rate-us"); }
void MainMenuMaster::MoreGames() { OpenLinkOrLog(links ? links->moreGamesLink : std::string(), "more-games"); }
void MainMenuMaster::PrivacyPolicy() {
  OpenLinkOrLog(links ? links->privacyPolicyLink : std::string(), "privacy policy");
}

void MainMenuMaster::ShowPage(std::string page) {
  SceneObject* root = pages.Get();
  if (!root) return;
  bool found = false;
  // The name is checked before anything is switched, because an unknown page would otherwise hide
  // every child and leave the menu blank.
  for (SceneObject* child : root->children()) found |= child->name == page;
  if (!found) {
    Log::Warning("MainMenuMaster: no page '{}' under {}", page, root->Path());
    return;
  }
  for (SceneObject* child : root->children()) child->SetActive(child->name == page);
}

}  // namespace tc
