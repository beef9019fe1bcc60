#pragma once
// The arena's result screen: "Victory!" or "Defeat", and on a ladder win further than any before
// with this fighter, the stage saved and the part it unlocks shown.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace tc {

class SceneObject;
class Image;
class Text;
class MenuSequenceDisplayer;

class FighterGameOverServant : public Component {
  TC_COMPONENT(FighterGameOverServant, Component)
  float gameOverDelay = 0.5f;  // seconds of game time
  Ref<SceneObject> resultPanel;  // the result screen, shown by DelayedGameOver
  Ref<Text> winText;
  Color winColor{0.35f, 0.9f, 0.35f, 1};
  Color loseColor{0.95f, 0.3f, 0.25f, 1};
  Ref<SceneObject> unlockScreen;
  Ref<Image> unlockedItem;
  Ref<Text> unlockedText;
  /// The unlock screen's heading: "NEW PART UNLOCKED" over a part, else what the win opened.
  Ref<Text> unlockHeading;
  std::vector<AssetRef<Sprite>> character1Unlocks;  // for the wins at stages 1, 3, 5 and 7
  std::vector<std::string> character1UnlocksText;
  std::vector<std::string> character1UnlockItems;  // catalogue names of the parts those wins give
  std::vector<AssetRef<Sprite>> character2Unlocks;
  std::vector<std::string> character2UnlocksText;
  std::vector<std::string> character2UnlockItems;
  Ref<MenuSequenceDisplayer> GOSeq;
  Ref<SceneObject> nextButton;
  Ref<SceneObject> quickUpgradeButton;
  Ref<Image> unlockBgImage;
  /// What the last result gave, for the summary: the stage saved, the part unlocked.
  bool stageRecorded = false;
  std::string unlockedPart;
  bool resultShown = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("gameOverDelay", &FighterGameOverServant::gameOverDelay);
    d.Field("resultPanel", &FighterGameOverServant::resultPanel);
    d.Field("winText", &FighterGameOverServant::winText);
    d.Field("winColor", &FighterGameOverServant::winColor);
    d.Field("loseColor", &FighterGameOverServant::loseColor);
    d.Field("unlockScreen", &FighterGameOverServant::unlockScreen);
    d.Field("unlockedItem", &FighterGameOverServant::unlockedItem);
    d.Field("unlockedText", &FighterGameOverServant::unlockedText);
    d.Field("unlockHeading", &FighterGameOverServant::unlockHeading);
    d.Field("character1Unlocks", &FighterGameOverServant::character1Unlocks);
    d.Field("character1UnlocksText", &FighterGameOverServant::character1UnlocksText);
    d.Field("character1UnlockItems", &FighterGameOverServant::character1UnlockItems);
    d.Field("character2Unlocks", &FighterGameOverServant::character2Unlocks);
    d.Field("character2UnlocksText", &FighterGameOverServant::character2UnlocksText);
    d.Field("character2UnlockItems", &FighterGameOverServant::character2UnlockItems);
    d.Field("GOSeq", &FighterGameOverServant::GOSeq);
    d.Field("nextButton", &FighterGameOverServant::nextButton);
    d.Field("quickUpgradeButton", &FighterGameOverServant::quickUpgradeButton);
    d.Field("unlockBgImage", &FighterGameOverServant::unlockBgImage);
    d.Field("stageRecorded", &FighterGameOverServant::stageRecorded);
    d.Field("unlockedPart", &FighterGameOverServant::unlockedPart);
    d.Field("resultShown", &FighterGameOverServant::resultShown);
    d.Method("DelayedGameOver", &FighterGameOverServant::DelayedGameOver);
  }

  /// Remembers the result and shows it after `gameOverDelay` seconds of game time.
  void GameOver(bool isVictory);
  void DelayedGameOver();

  /// The ladder stages whose first win unlocks a part, in unlock order.
  static constexpr int kUnlockStages[] = {1, 3, 5, 7};
  /// Index into the unlock lists of a stage's win, or -1 when it unlocks nothing.
  static int UnlockIndex(int stage);

 private:
  void ShowUnlock(int index, bool firstFighter);
  /// A first win at a stage that gives no part: the screen names the stage it opened (or the
  /// ladder cleared) instead of a part, and shows no part's picture.
  void ShowStageOpened(int stage);
  void GrantUnlocks(int stage, bool firstFighter);
  bool isWin_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hud/menu_sequence_displayer.h"
