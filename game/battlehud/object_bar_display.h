#pragma once
// A stat shown as a row of blocks that fill in turn (hit points, energy, rage).
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/content.h"
#include "game/battlehud/stat_displayer.h"
#include "game/units/linkable_stat.h"

namespace tc {

class SceneObject;
class RectTransform;
class TargetImage;

/// A bar of blocks, each standing for `amountPerBlock` of the linked stat's maximum. Blocks are
/// made only by `Setup`; every frame only their fills change.
class ObjectBarDisplay : public Component, public StatDisplayer {
  TC_COMPONENT(ObjectBarDisplay, Component)
  /// When set at Setup, its LinkableStat becomes the source.
  Ref<SceneObject> linkObject;
  /// The polled source: a component that is a LinkableStat.
  Ref<Component> linkTarget;
  int32_t linkId = 0;
  AssetRef<ObjectTemplate> displayBlock;  // carries a TargetImage
  Ref<RectTransform> displayContainer;    // parent of the blocks; its size is the bar's
  bool stretchBlock = false;
  bool compressBlock = false;
  float containerWidth = 0;   // pixels, measured by Setup
  float containerHeight = 0;  // pixels, measured by Setup
  float amountPerBlock = 1;
  float blockCount = 0;  // maximum / amountPerBlock
  float blockWidth = 0;  // pixels
  std::vector<Ref<SceneObject>> displayedObjects;

  template <class D>
  static void Describe(D& d) {
    d.Field("linkObject", &ObjectBarDisplay::linkObject);
    d.Field("linkTarget", &ObjectBarDisplay::linkTarget);
    d.Field("linkId", &ObjectBarDisplay::linkId);
    d.Field("displayBlock", &ObjectBarDisplay::displayBlock);
    d.Field("displayContainer", &ObjectBarDisplay::displayContainer);
    d.Field("stretchBlock", &ObjectBarDisplay::stretchBlock);
    d.Field("compressBlock", &ObjectBarDisplay::compressBlock);
    d.Field("containerWidth", &ObjectBarDisplay::containerWidth);
    d.Field("containerHeight", &ObjectBarDisplay::containerHeight);
    d.Field("amountPerBlock", &ObjectBarDisplay::amountPerBlock);
    d.Field("blockCount", &ObjectBarDisplay::blockCount);
    d.Field("blockWidth", &ObjectBarDisplay::blockWidth);
    d.Field("displayedObjects", &ObjectBarDisplay::displayedObjects);
    d.Method("Setup", &ObjectBarDisplay::Setup);
    d.Method("ResetDisplay", &ObjectBarDisplay::ResetDisplay);
  }

  /// Sets the bar up once; the run's start-up sets it up again after relinking it.
  void FirstFrame() override;
  /// Shows the source's current value.
  void Frame() override;

  void Setup() override;
  void DisplayStat(float value) override;
  /// Destroys every block and starts an empty list.
  void ResetDisplay();

  /// The source as a LinkableStat, or null.
  LinkableStat* Source() const;

 private:
  void SetupObjects();
  // The fill of each displayed block, found once when the block is made.
  std::vector<Ref<TargetImage>> blockTargets_;
  mutable StatOf source_;
  // What the fills were last set from (floats by their bits), so a stat that did not change
  // leaves them alone: the blocks are the bar's own and nothing else writes their fills. Kept
  // only after a pass that found every block's image; dropped whenever the blocks change.
  struct Shown {
    uint32_t value = 0, max = 0, perBlock = 0;
    size_t blocks = 0;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
  bool hasShown_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
