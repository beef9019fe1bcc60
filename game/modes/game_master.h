#pragma once
// The run scene's master: distance, score, game time, kills and credits of one run, its end,
// and the buttons that leave it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/modes/game_type.h"
#include "game/units/enemy_type.h"

namespace tc {

class SceneObject;
class UnitBase;
class GameOverServant;

/// One per run scene; lives and dies with it. Enemy brains idle while `gamePaused` is set.
class GameMaster : public Component {
  TC_COMPONENT(GameMaster, Component)
  /// This run scene, loaded again by Restart.
  std::string sceneName = "Endless";
  /// How far right of its place at the first frame the tracked object has got at most (world
  /// units); never negative, and never lowered by walking back.
  float distanceRan = 0;
  int totalKills = 0;
  float killPoints = 0;
  /// Credits collected in this run and not yet saved.
  int credits = 0;
  float score = 0;
  float lastPosition = 0;
  bool gamePaused = false;
  /// Seconds of game time since the first frame.
  float gameTime = 0;
  GameType gameType = GameType::Endless;
  bool gameIsOver = false;
  std::vector<EnemyKillData> enemyKills;
  /// The object whose horizontal movement is the distance.
  Ref<SceneObject> trackerPosition;
  /// The hero; enemy brains take it as their target.
  Ref<UnitBase> playerCharacter;
  Ref<GameOverServant> GOMan;
  /// The run is a campaign stage: configured, and set at creation by the campaign while one lives
  /// (exactly when its current stage is not the endless run).
  bool campaignMode = false;

  /// Raised every frame of a running campaign stage; the campaign checks its objectives here.
  Event<> OnCampaignCheck;
  /// Raised by OpenCampaign before it leaves for the menu; the campaign opens its current area.
  Event<> OnOpenCampaign;

  static Ref<GameMaster> instance;
  /// Called on every new master at its creation (the campaign installs it): lets it say whether
  /// the run is a stage before any component's first frame reads `campaignMode`.
  static std::function<void(GameMaster&)> onCreated;

  template <class D>
  static void Describe(D& d) {
    d.Field("sceneName", &GameMaster::sceneName);
    d.Field("distanceRan", &GameMaster::distanceRan);
    d.Field("totalKills", &GameMaster::totalKills);
    d.Field("killPoints", &GameMaster::killPoints);
    d.Field("credits", &GameMaster::credits);
    d.Field("score", &GameMaster::score);
    d.Field("lastPosition", &GameMaster::lastPosition);
    d.Field("gamePaused", &GameMaster::gamePaused);
    d.Field("gameTime", &GameMaster::gameTime);
    d.Field("gameType", &GameMaster::gameType);
    d.Field("gameIsOver", &GameMaster::gameIsOver);
    d.Field("enemyKills", &GameMaster::enemyKills);
    d.Field("trackerPosition", &GameMaster::trackerPosition);
    d.Field("playerCharacter", &GameMaster::playerCharacter);
    d.Field("GOMan", &GameMaster::GOMan);
    d.Field("campaignMode", &GameMaster::campaignMode);
    d.Method("AddCredits", &GameMaster::AddCredits);
    d.Method("GameOver", &GameMaster::GameOver);
    d.Method("PauseGame", &GameMaster::PauseGame);
    d.Method("Restart", &GameMaster::Restart);
    d.Method("MainMenu", &GameMaster::MainMenu);
    d.Method("OpenCampaign", &GameMaster::OpenCampaign);
    d.Method("LevelSelect", &GameMaster::LevelSelect);
    d.Method("Shop", &GameMaster::Shop);
    d.Method("QuitGame", &GameMaster::QuitGame);
  }

  /// Takes `instance` (a second master removes itself); every run starts as an endless one.
  void Created() override;
  /// Distance counts from where the tracked object stands now.
  void FirstFrame() override;
  /// The main loop: distance, score, game time and the campaign check, until the run is over.
  void Frame() override;

  /// A unit's score report; every report counts under its name, only kills in `totalKills`.
  void ReportKill(bool isKill, float kPoints, EnemyType type, std::string_view enemyName);
  void AddCredits(int amount);
  int GetKills(EnemyType type) const;
  int GetKills(std::string_view enemyName) const;
  /// Ends the run: freezes the counters, rounds the score, hands over to the game-over servant.
  void GameOver(bool success);
  void PauseGame(bool isPaused);
  void Restart();
  void MainMenu();
  void OpenCampaign();
  void LevelSelect();
  void Shop();
  /// Kills the hero; the run then ends through the hero's own game over on death.
  void QuitGame();

  /// Nearest whole number, halves to even (12.5 -> 12, 13.5 -> 14).
  static float RoundHalfToEven(float value);
  /// True once `QuitGame` gave the run up: the hero's death then is no enemy's doing.
  bool RunWasQuit() const { return quit_; }

 private:
  float TrackedX() const;
  void Leave(const std::string& sceneName);
  bool gameOverCalled_ = false;
  bool quit_ = false;
  float furthestX_ = 0;  // the tracked object's furthest horizontal position so far
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "game/modes/game_over_servant.h"
#include "game/units/unit_base.h"
