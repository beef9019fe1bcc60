#include "game/arena/fighter_game_master.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/services.h"
#include "game/ads/ads_manager.h"
#include "game/arena/battle_sentinel.h"
#include "game/brains/fighter_ai.h"
#include "game/brains/hero_controller.h"
#include "game/brains/player_controller.h"
#include "game/build/hero_upgrader_data_getter.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/modifiers/game_over_on_death.h"
#include "game/projectiles/bullet_deflector.h"
#include "game/skills/skill.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

TC_REGISTER_COMPONENT(FighterGameMaster);

Ref<FighterGameMaster> FighterGameMaster::instance;

namespace {

// Both fighters come from templates made for the player's side; the opponent is moved to the
// enemy's: its units, its skills' side, its bodies' and hitboxes' layers.
void MoveToEnemySide(SceneObject& root) {
  const ProjectSettings& settings = ProjectSettings::Current();
  const int player = settings.LayerIndex("Player"), enemy = settings.LayerIndex("Enemy");
  const int playerHit = settings.LayerIndex("PlayerHitbox"), enemyHit = settings.LayerIndex("EnemyHitbox");
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->tag == "Player") o->tag = "Untagged";
    if (o->layer == player && enemy >= 0) o->layer = enemy;
    else if (o->layer == playerHit && enemyHit >= 0) o->layer = enemyHit;
    for (const auto& c : o->components()) {
      if (auto* unit = dynamic_cast<UnitBase*>(c.get())) unit->affinity = Affinity::Enemy;
      else if (auto* skill = dynamic_cast<Skill*>(c.get())) skill->affinity = Affinity::Enemy;
      else if (auto* deflector = dynamic_cast<BulletDeflector*>(c.get())) deflector->userAffinity = Affinity::Enemy;
      else if (auto* brain = dynamic_cast<FighterAI*>(c.get()))
        for (std::string& layer : brain->targetLayers) layer = layer == "Enemy" ? "Player" : layer;
    }
    for (SceneObject* child : o->children()) stack.push_back(child);
  }

}

UnitEnergy* EnergyOf(SceneObject& fighter) {
  // The fighter's energy, not the rage meter or another pool a child may carry.
  std::vector<UnitEnergy*> pools;
  fighter.GetComponentsInChildren<UnitEnergy>(pools, true);
  for (UnitEnergy* e : pools)
    if (e->energyName == "energy") return e;
  return pools.empty() ? nullptr : pools.front();
}

void SetFacing(SceneObject& fighter, bool right) {
  if (auto* unit = fighter.GetComponent<UnitBase>(); unit && unit->isFacingRight != right) unit->Flip(right);
}

}  // namespace

void FighterGameMaster::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  // A window losing its focus pauses the duel, as it does a run; only the player resumes it.
  Services::FocusChanged().Add(*this, [this](bool focused) {
    if (!focused && !gamePaused) PauseGame(true);
  });
}

void FighterGameMaster::Destroyed() {
  if (instance.Get() == this) instance.Reset();
}

UnitBase* FighterGameMaster::PlayerUnit() const {
  return playerFighter ? playerFighter->GetComponent<UnitBase>() : nullptr;
}
UnitBase* FighterGameMaster::EnemyUnit() const {
  return enemyFighter ? enemyFighter->GetComponent<UnitBase>() : nullptr;
}
FighterAI* FighterGameMaster::EnemyBrain() const { return enemyController_.Get(); }
FighterAI* FighterGameMaster::PlayerBrain() const { return playerBrain_.Get(); }

SceneObject* FighterGameMaster::Spawn(const AssetRef<ObjectTemplate>& tmpl, const Ref<SceneObject>& at, const char* what) {
  if (!tmpl) {
    Log::Error("FighterGameMaster: no {} fighter template; the duel cannot start", what);
    return nullptr;
  }
  const Vec3 position = at ? at->position() : Vec3{};
  return Instantiate(tmpl, position, 0);
}

void FighterGameMaster::FirstFrame() {
  SetUp();
  if (playerFighter && enemyFighter) StartRoutine(Countdown());
}

