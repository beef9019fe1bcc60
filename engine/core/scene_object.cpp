/*
 * Maintains the tree of scene objects: ownership, activity and world transforms. A parent's
 * children_, or the world's roots_, owns an object, and a raw-pointer list beside it keeps the
 * same order. Changing a local pose only marks the subtree dirty; ComputeWorldMatrix later
 * rebuilds a matrix from the parent's. Activity is pushed down at once and reported to the world,
 * while tree changes raise version numbers up through the ancestors.
 */
#include "engine/core/scene_object.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace tc {

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), handle_(HandleTable::Allocate()), id_(world.nextObjectId_++) {
  ++world_->objectCount_;
}

SceneObject::~SceneObject() {
  // Components first: their destructors may still look at the object.
  ForgetAnswers();
  components_.clear();
  children_.clear();
  childPtrs_.clear();
  // Released after components and children are gone, so the handle still stands while their
  // destructors run.
  HandleTable::Release(handle_);
  --world_->objectCount_;
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  TC_ASSERT(c && !c->object_, "a component joins one object once");
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // Lookups remembered before this point may no longer match the component list. The world is told
  // last, when the component is already in place.
  ForgetAnswers();
  TreeChanged();
  world_->OnComponentAttached(raw);
  return raw;
}

// Raising the ancestors too lets one number at the top reveal a change anywhere below it.
void SceneObject::TreeChanged() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->treeVersion_;
}

void SceneObject::KeepAnswer(const std::type_info* type, void* found) const {
  // Free slots fill first; after that the slots are overwritten in turn, wrapping at kAnswers.
  if (answerCount_ < kAnswers) {
    answers_[answerCount_++] = {type, found};
    return;
  }
  answers_[nextAnswer_] = {type, found};
  nextAnswer_ = static_cast<uint8_t>((nextAnswer_ + 1) % kAnswers);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const Registry::Entry* e = Registry::Find(typeName);
  // A name registered as a data asset is found but has no component factory, so it gives null as
  // well.
  if (!e || !e->makeComponent) return nullptr;
  return Attach(e->makeComponent());
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // Checked before anything is unlinked: a cycle would cut the subtree off from the roots and make
  // every walk up parent_ endless.
  if (newParent && (newParent == this || newParent->IsDescendantOf(this))) {
    Log::Error("{}: cannot become a child of its own descendant {}", Path(), newParent->Path());
    return;
  }
  // Taken while parent_ is still the old one, since both values depend on it.
  Affine2 worldBefore = WorldMatrix();
  float zBefore = position().z;

  std::unique_ptr<SceneObject> self;
  auto& from = parent_ ? parent_->children_ : world_->roots_;
  auto& fromPtrs = parent_ ? parent_->childPtrs_ : world_->rootPtrs_;
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == this) {
      // Ownership moves out before the erase, which would otherwise destroy this object. The same
      // index serves both lists.
      self = std::move(from[i]);
      from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
      fromPtrs.erase(fromPtrs.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  TC_ASSERT(self, "an object is owned by its parent or the world");
  // The old ancestors are told before parent_ changes and the new ones after, so both chains
  // notice the move.
  if (parent_) parent_->TreeChanged();
  parent_ = newParent;
  ++world_->hierarchyVersion_;
  if (parent_) parent_->TreeChanged();
  auto& to = parent_ ? parent_->children_ : world_->roots_;
  auto& toPtrs = parent_ ? parent_->childPtrs_ : world_->rootPtrs_;
  to.push_back(std::move(self));
  toPtrs.push_back(this);

  if (keepWorld) {
    Affine2 parentWorld = parent_ ? parent_->WorldMatrix() : Affine2{};
    // Solves parentWorld * local = worldBefore. Under a parent at (10, 0) with scale 2, an object
    // at world (14, 0) with scale 1 gets local position (2, 0) and scale 0.5.
    Affine2 local = parentWorld.Inverse() * worldBefore;
    localPosition_ = {local.tx, local.ty, zBefore - (parent_ ? parent_->position().z : 0.0f)};
    localRotation_ = local.RotationDeg();
    Vec2 s = local.Scale();
    localScale_ = {s.x, s.y, localScale_.z};
  }
  // Needed even without keepWorld, because the same local pose gives another world matrix under
  // another parent.
  MarkTransformDirty();
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if ((parentActive && activeSelf_) != activeInHierarchy_) UpdateActiveInHierarchy(parentActive);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (auto* c : childPtrs_)
    if (c->name == childName) return c;
  return nullptr;
}

// Empty parts and "." stay put, so a leading slash still starts at this object and an empty path
// returns it. "../gun/tip" goes to the parent, its child gun, then tip; a missing child or a step
// above a root gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  size_t pos = 0;
  while (cur && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (part == "..") cur = cur->parent_;
    else if (!part.empty() && part != ".") cur = cur->FindChild(part);
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Under an inactive parent only the object's own flag changes; it takes effect once the parent
// becomes active.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Children depend on this object only through its effective state, so an unchanged state ends
  // the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_->OnActiveChanged(this);
  // An index with the size read anew on each turn holds no iterator that a change to childPtrs_
  // during a callback could invalidate.
  for (size_t i = 0; i < childPtrs_.size(); ++i) childPtrs_[i]->UpdateActiveInHierarchy(now);
}

void SceneObject::MarkTransformDirty() {
  // Already dirty with no version read since, and so is everything below: nothing to tell.
  if (worldDirty_ && !subtreeSeen_) return;
  worldDirty_ = true;
  // The version rises at most once between two reads, so several moves in a row count as one
  // change.
  if (versionSeen_) {
    ++transformVersion_;
    versionSeen_ = false;
  }
  subtreeSeen_ = false;
  for (auto* c : childPtrs_) c->MarkTransformDirty();
}

// Lets the next move raise transformVersion_ again. Flagging the ancestors keeps
// MarkTransformDirty on one of them from returning early before it reaches this object.
void SceneObject::NoteVersionSeen() const {
  versionSeen_ = true;
  // A parent whose flag is set has its own parents' set too.
  for (const SceneObject* o = this; o && !o->subtreeSeen_; o = o->parent_) o->subtreeSeen_ = true;
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkTransformDirty();
}
void SceneObject::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkTransformDirty();
}
void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformDirty();
}
void SceneObject::SetLocalPose(Vec3 p, float degrees) {
  localPosition_ = p;
  localRotation_ = degrees;
  MarkTransformDirty();
}

