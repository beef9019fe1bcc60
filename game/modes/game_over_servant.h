#pragma once
// The end of a run: after a delay of game time, freeze the run, pay its credits into the save
// store, offer the score as the best, and show the game-over panel with its texts.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/modes/game_type.h"
#include "game/save/named_data.h"

namespace tc {

class SceneObject;
class Text;
class MenuSequenceDisplayer;

/// Driven by the run's GameMaster. Acts on one game over per run: a second one (for instance
/// the hero's death right after the campaign's success) is ignored, so credits are paid once.
class GameOverServant : public Component {
  TC_COMPONENT(GameOverServant, Component)
  Ref<SceneObject> gameOverPanel;
  /// Seconds of game time between the end of the run and the panel.
  float gameOverDelay = 1;
  Ref<Text> totalMoneyText;
  /// The credits this run paid into the store.
  float moneyGained = 0;
  Ref<Text> scoreText;
  Ref<Text> timeText;
  Ref<Text> moneyGainText;
  /// The panel's heading: `successTitle` replaces its text when a stage was won.
  Ref<Text> titleText;
  std::string successTitle = "VICTORY!";
  Color successTitleColor{0.36f, 0.85f, 0.31f, 1};
  /// What ended the run, in words; the distance reached and the kills.
  Ref<Text> causeText;
  Ref<Text> distanceText;
  Ref<Text> killsText;
  /// Words for the causes the run's content can name ({cause, words}); others read from the name.
  std::vector<StringNamedData> causeNames;
  /// Shown on a new best score.
  Ref<SceneObject> highScoreText;
  Ref<MenuSequenceDisplayer> GOSeq;
  /// The game type and result of the game over being handled.
  GameType gameType = GameType::Endless;
  bool isSuccessful = false;
  /// A game over has been taken; later ones are ignored.
  bool gameOverTaken = false;
  /// The panel is up and the results are saved.
  bool resultsShown = false;
  /// The score was a new best.
  bool newBest = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("gameOverPanel", &GameOverServant::gameOverPanel);
    d.Field("gameOverDelay", &GameOverServant::gameOverDelay);
    d.Field("totalMoneyText", &GameOverServant::totalMoneyText);
    d.Field("moneyGained", &GameOverServant::moneyGained);
    d.Field("scoreText", &GameOverServant::scoreText);
    d.Field("timeText", &GameOverServant::timeText);
    d.Field("moneyGainText", &GameOverServant::moneyGainText);
    d.Field("titleText", &GameOverServant::titleText);
    d.Field("successTitle", &GameOverServant::successTitle);
    d.Field("successTitleColor", &GameOverServant::successTitleColor);
    d.Field("causeText", &GameOverServant::causeText);
    d.Field("distanceText", &GameOverServant::distanceText);
    d.Field("killsText", &GameOverServant::killsText);
    d.Field("causeNames", &GameOverServant::causeNames);
    d.Field("highScoreText", &GameOverServant::highScoreText);
    d.Field("GOSeq", &GameOverServant::GOSeq);
    d.Field("gameType", &GameOverServant::gameType);
    d.Field("isSuccessful", &GameOverServant::isSuccessful);
    d.Field("gameOverTaken", &GameOverServant::gameOverTaken);
    d.Field("resultsShown", &GameOverServant::resultsShown);
    d.Field("newBest", &GameOverServant::newBest);
    d.Method("DelayedGameOver", &GameOverServant::DelayedGameOver);
    d.Method("OpenNext", &GameOverServant::OpenNext);
  }

  /// Remembers the result and schedules DelayedGameOver; ignored after the first call.
  void GameOver(GameType game, bool success);
  /// Shows the banner, freezes time, pays the run's credits, then opens the panel.
  void DelayedGameOver();
  /// Shows the panel, its texts and an interstitial, and offers the score as the best.
  void OpenNext();
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/hud/menu_sequence_displayer.h"