void FighterGameMaster::SetUp() {
  BattleSentinel* battle = BattleSentinel::instance.Get();
  if (!battle) {
    Log::Error("FighterGameMaster: no BattleSentinel; the arena has no fighters to set up");
    return;
  }
  // 1. The templates.
  playerCharacterTemplate = battle->PlayerTemplate();
  enemyCharacterTemplate = battle->enemyTemplate;
  // 2. The player's fighter: the on-screen controls drive it (its brain, in a balance run).
  SceneObject* player = Spawn(playerCharacterTemplate, leftSpawn, "player");
  SceneObject* enemy = player ? Spawn(enemyCharacterTemplate, rightSpawn, "opponent") : nullptr;
  if (!player || !enemy) return;
  playerFighter = player;
  enemyFighter = enemy;
  PlayerControllerProxy* proxy = playerControlProxy.Get();
  if (battle->aiVersusAi) {
    playerBrain_ = player->GetComponent<FighterAI>();
    if (PlayerController* pc = player->GetComponent<PlayerController>()) world().Destroy(pc);
    // Nobody presses the on-screen controls of a duel between two brains.
    if (proxy) proxy->SetEnabled(false);
  } else {
    if (FighterAI* brain = player->GetComponent<FighterAI>()) world().Destroy(brain);
    playerController_ = player->GetComponent<PlayerController>();
    if (proxy) proxy->control = playerController_;
  }
  // 3. The opponent: its brain drives it.
  MoveToEnemySide(*enemy);
  if (PlayerController* pc = enemy->GetComponent<PlayerController>()) world().Destroy(pc);
  enemyController_ = enemy->GetComponent<FighterAI>();
  if (!enemyController_) Log::Error("FighterGameMaster: the opponent template has no FighterAI; it will stand still");
  // 4. Nobody acts before the countdown ends.
  EnableControllers(false);
  // 5. Who wins when whom goes.
  if (auto* end = player->GetComponent<GameOverOnDeath>()) {
    end->victory = false;
    end->OnGameOver.Add(this, [this](bool victory) { GameOver(victory); });
  }
  if (auto* end = enemy->GetComponent<GameOverOnDeath>()) {
    end->victory = true;
    end->OnGameOver.Add(this, [this](bool victory) { GameOver(victory); });
  }
  if (!player->GetComponent<GameOverOnDeath>() || !enemy->GetComponent<GameOverOnDeath>())
    Log::Error("FighterGameMaster: a fighter template has no GameOverOnDeath; its fall would not end the duel");
  // 6. The camera.
  if (CameraFollow* cam = mainCamFollow.Get()) cam->target = player;
  // 7. The bars.
  if (ObjectBarDisplay* bar = hpBarLeft.Get()) bar->linkObject = player;
  if (ObjectBarDisplay* bar = hpBarRight.Get()) bar->linkObject = enemy;
  if (UnitEnergy* e = EnergyOf(*player); e && enBarLeft) enBarLeft->linkObject = &e->object();
  if (UnitEnergy* e = EnergyOf(*enemy); e && enBarRight) enBarRight->linkObject = &e->object();
  // 9. The opponent faces the player.
  SetFacing(*enemy, false);
  // 10. A stun switches off whichever brain drives each fighter.
  if (auto* status = player->GetComponent<StatusEffectControl>())
    status->brain = battle->aiVersusAi ? Ref<Component>(playerBrain_.Get()) : Ref<Component>(playerController_.Get());
  if (auto* status = enemy->GetComponent<StatusEffectControl>()) status->brain = Ref<Component>(enemyController_.Get());
  // 11. On the ladder the opponent is built from its stage's record.
  auto* playerGetter = player->GetComponent<HeroUpgraderDataGetter>();
  auto* enemyGetter = enemy->GetComponent<HeroUpgraderDataGetter>();
  OpponentData* opponent = battle->campaignMode ? battle->GetOpponent() : nullptr;
  if (enemyGetter && opponent) {
    enemyGetter->getFromSave = false;
    enemyGetter->opponentData = AssetRef<OpponentData>(opponent);
  } else if (enemyGetter && playerGetter) {
    // Outside the ladder the opponent mirrors the chosen fighter's saved build.
    enemyGetter->headEquipCode = playerGetter->headEquipCode;
    enemyGetter->bodyEquipCode = playerGetter->bodyEquipCode;
    enemyGetter->armsEquipCode = playerGetter->armsEquipCode;
    enemyGetter->legsEquipCode = playerGetter->legsEquipCode;
  }
  // 12. Build both.
  for (HeroUpgraderDataGetter* getter : {playerGetter, enemyGetter}) {
    if (!getter) {
      Log::Error("FighterGameMaster: a fighter has no HeroUpgraderDataGetter; it fights with its template's build");
      continue;
    }
    getter->SetUpgradeData();
    if (HeroUpgrader* up = getter->upgrader.Get()) {
      // Outside the ladder the opponent is the player's own build at the chosen difficulty.
      if (getter == enemyGetter && !opponent) up->aiLevel = battle->freeDuelLevel;
      if (getter == playerGetter && battle->aiVersusAi) up->aiLevel = battle->playerLevel;
      up->Setup();
    }
  }
  if (opponent && !opponent->opponentName.empty())
    if (auto* unit = enemy->GetComponent<UnitBase>()) unit->unitName = opponent->opponentName;
  // 8. Names.
  if (Text* t = characterNameLeft.Get()) t->SetText(player->GetComponent<UnitBase>() ? player->GetComponent<UnitBase>()->unitName : "");
  if (Text* t = characterNameRight.Get()) t->SetText(enemy->GetComponent<UnitBase>() ? enemy->GetComponent<UnitBase>()->unitName : "");
  // 13. Portraits: each fighter's head part's icon.
  auto headIcon = [](HeroUpgraderDataGetter* getter) -> Sprite* {
    if (!getter || !getter->upgrader) return nullptr;
    const auto& parts = getter->upgrader->upgrades;
    for (const AssetRef<UpgradeData>& part : parts)
      if (part && part->type == getter->headEquipCode) return part->itemIcon.Get();
    // A ladder opponent may wear the other fighter's head, from another slot: the first part is
    // the head all the same.
    return !parts.empty() && parts.front() ? parts.front()->itemIcon.Get() : nullptr;
  };
  if (Image* icon = characterIconLeft.Get()) icon->SetSprite(headIcon(playerGetter));
  if (Image* icon = characterIconRight.Get()) icon->SetSprite(headIcon(enemyGetter));
  // 14. The ultimate button watches the fifth skill.
  if (auto* hero = player->GetComponent<HeroController>(); hero && playerUltButtonReady) {
    if (hero->skills.size() > 4) playerUltButtonReady->skill = hero->skills[4];
    else Log::Warning("FighterGameMaster: the player's fighter has no fifth skill for the ultimate button");
  }
  // 15. The bars, the buttons' icons; then the countdown.
  for (const Ref<ObjectBarDisplay>& bar : {hpBarLeft, enBarLeft, hpBarRight, enBarRight})
    if (ObjectBarDisplay* b = bar.Get()) b->Setup();
  if (proxy && !battle->aiVersusAi) proxy->Setup();
}

