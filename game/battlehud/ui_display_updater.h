#pragma once
// The run's readouts: score, best score, time and credits, and the hero's portrait.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class SceneObject;
class Text;
class Image;
class UnitBase;
class GameMaster;

/// On the run's interface. Reads the run master every frame; the best score on screen climbs
/// with the score, while the stored best is the game over's business.
class UIDisplayUpdater : public Component {
  TC_COMPONENT(UIDisplayUpdater, Component)
  Ref<SceneObject> score;  // holds the score readout; hidden in a campaign stage
  Ref<SceneObject> scoreCaption;  // the readout's caption, hidden with it; may be empty
  Ref<Text> scoreText;
  Ref<Text> highScoreText;
  Ref<Text> timeText;
  Ref<Text> creditsText;
  Ref<UnitBase> player;
  Ref<Image> face;
  float currentHigh = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("score", &UIDisplayUpdater::score);
    d.Field("scoreCaption", &UIDisplayUpdater::scoreCaption);
    d.Field("scoreText", &UIDisplayUpdater::scoreText);
    d.Field("highScoreText", &UIDisplayUpdater::highScoreText);
    d.Field("timeText", &UIDisplayUpdater::timeText);
    d.Field("creditsText", &UIDisplayUpdater::creditsText);
    d.Field("player", &UIDisplayUpdater::player);
    d.Field("face", &UIDisplayUpdater::face);
    d.Field("currentHigh", &UIDisplayUpdater::currentHigh);
  }

  /// Finds the run master and the hero, shows the stored best and the equipped head's icon.
  void FirstFrame() override;
  /// Writes the score, best, time and credits of the run.
  void Frame() override;

  /// The run master this display reads, if any.
  GameMaster* Overseer() const { return overseer.Get(); }

 private:
  Ref<GameMaster> overseer;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/game_master.h"
#include "game/units/unit_base.h"
