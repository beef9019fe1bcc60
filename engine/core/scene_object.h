#pragma once
// A node of the scene: name, tag, layer, active flag, transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tc {

class World;
struct TypeInfo;

/// A scene object. Owned by its parent, or by the world for roots; freed at the end of the
/// frame in which it is destroyed, and until then it still answers.
class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  /// Index into the project's layers (0 is "Default").
  int layer = 0;

  Handle handle() const { return handle_; }
  World& world() const { return *world_; }
  uint64_t id() const { return id_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return childPtrs_; }
  /// Moves under `newParent` (null: a root). Keeps the world pose when `keepWorld`.
  void SetParent(SceneObject* newParent, bool keepWorld = true);
  /// Finds a descendant by a relative path of names ("Body/Head").
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindChild(std::string_view childName) const;
  bool IsDescendantOf(const SceneObject* ancestor) const;
  SceneObject* Root();

  // Active flags.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Transform: local values, and world values derived through the parents.
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 s);
  void SetLocalPose(Vec3 p, float degrees);

  /// World position; a root's is its local one, read without building its world matrix.
  Vec3 position() const { return parent_ ? ChildPosition() : localPosition_; }
  void SetPosition(Vec3 worldPosition);
  /// World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const { return WorldMatrix().Scale(); }
  const Affine2& WorldMatrix() const {
    if (worldDirty_) ComputeWorldMatrix();
    return worldCache_;
  }
  Affine2 LocalMatrix() const;
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const { return WorldMatrix().ApplyVector(local); }
  /// Differs from any value read before once this object's or an ancestor's transform has
  /// changed since that read. Only comparing for equality means anything: changes no one read
  /// in between count once.
  uint64_t transformVersion() const {
    if (!versionSeen_) NoteVersionSeen();
    return transformVersion_;
  }
  /// Bumped whenever a component joins or leaves this object or one below it, or an object
  /// joins or leaves the objects below it (made, moved or freed), so a look-up over the
  /// subtree's components can be kept until then.
  uint64_t treeVersion() const { return treeVersion_; }

  // Components.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// Adds a component of a registered class; null for an unknown name.
  Component* AddComponent(std::string_view typeName);
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The first of its components that is a T and not marked for destruction. The answer is
  /// kept per type until a component joins, is marked or leaves: a failed cast step costs a
  /// type-name compare, and game code asks the same objects the same question every frame.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (uint8_t i = 0; i < answerCount_; ++i)
      if (answers_[i].type == type) return static_cast<T*>(answers_[i].found);
    T* found = ScanComponent<T>();
    KeepAnswer(type, found);
    return found;
  }
  /// GetComponent without the kept answers (the plain walk, for checking them).
  template <class T>
  T* ScanComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    // Most objects have none: the kept answer says so without a cast per component.
    if (!GetComponent<T>()) return out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto* ch : childPtrs_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (GetComponent<T>())
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy_) out.push_back(t);
    for (auto* ch : childPtrs_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }

  bool IsMarkedForDestroy() const { return markedForDestroy_; }
  /// Whether any of its components (freed ones aside) has a handler of one of `kinds`
  /// (kCallTriggerEnter, kCallTriggerStay, kCallTriggerExit, kCallCollisionEnter).
  bool HearsContacts(uint32_t kinds = kCallContacts) const { return (contactKinds_ & kinds) != 0; }
  /// Its components whose class has a trigger or collision handler, in component order.
  const std::vector<Component*>& contactListeners() const { return contactListeners_; }
  /// Scene-rooted path of names, "/A/B".
  std::string Path() const;

 private:
  friend class World;
  friend class Component;
  Component* Attach(std::unique_ptr<Component> c);
  void KeepAnswer(const std::type_info* type, void* found) const;
  /// Drops the kept GetComponent answers; called whenever the list or a mark changes.
  void ForgetAnswers() const { answerCount_ = 0; }
  /// Bumps treeVersion here and in every ancestor.
  void TreeChanged();
  void MarkTransformDirty();
  void NoteVersionSeen() const;
  void ComputeWorldMatrix() const;
  Vec3 ChildPosition() const;
  void UpdateActiveInHierarchy(bool parentActive);

  World* world_;
  Handle handle_;
  uint64_t id_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<SceneObject*> childPtrs_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool markedForDestroy_ = false;
  bool keepAcrossScenes_ = false;
  std::vector<Component*> contactListeners_;  // kept at attach and at freeing
  uint32_t contactKinds_ = 0;                 // the contact bits of those components
  struct Answer {
    const std::type_info* type;
    void* found;  // a T*, or null
  };
  static constexpr uint8_t kAnswers = 6;
  mutable Answer answers_[kAnswers];
  mutable uint8_t answerCount_ = 0;
  mutable uint8_t nextAnswer_ = 0;  // the one to replace when all are in use
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable Affine2 worldCache_;
  // Two facts let a change stop early instead of walking the whole subtree: a dirty object's
  // children are all dirty (computing a world matrix computes the parents' first), and an
  // object none of whose subtree's versions were read since its last change needs no bump.
  mutable bool worldDirty_ = true;
  mutable bool versionSeen_ = false;  // this version was read
  mutable bool subtreeSeen_ = false;  // a version here or below may have been read; set on parents too
  uint64_t transformVersion_ = 0;
  uint64_t treeVersion_ = 0;
};

inline bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !markedForDestroy_;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  object_->GetComponentsInChildren<T>(out, includeInactive);
  return out;
}

}  // namespace tc