Affine2 SceneObject::LocalMatrix() const {
  return Affine2::Compose(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

void SceneObject::ComputeWorldMatrix() const {
  // Goes through the parent's matrix first, so a clean object has no dirty ancestor, which the
  // early return in MarkTransformDirty relies on.
  worldCache_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
  worldDirty_ = false;
}

Vec3 SceneObject::ChildPosition() const {
  const Affine2& m = WorldMatrix();
  float z = localPosition_.z;
  // Depth simply adds up, untouched by scale or rotation: local z 1 under parents at 2 and 5 gives
  // 8.
  for (const SceneObject* o = parent_; o; o = o->parent_) z += o->localPosition_.z;
  return {m.tx, m.ty, z};
}

void SceneObject::SetPosition(Vec3 worldPosition) {
  if (!parent_) return SetLocalPosition(worldPosition);
  // Brings the point into the parent's space: with the parent at (10, 0, 5) and scale 2, world
  // (14, 0, 6) becomes local (2, 0, 1).
  Vec2 local = parent_->WorldMatrix().Inverse().Apply(worldPosition.xy());
  SetLocalPosition({local.x, local.y, worldPosition.z - parent_->position().z});
}

float SceneObject::rotation() const { return WorldMatrix().RotationDeg(); }

void SceneObject::SetRotation(float worldDegrees) {
  if (!parent_) return SetLocalRotation(worldDegrees);
  const Affine2& pm = parent_->WorldMatrix();
  // With pr = 30 and a wanted world angle of 10, the local angle is -20, or 20 under a mirror.
  float pr = pm.RotationDeg();
  // Under a mirrored parent a child's own rotation turns the other way.
  SetLocalRotation(pm.Determinant() < 0 ? pr - worldDegrees : worldDegrees - pr);
}

std::string SceneObject::Path() const {
  if (!parent_) return "/" + name;
  return parent_->Path() + "/" + name;
}

}  // namespace tc
