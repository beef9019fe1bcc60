/*
 * Builds a row of block objects from a stat's maximum, then spreads the stat's current value over
 * their fills. Setup has to come first: it measures the container, resolves linkTarget, derives
 * the block count and width, and hands over to SetupObjects, which rebuilds displayedObjects and
 * the index-matched blockTargets_. From then on Frame polls the source and DisplayStat walks the
 * blocks, taking amountPerBlock off the value at each one. The inputs of the last complete pass
 * are remembered, so an unchanged stat skips the walk.
 */
#include "game/battlehud/object_bar_display.h"

#include <bit>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/battlehud/target_image.h"
#include "game/units/linkable_stat.h"

namespace tc {

TC_REGISTER_COMPONENT(ObjectBarDisplay);
TC_REGISTER_COMPONENT(TargetImage);

namespace {

// The width a template's own rectangle gives it, read through the loader without making a copy.
float TemplateWidth(const ObjectTemplate& t) {
  // A template without a RectTransform entry leaves this default-built one untouched, so its
  // default width is returned.
  RectTransform rect;
  const Json& root = t.root;
  if (root.is_object() && root.contains("components") && root["components"].is_array()) {
    for (const Json& c : root["components"]) {
      if (!c.is_object() || c.value("type", "") != "RectTransform") continue;
      LoadContext ctx(t.file);
      LoadFields(RectTransform::StaticType(), &rect, c, ctx, {"type", "enabled"});
      break;
    }
  }
  return rect.sizeDelta.x;
}

}  // namespace

LinkableStat* ObjectBarDisplay::Source() const { return source_(linkTarget.Get()); }

void ObjectBarDisplay::FirstFrame() { Setup(); }

void ObjectBarDisplay::Frame() {
  if (LinkableStat* s = Source()) DisplayStat(s->GetStat(linkId));
}

void ObjectBarDisplay::Setup() {
  if (RectTransform* c = displayContainer.Get()) {
    UiNode node;
    // The size the UI system reports is preferred; sizeDelta is the fallback when it has no node
    // for the container.
    if (world().System<UiSystem>().NodeOf(c->object(), node)) {
      containerWidth = node.size().x;
      containerHeight = node.size().y;
    } else {
      containerWidth = c->sizeDelta.x;
      containerHeight = c->sizeDelta.y;
    }
  }
  if (SceneObject* o = linkObject.Get()) {
    LinkableStat* stat = o->GetComponent<LinkableStat>();
    // The link is stored as a Component, hence the cast across from the stat interface. An object
    // without a stat makes the link null, and Setup then stops below with the old blocks still in
    // place.
    linkTarget = dynamic_cast<Component*>(stat);
  } else if (linkTarget && !Source()) {
    // Data names the object; the source is whichever of its components is a stat.
    linkTarget = dynamic_cast<Component*>(linkTarget->object().GetComponent<LinkableStat>());
  }
  LinkableStat* source = Source();
  if (!source) {
    Log::Info("{} has no link target!", object().name);
    return;
  }
  float max = source->GetMaxStat(linkId);
  // The fraction is kept: a maximum of 25 at 10 per block gives 2.5, which SetupObjects turns into
  // three blocks, the last at half width.
  blockCount = amountPerBlock > 0 ? max / amountPerBlock : 0;
  if (stretchBlock) blockWidth = blockCount > 0 ? containerWidth / blockCount : 0;
  else blockWidth = displayBlock ? TemplateWidth(*displayBlock) : 0;
  // Compressing only ever narrows: five blocks of 40 in a container of 150 become 30 wide each.
  if (compressBlock && containerWidth < blockCount * blockWidth) blockWidth = containerWidth / blockCount;
  SetupObjects();
}

void ObjectBarDisplay::ResetDisplay() {
  for (const Ref<SceneObject>& o : displayedObjects)
    if (SceneObject* p = o.Get()) world().Destroy(p);
  // Both lists are matched by index and must be emptied together; dropping hasShown_ as well makes
  // the next DisplayStat write the new blocks even if the stat is unchanged.
  displayedObjects.clear();
  blockTargets_.clear();
  hasShown_ = false;
}

void ObjectBarDisplay::SetupObjects() {
  ResetDisplay();
  if (!displayBlock || !displayContainer) {
    Log::Error("Bar Display has no container!");
    return;
  }
  LinkableStat* source = Source();
  float remainder = source ? source->GetMaxStat(linkId) : 0;
  // A bar of more blocks than this is a data mistake (a tiny amountPerBlock); it stops there.
  constexpr int kMaxBlocks = 1000;
  SceneObject& container = displayContainer->object();
  for (int i = 0; static_cast<float>(i) < blockCount && i < kMaxBlocks; ++i) {
    SceneObject* block = Instantiate(displayBlock, container.position(), 0, &container);
    if (!block) break;
    float width = remainder < amountPerBlock ? blockWidth * remainder / amountPerBlock : blockWidth;
    if (auto* rect = block->GetComponent<RectTransform>()) {
      rect->sizeDelta = {width, containerHeight};
      rect->anchoredPosition = {static_cast<float>(i) * blockWidth, 0};
    }
    displayedObjects.emplace_back(block);
    blockTargets_.emplace_back(block->GetComponent<TargetImage>());
    remainder -= amountPerBlock;
  }
}

void ObjectBarDisplay::DisplayStat(float value) {
  if (!displayBlock || !displayContainer) {
    Log::Error("Bar Display {} cannot display", object().name);
    return;
  }
  LinkableStat* source = Source();
  float remainder = source ? source->GetMaxStat(linkId) : 0;
  // Blocks set up from data rather than by SetupObjects are looked up as they are met.
  const bool known = blockTargets_.size() == displayedObjects.size();
  const Shown now{std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(remainder), std::bit_cast<uint32_t>(amountPerBlock),
                  displayedObjects.size()};
  if (known && hasShown_ && now == shown_) return;
  bool everyImage = known;
  for (size_t i = 0; i < displayedObjects.size(); ++i) {
    SceneObject* block = displayedObjects[i].Get();
    if (!block) {
      everyImage = false;
      continue;
    }
    float per = remainder < amountPerBlock ? remainder : amountPerBlock;
    // A partial last block is measured against what it stands for. A value of 23 out of 25 at 10
    // per block gives shares of 2.3, 1.3 and 3 / 5 = 0.6; shares are not limited to 0..1 here.
    float share = per > 0 ? value / per : 0;
    TargetImage* t = known ? blockTargets_[i].Get() : nullptr;
    if (!t || t->IsMarkedForDestroy()) {
      everyImage = false;
      // The image found here is not stored, and everyImage is already false, so the next frame
      // makes a full pass again.
      t = block->GetComponent<TargetImage>();
    }
    Image* img = t ? t->target.Get() : nullptr;
    if (img) img->SetFillAmount(share);
    else everyImage = false;
    value -= amountPerBlock;
    remainder -= amountPerBlock;
  }
  shown_ = now;
  hasShown_ = everyImage;
}

}  // namespace tc
