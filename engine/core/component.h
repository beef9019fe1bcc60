#pragma once
// Base class of every behaviour attached to a scene object.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/serialize.h"

namespace tc {

class SceneObject;
class World;
class Collider2D;
struct Collision2D;

/// Bits of the callbacks a component class overrides, so phases visit only those that care.
enum CallbackBits : uint32_t {
  kCallFrame = 1u << 0,
  kCallPhysicsStep = 1u << 1,
  kCallFirstFrame = 1u << 2,
  kCallTriggerEnter = 1u << 3,
  kCallTriggerStay = 1u << 4,
  kCallTriggerExit = 1u << 5,
  kCallCollisionEnter = 1u << 6,
  kCallContacts = kCallTriggerEnter | kCallTriggerStay | kCallTriggerExit | kCallCollisionEnter,
};

/// A behaviour on a scene object. Callbacks run on the main thread in the fixed frame order;
/// none may create, destroy or change physics bodies from inside a physics callback.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& Type() const = 0;
  virtual uint32_t CallbackMask() const { return 0; }

  /// Once, when the component and the hierarchy it came with exist and are loaded.
  virtual void Created() {}
  /// Once, before the first Frame or PhysicsStep, only while enabled and active.
  virtual void FirstFrame() {}
  /// Every frame while enabled and active.
  virtual void Frame() {}
  /// Every fixed physics step while enabled and active.
  virtual void PhysicsStep() {}
  /// After a physics step, for contacts of that step involving a trigger.
  virtual void TriggerEnter(Collider2D& other) { (void)other; }
  virtual void TriggerStay(Collider2D& other) { (void)other; }
  virtual void TriggerExit(Collider2D& other) { (void)other; }
  /// After a physics step, when two solid colliders begin touching.
  virtual void CollisionEnter(Collision2D& collision) { (void)collision; }
  /// A press or tap on one of the object's colliders.
  virtual void PointerDown() {}
  /// When the component becomes enabled and active, or stops being so.
  virtual void Enabled() {}
  virtual void Disabled() {}
  /// Just before the component is freed at the end of a frame.
  virtual void Destroyed() {}

  SceneObject& object() const { return *object_; }
  World& world() const;
  Handle handle() const { return handle_; }

  bool IsEnabled() const { return enabled_; }
  /// Enables or disables; raises Enabled/Disabled when active-and-enabled changes.
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;  // inline, with SceneObject
  bool IsMarkedForDestroy() const { return markedForDestroy_; }
  bool IsCreated() const { return created_; }
  /// The CallbackBits of its class, kept when it was attached.
  uint32_t Callbacks() const { return callbacks_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Calls the described method `method` after `seconds` of game time.
  void Schedule(std::string_view method, float seconds);
  /// Calls `method` after `first` seconds and then every `period` seconds.
  void ScheduleRepeating(std::string_view method, float first, float period);
  /// Cancels every delayed call of this component.
  void CancelScheduled();
  void CancelScheduled(std::string_view method);
  bool IsScheduled(std::string_view method) const;

  /// Starts a routine; its first step runs inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool markedForDestroy_ = false;
  bool released_ = false;
  bool liveState_ = false;  // last reported active-and-enabled state
  bool dormant_ = false;    // waits for its first frame until it is live again
  bool callable_ = false;   // what the frame and step lists were last told
  uint64_t creationIndex_ = 0;
  size_t dormantSlot_ = 0;
  uint32_t callbacks_ = 0;
};

/// Which callbacks class T overrides (found at compile time from its member pointers).
template <class T>
constexpr uint32_t CallbackMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Frame), void (Component::*)()>) m |= kCallFrame;
  if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), void (Component::*)()>) m |= kCallPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::FirstFrame), void (Component::*)()>) m |= kCallFirstFrame;
  if constexpr (!std::is_same_v<decltype(&T::TriggerEnter), void (Component::*)(Collider2D&)>) m |= kCallTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::TriggerStay), void (Component::*)(Collider2D&)>) m |= kCallTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::TriggerExit), void (Component::*)(Collider2D&)>) m |= kCallTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::CollisionEnter), void (Component::*)(Collision2D&)>)
    m |= kCallCollisionEnter;
  return m;
}

}  // namespace tc

// The GetComponent family is defined with SceneObject; every user of a component gets both.
#include "engine/core/scene_object.h"
