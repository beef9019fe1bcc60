/*
 * Each frame turns the tracked object's position into distance, and distance and kill points into
 * the score, until a game over stops the counting. The result then passes to the game-over
 * servant, which reads the totals back from here. Quitting takes no shortcut: it kills the hero
 * and relies on the death to end the run. The buttons that leave the scene share one exit.
 */
#include "game/modes/game_master.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/modes/game_over_servant.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(GameMaster);

Ref<GameMaster> GameMaster::instance;
std::function<void(GameMaster&)> GameMaster::onCreated;

void GameMaster::Created() {
  // A duplicate returns before it can replace `instance` or reach `onCreated`, so the hook hears
  // only of the master that stays.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  // Overrides any configured type, and comes before the hook so that the hook can still change it.
  gameType = GameType::Endless;
  if (onCreated) onCreated(*this);
}

float GameMaster::TrackedX() const {
  SceneObject* tracked = trackerPosition.Get();
  // Without a tracked object the last position stands in, so losing it mid-run adds no distance.
  return tracked ? tracked->position().x : lastPosition;
}

void GameMaster::FirstFrame() {
  if (!trackerPosition)
    Log::Warning("GameMaster on {} tracks no object; the distance stays 0", object().Path());
  lastPosition = TrackedX();
  furthestX_ = lastPosition;
  // A run that ended before its first frame (a hero killed during set-up) stays ended.
  if (!gameOverCalled_) gameIsOver = false;
}

void GameMaster::Frame() {
  if (gameIsOver) return;
  const float x = TrackedX();
  // The distance is the furthest the hero has got: stepping back costs nothing, and coming
  // forward again earns nothing until it passes that mark.
  if (x > furthestX_) {
    // From a start at 2, moving to 5 adds 3, back to 4 adds nothing, and on to 6 adds 1: 4 in all.
    distanceRan += x - furthestX_;
    furthestX_ = x;
  }
  lastPosition = x;
  // Rebuilt from its parts every frame, so points must go into `killPoints` to last: 12.5 units
  // and 30 points give 155.
  score = distanceRan * 10 + killPoints;
  gameTime += Time::frameTime;
  if (campaignMode) OnCampaignCheck.Raise();
}

void GameMaster::ReportKill(bool isKill, float kPoints, EnemyType type, std::string_view enemyName) {
  if (isKill) ++totalKills;
  killPoints += kPoints;
  // Frame no longer rebuilds the score once the run is over; adding here still counts a late kill.
  score += kPoints;
  for (EnemyKillData& k : enemyKills)
    if (k.enemyName == enemyName) {
      ++k.killCount;
      return;
    }
  enemyKills.push_back({type, std::string(enemyName), 1});
}

void GameMaster::AddCredits(int amount) { credits += amount; }

int GameMaster::GetKills(EnemyType type) const {
  int n = 0;
  for (const EnemyKillData& k : enemyKills)
    if (k.type == type) n += k.killCount;
  return n;
}

int GameMaster::GetKills(std::string_view enemyName) const {
  int n = 0;
  for (const EnemyKillData& k : enemyKills)
    if (k.enemyName == enemyName) n += k.killCount;
  return n;
}

float GameMaster::RoundHalfToEven(float value) {
  // nearbyint rounds in the current rounding mode, which is to-nearest-even unless changed.
  return std::nearbyint(value);
}

void GameMaster::GameOver(bool success) {
  // Tells FirstFrame that the run really ended, as `gameIsOver` alone could also be a configured
  // value.
  gameOverCalled_ = true;
  gameIsOver = true;
  score = RoundHalfToEven(score);
  if (GameOverServant* servant = GOMan.Get()) servant->GameOver(gameType, success);
  else Log::Error("GameMaster on {} has no game-over servant; the run ends without its results", object().Path());
}

void GameMaster::PauseGame(bool isPaused) {
  Time::timeScale = isPaused ? 0.0f : 1.0f;
  gamePaused = isPaused;
}

void GameMaster::Leave(const std::string& nextScene) {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->HideBanner();
  ChangeScene(nextScene);
}

void GameMaster::Restart() { Leave(sceneName); }
void GameMaster::MainMenu() { Leave("Entrance"); }

void GameMaster::OpenCampaign() {
  OnOpenCampaign.Raise();
  Leave("Entrance");
}

void GameMaster::LevelSelect() { Leave("Upgrades"); }
void GameMaster::Shop() { Leave("Upgrades"); }

void GameMaster::QuitGame() {
  if (!gameIsOver) quit_ = true;  // a run already over was not given up
  if (UnitBase* hero = playerCharacter.Get()) hero->Die();
  else Log::Warning("GameMaster on {} has no hero to quit with", object().Path());
}

}  // namespace tc
