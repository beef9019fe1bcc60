/*
 * Links the run master, the player and the stored best once in FirstFrame, then writes the
 * readouts from the master on every Frame. currentHigh joins the two: the save seeds it and an
 * Endless score above it raises it. Each missing piece is skipped on its own, but without a master
 * Frame writes nothing at all.
 */
#include "game/battlehud/ui_display_updater.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/modes/float_to_time_string.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(UIDisplayUpdater);

namespace {

// Whole numbers as the readouts show them: rounded, no decimals.
std::string Whole(float v) { return std::to_string(static_cast<long long>(std::llround(v))); }

// Searches depth first, testing an object before its children. One marked for destruction is not
// returned, yet its children are still searched.
SceneObject* FindNamed(SceneObject* o, std::string_view name) {
  if (o->name == name && !o->IsMarkedForDestroy()) return o;
  for (SceneObject* c : o->children())
    if (SceneObject* f = FindNamed(c, name)) return f;
  return nullptr;
}

void Write(const Ref<Text>& t, std::string s) {
  if (Text* text = t.Get()) text->SetText(std::move(s));
}

}  // namespace

void UIDisplayUpdater::FirstFrame() {
  if (GameMaster::instance) overseer = GameMaster::instance;
  else Log::Warning("Primary overseer not present");

  if (!player) {
    SceneObject* found = nullptr;
    for (SceneObject* r : world().roots())
      if ((found = FindNamed(r, "Player"))) break;
    if (!found) Log::Warning("Cannot find Player");
    else player = found->GetComponent<UnitBase>();
  }

  DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (save) {
    // Without a stored "endless" record, currentHigh keeps the value it came with, and that is
    // what gets shown.
    if (auto it = save->highsD.find("endless"); it != save->highsD.end() && it->second)
      currentHigh = static_cast<float>(it->second->data);
  }
  Write(highScoreText, Whole(currentHigh));

  if (GameMaster* m = overseer.Get(); m && m->campaignMode) {
    if (SceneObject* s = score.Get()) s->SetActive(false);
    if (SceneObject* c = scoreCaption.Get()) c->SetActive(false);
  }

  if (Image* img = face.Get()) {
    DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
    // The portrait changes only if the save, an equipped head and its catalogue entry are all
    // found; otherwise the image keeps its sprite.
    StringNamedData* head = save ? save->FindEquipped("head") : nullptr;
    if (catalogue && head)
      if (UpgradeData* item = catalogue->GetUpgrade(head->data)) img->sprite = item->itemIcon;
  }
}

void UIDisplayUpdater::Frame() {
  GameMaster* m = overseer.Get();
  if (!m) return;
  // In other game types the score text is left alone and the best stays as FirstFrame wrote it.
  if (m->gameType == GameType::Endless) {
    Write(scoreText, Whole(m->score));
    if (m->score > currentHigh) {
      currentHigh = m->score;
      Write(highScoreText, Whole(currentHigh));
    }
  }
  Write(timeText, FloatToTimeString::Convert(m->gameTime));
  Write(creditsText, std::to_string(m->credits));
}

}  // namespace tc