void FighterGameMaster::EnableControllers(bool on) {
  // A fighter that fell during the countdown is not woken by its end.
  const UnitBase* player = PlayerUnit();
  const UnitBase* enemy = EnemyUnit();
  const bool playerOn = on && !(player && player->isDead);
  const bool enemyOn = on && !(enemy && enemy->isDead);
  if (PlayerController* pc = playerController_.Get()) pc->SetEnabled(playerOn);
  if (FighterAI* brain = playerBrain_.Get()) brain->SetEnabled(playerOn);
  if (FighterAI* brain = enemyController_.Get()) brain->SetEnabled(enemyOn);
}

Routine FighterGameMaster::Countdown() {
  Text* text = countdownText.Get();
  if (text) text->object().SetActive(true);
  for (const char* step : {"3", "2", "1"}) {
    if (Text* t = countdownText.Get()) t->SetText(step);
    co_await Seconds(kCountStep);
  }
  if (Text* t = countdownText.Get()) t->SetText("Fight!");
  co_await Seconds(kFightShown);
  if (!gameIsOver) EnableControllers(true);
  fightStarted = true;
  if (Text* t = countdownText.Get()) t->object().SetActive(false);
}

void FighterGameMaster::Frame() {
  // The pause key (Escape, the pad's Start) pauses like the on-screen button; the pause panel's own
  // keys resume (its navigator counts keys from the frame after it opens).
  if (!gamePaused && !gameIsOver && world().System<Input>().CommandPressed("pause")) PauseGame(true);
  if (fightStarted && !gameIsOver) duelTime += Time::frameTime;
  // Fighters face each other: the player's turns toward the opponent whenever it is between moves.
  SceneObject* player = playerFighter.Get();
  SceneObject* enemy = enemyFighter.Get();
  if (!player || !enemy || playerBrain_) return;
  UnitBase* unit = player->GetComponent<UnitBase>();
  auto* hero = player->GetComponent<HeroController>();
  if (!unit || unit->isDead || (hero && hero->isPerformingAction)) return;
  const float dx = enemy->position().x - player->position().x;
  if (std::fabs(dx) > 0.05f && (dx > 0) != unit->isFacingRight) unit->Flip(dx > 0);
}

void FighterGameMaster::GameOver(bool won) {
  if (gameIsOver) return;
  gameIsOver = true;
  success = won;
  OnGameOver.Raise();
  Schedule("RealGameOver", gameOverDelay);
}

void FighterGameMaster::RealGameOver() {
  if (FighterGameOverServant* servant = gameOverServant.Get()) servant->GameOver(success);
  else Log::Error("FighterGameMaster: no game-over servant; the duel's result is not shown");
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowInterstitial();
}

void FighterGameMaster::PauseGame(bool pause) {
  // Once the duel is over the result screen holds time; a pause there would let it run again.
  if (gameIsOver) return;
  Time::timeScale = pause ? 0.0f : 1.0f;
  gamePaused = pause;
  if (SceneObject* panel = pausePanel.Get()) panel->SetActive(pause);
}

void FighterGameMaster::Leave(const std::string& scene) {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->HideBanner();
  ChangeScene(scene);
}

void FighterGameMaster::RestartGame() { Leave("Arena"); }
void FighterGameMaster::MainMenu() { Leave("Entrance"); }

void FighterGameMaster::NextStage() {
  if (BattleSentinel* battle = BattleSentinel::instance.Get()) battle->NextStage();
  Leave("Arena");
}

void FighterGameMaster::SetQuickUpgrade() {
  if (BattleSentinel* battle = BattleSentinel::instance.Get()) battle->goToUpgradeMenu = true;
}

}  // namespace tc
