#pragma once
// The arena scene's master: creates and wires both fighters, counts down to the fight, ends the
// duel and holds the buttons that leave it.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/data/content.h"
#include "game/units/unit_events.h"

namespace tc {

class SceneObject;
class FighterGameOverServant;
class PlayerControllerProxy;
class PlayerController;
class EnableButtonWhenSkillReady;
class FighterAI;
class Image;
class Text;
class ObjectBarDisplay;
class CameraFollow;
class UnitBase;

/// One per arena scene; lives and dies with it. The player's fighter stands at `leftSpawn`
/// driven by the on-screen proxy, the opponent at `rightSpawn` driven by its FighterAI. A
/// fighter's end (death, or removal without dying) reaches `GameOver` through its
/// GameOverOnDeath, whose `victory` the set-up sets per side.
class FighterGameMaster : public Component {
  TC_COMPONENT(FighterGameMaster, Component)
  Ref<FighterGameOverServant> gameOverServant;
  AssetRef<ObjectTemplate> playerCharacterTemplate;  // taken from BattleSentinel on the first frame
  AssetRef<ObjectTemplate> enemyCharacterTemplate;
  Ref<SceneObject> leftSpawn;
  Ref<SceneObject> rightSpawn;
  Ref<PlayerControllerProxy> playerControlProxy;
  Ref<EnableButtonWhenSkillReady> playerUltButtonReady;
  bool gamePaused = false;
  bool gameIsOver = false;
  Ref<Image> characterIconLeft, characterIconRight;
  Ref<Text> characterNameLeft, characterNameRight;
  Ref<ObjectBarDisplay> hpBarLeft, enBarLeft, hpBarRight, enBarRight;
  Ref<Text> countdownText;
  Ref<CameraFollow> mainCamFollow;
  float gameOverDelay = 1.5f;  // seconds of game time from the end to the result
  Ref<SceneObject> pausePanel;  // shown while paused
  /// The two fighters, once created.
  Ref<SceneObject> playerFighter;
  Ref<SceneObject> enemyFighter;
  /// The countdown has released both brains.
  bool fightStarted = false;
  /// Seconds of game time since "Fight!".
  float duelTime = 0;

  /// At the moment the duel ends.
  SimpleEvent OnGameOver;

  static Ref<FighterGameMaster> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("gameOverServant", &FighterGameMaster::gameOverServant);
    d.Field("playerCharacterTemplate", &FighterGameMaster::playerCharacterTemplate);
    d.Field("enemyCharacterTemplate", &FighterGameMaster::enemyCharacterTemplate);
    d.Field("leftSpawn", &FighterGameMaster::leftSpawn);
    d.Field("rightSpawn", &FighterGameMaster::rightSpawn);
    d.Field("playerControlProxy", &FighterGameMaster::playerControlProxy);
    d.Field("playerUltButtonReady", &FighterGameMaster::playerUltButtonReady);
    d.Field("gamePaused", &FighterGameMaster::gamePaused);
    d.Field("gameIsOver", &FighterGameMaster::gameIsOver);
    d.Field("characterIconLeft", &FighterGameMaster::characterIconLeft);
    d.Field("characterIconRight", &FighterGameMaster::characterIconRight);
    d.Field("characterNameLeft", &FighterGameMaster::characterNameLeft);
    d.Field("characterNameRight", &FighterGameMaster::characterNameRight);
    d.Field("hpBarLeft", &FighterGameMaster::hpBarLeft);
    d.Field("enBarLeft", &FighterGameMaster::enBarLeft);
    d.Field("hpBarRight", &FighterGameMaster::hpBarRight);
    d.Field("enBarRight", &FighterGameMaster::enBarRight);
    d.Field("countdownText", &FighterGameMaster::countdownText);
    d.Field("mainCamFollow", &FighterGameMaster::mainCamFollow);
    d.Field("gameOverDelay", &FighterGameMaster::gameOverDelay);
    d.Field("pausePanel", &FighterGameMaster::pausePanel);
    d.Field("playerFighter", &FighterGameMaster::playerFighter);
    d.Field("enemyFighter", &FighterGameMaster::enemyFighter);
    d.Field("fightStarted", &FighterGameMaster::fightStarted);
    d.Field("duelTime", &FighterGameMaster::duelTime);
    d.Field("success", &FighterGameMaster::success);
    d.Method("GameOver", &FighterGameMaster::GameOver);
    d.Method("RealGameOver", &FighterGameMaster::RealGameOver);
    d.Method("PauseGame", &FighterGameMaster::PauseGame);
    d.Method("RestartGame", &FighterGameMaster::RestartGame);
    d.Method("MainMenu", &FighterGameMaster::MainMenu);
    d.Method("NextStage", &FighterGameMaster::NextStage);
    d.Method("SetQuickUpgrade", &FighterGameMaster::SetQuickUpgrade);
  }

  /// Takes `instance`; a second master removes its scene object.
  void Created() override;
  void Destroyed() override;
  /// The set-up, then the countdown.
  void FirstFrame() override;
  /// The pause key pauses; keeps the player's fighter turned toward the opponent between its
  /// moves; counts the duel.
  void Frame() override;

  /// Ends the duel once: `OnGameOver`, then the result after `gameOverDelay` seconds.
  void GameOver(bool success);
  void RealGameOver();
  /// Freezes game time and shows the pause panel, or resumes; nothing once the duel is over.
  void PauseGame(bool pause);
  void RestartGame();
  void MainMenu();
  void NextStage();
  void SetQuickUpgrade();

  /// The duel's result, once it is over: true when the player's fighter won.
  bool Won() const { return success; }
  UnitBase* PlayerUnit() const;
  UnitBase* EnemyUnit() const;
  /// The opponent's brain and the player's controller (the player's brain in a balance run).
  FighterAI* EnemyBrain() const;
  FighterAI* PlayerBrain() const;

  /// Seconds each number of the countdown shows, and "Fight!" after them.
  static constexpr float kCountStep = 1.0f;
  static constexpr float kFightShown = 0.5f;

 private:
  void SetUp();
  SceneObject* Spawn(const AssetRef<ObjectTemplate>& tmpl, const Ref<SceneObject>& at, const char* what);
  void EnableControllers(bool on);
  Routine Countdown();
  void Leave(const std::string& scene);
  bool success = false;
  Ref<PlayerController> playerController_;
  Ref<FighterAI> playerBrain_;
  Ref<FighterAI> enemyController_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/arena/fighter_game_over_servant.h"
#include "game/battlehud/camera_follow.h"
#include "game/battlehud/enable_button_when_skill_ready.h"
#include "game/battlehud/object_bar_display.h"
#include "game/brains/player_controller_proxy.h"
