#include "game/modifiers/sprite_shatterer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_library.h"
#include "game/modifiers/object_remover.h"
#include "game/modifiers/shatter_addon.h"
#include "game/modifiers/shatter_cut.h"
#include "game/modifiers/shatter_record.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteShatterer);

namespace {

constexpr const char* kShardAtlas = "shards";

/// One piece of a cut sprite: its outline in sprite units, its middle and its art.
struct Shard {
  std::vector<Vec2> outline;  // relative to `middle`
  Vec2 middle;                // sprite units from the sprite's pivot
  std::string spriteName;     // "shards/..."
  float area = 0;             // square sprite units
};

// Cuts are remembered per sprite and count; the shard sprites live in the sprite library.
std::map<std::string, std::vector<Shard>>& CutCache() {
  static std::map<std::string, std::vector<Shard>> cache;
  return cache;
}

const std::vector<Shard>& ShardsOf(const Sprite& sprite, int count) {
  const std::string key = sprite.atlas + "." + sprite.name + "." + std::to_string(count);
  auto& cache = CutCache();
  auto it = cache.find(key);
  // The library may have been cleared since (tests, content reloads): cut again then.
  if (it != cache.end() && (it->second.empty() || SpriteLibrary::Find(it->second.front().spriteName)))
    return it->second;
  std::vector<Shard> shards;
  const ArtAtlas defaults;
  int index = 0;
  // The cut depends on nothing but the sprite and the count, so every run cuts alike.
  const uint64_t seed = std::hash<std::string>{}(key);
  for (auto& piece : CutRectangle(sprite.RectMin(), sprite.RectMax(), count, seed)) {
    Shard shard;
    shard.middle = PolygonCentroid(piece);
    SpriteArt art = ShardArt(sprite, piece, shard.middle);
    if (art.shapes.empty()) continue;  // an empty corner of the sprite's rectangle
    for (Vec2 p : piece) shard.outline.push_back(p - shard.middle);
    shard.area = std::fabs(PolygonArea(piece));
    const std::string name = key + "." + std::to_string(index++);
    SpriteLibrary::Add(kShardAtlas, name, art, defaults);
    shard.spriteName = std::string(kShardAtlas) + "/" + name;
    shards.push_back(std::move(shard));
  }
  return cache[key] = std::move(shards);
}

}  // namespace

void SpriteShatterer::Created() {
  if (!target) target = GetComponent<SpriteRenderer>();
}

void SpriteShatterer::explode() {
  if (exploded_ || object().IsMarkedForDestroy()) return;
  exploded_ = true;
  fragments_.clear();
  World& w = world();
  SpriteRenderer* renderer = target.Get();
  Sprite* sprite = renderer ? renderer->GetSprite() : nullptr;
  if (!sprite) {
    Log::Warning("SpriteShatterer on {} has no sprite to break; the object is only removed", object().Path());
    w.Destroy(&object());
    return;
  }

  const Affine2 model = renderer->ModelMatrix();
  const Vec2 centre = model.Apply({0, 0});
  const Vec2 scale = model.Scale();
  const float rotation = model.RotationDeg();
  const float areaScale = std::fabs(scale.x * scale.y);
  Vec2 inherited;
  if (auto* body = GetComponentInParent<Rigidbody2D>()) inherited = body->velocity();
  int layer = ProjectSettings::Current().LayerIndex(fragmentLayer);
  if (layer < 0) {
    Log::WarningOnce("shatter-layer:" + fragmentLayer,
                     "SpriteShatterer: no layer named '" + fragmentLayer + "'; fragments go on Default");
    layer = 0;
  }
  const float z = object().position().z;

  // The whole set of fragments exists and is loaded before any of it hears Created.
  w.BeginBatch();
  int n = 0;
  for (const Shard& shard : ShardsOf(*sprite, std::clamp(fragmentCount, 1, 16))) {
    SceneObject* f = w.CreateObject(object().name + " Fragment " + std::to_string(n++), object().parent());
    f->layer = layer;
    f->tag = object().tag;
    const Vec2 at = model.Apply(shard.middle);
    f->SetPosition({at.x, at.y, z});
    f->SetRotation(rotation);
    // Parent scale is undone so the fragment shows its piece at the size it had.
    Vec2 parentScale{1, 1};
    if (SceneObject* p = f->parent()) parentScale = p->lossyScale();
    f->SetLocalScale({scale.x / (parentScale.x == 0 ? 1 : parentScale.x),
                      scale.y / (parentScale.y == 0 ? 1 : parentScale.y), 1});

    auto* art = f->AddComponent<SpriteRenderer>();
    art->SetSprite(SpriteLibrary::Find(shard.spriteName));
    art->color = renderer->color;
    art->sortingLayer = renderer->sortingLayer;
    art->orderInLayer = renderer->orderInLayer;

    auto* body = f->AddComponent<Rigidbody2D>();
    body->mass = std::max(0.05f, shard.area * areaScale * fragmentDensity);
    Vec2 out = (at - centre).Normalized();
    body->SetVelocity(inherited + out * pushSpeed + Vec2{0, upwardSpeed});
    body->SetAngularVelocity(Random::Range(-spinSpeed, spinSpeed));

    auto* collider = f->AddComponent<PolygonCollider2D>();
    collider->points = shard.outline;

    if (fragmentLifetime > 0) f->AddComponent<ObjectRemover>()->autoDestroy = fragmentLifetime;
    fragments_.push_back(f);
  }
  w.EndBatch();
  w.Destroy(&object());

  ShatterRecord& record = w.System<ShatterRecord>();
  ++record.explosions;
  record.fragments += static_cast<int>(fragments_.size());
  if (fragments_.empty()) return;
  for (auto& c : object().components())
    if (auto* addon = dynamic_cast<ShatterAddon*>(c.get())) addon->OnFragmentsGenerated(fragments_);
  for (SceneObject* f : fragments_) record.fragmentUnits += f->GetComponent<UnitBase>() ? 1 : 0;
}

}  // namespace tc
