#pragma once
// The world: owns the scene objects and runs the fixed frame order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_list.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace tc {

struct MethodInfo;

/// An engine service that joins the frame loop (physics, rendering, input...).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of a frame, before anything else (input polling).
  virtual void BeginFrame() {}
  /// One fixed step, after every component's PhysicsStep.
  virtual void Step(float dt) { (void)dt; }
  /// After Frame, delayed calls and routines.
  virtual void Render() {}
  /// After destruction at the end of the frame.
  virtual void EndFrame() {}
  /// Order among systems in a phase; lower first.
  virtual int Order() const { return 0; }
};

/// Owns every scene object and runs frames:
/// poll input, pending FirstFrame, physics steps, Frame, delayed calls, routines, render,
/// then destruction and scene switching.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that engine facades and components act on.
  static World& Current();
  static World* CurrentOrNull();

  /// Runs one frame of `realSeconds` of real time.
  void RunFrame(float realSeconds);

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Marks for destruction at the end of this frame (children go too).
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  /// Keeps a root object alive across scene loads.
  void KeepAcrossScenes(SceneObject* object);
  /// Frees what was marked; also runs at the end of every frame.
  void FlushDestroyed();

  /// While a batch is open, new components wait for Created until it closes, so a whole
  /// hierarchy exists and is loaded before any of it hears Created.
  void BeginBatch();
  void EndBatch();

  /// Asks for a scene switch at the end of this frame.
  void RequestScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }
  /// Builds a scene's objects into the world; set by the content loader.
  using SceneLoader = std::function<bool(World&, const std::string& name)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// Switches now: destroys every object not kept and loads `name`.
  bool LoadSceneNow(const std::string& name);

  const std::vector<SceneObject*>& roots() const { return rootPtrs_; }
  SceneObject* FindRoot(std::string_view name) const;
  /// Finds "/A/B" or "A/B" from the roots.
  SceneObject* FindPath(std::string_view path) const;
  size_t ObjectCount() const { return objectCount_; }
  size_t ComponentCount() const { return allComponents_.size(); }

  /// Every component that is a T and not marked for destruction, in creation order. Walks
  /// only T's roster: the first look-up of a type sorts the world's components into it once,
  /// and from then on components join it when attached and leave it when freed.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    const ComponentList& list = RosterOf<T>();
    for (size_t i = 0, n = list.slots(); i < n; ++i)
      if (Component* c = list[i]; c && !c->IsMarkedForDestroy()) out.push_back(As<T>(c));
    return out;
  }
  template <class T>
  T* FindFirst() const {
    const ComponentList& list = RosterOf<T>();
    for (size_t i = 0, n = list.slots(); i < n; ++i)
      if (Component* c = list[i]; c && !c->IsMarkedForDestroy()) return As<T>(c);
    return nullptr;
  }

  /// Changes whenever a T joins or leaves the world (makes T's roster on first use), so a
  /// look-up of T's on known objects can be kept until then.
  template <class T>
  uint64_t RosterVersion() const {
    return RosterOf<T>().version();
  }
  /// Changes whenever an object moves to another parent.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  /// The system of type S, created on first use.
  template <class S>
  S& System() {
    const size_t slot = SystemSlot<S>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    AddSystem(std::type_index(typeid(S)), std::move(s));
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = &ref;
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    const size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
  }

  /// Frame time source: headless worlds use a fixed step.
  bool headless = true;
  /// Headless frames are a fixed 1/60 s unless this is set: then RunFrame's time is used, as in a
  /// window (a replay of a windowed run).
  bool takesFrameTime = false;

  // Used by Component.
  void ScheduleCall(Component* c, std::string_view method, float delay, float period);
  void CancelCalls(Component* c, std::string_view method, bool all);
  bool HasCall(const Component* c, std::string_view method) const;
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(const Component* owner);
  size_t RoutineCount() const;
  size_t DelayedCallCount() const { return calls_.size(); }

  // Used by SceneObject.
  void OnComponentAttached(Component* c);
  void OnActiveChanged(SceneObject* o);
  void RefreshLiveState(Component* c);

  /// Whether the frame and step lists' kept "to be called" flags agree with the components'
  /// own state (for tests of the walks).
  bool CallFlagsAgree() const;

 private:
  friend class SceneObject;
  struct DelayedCall {
    Component* target;
    Handle handle;
    const MethodInfo* method;
    std::string name;
    double due;
    float period;  // <= 0 for a single call
    uint64_t seq;
    bool cancelled = false;
  };

  /// One roster: the components of every class that `matches` accepts.
  struct TypeRoster {
    bool (*matches)(Component*) = nullptr;
    ComponentList list;
  };
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  template <class T>
  const ComponentList& RosterOf() const {
    // The last world that asked keeps its answer here, so a look-up every frame costs no hash.
    struct Last {
      uint64_t world = 0;
      const ComponentList* list = nullptr;
    };
    thread_local Last last;
    if (last.world != serial_) {
      last.list = &Roster(std::type_index(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
      last.world = serial_;
    }
    return *last.list;
  }
  const ComponentList& Roster(std::type_index type, bool (*matches)(Component*)) const;
  /// The rosters that components of `c`'s class belong to.
  const std::vector<uint32_t>& RostersOfClass(Component* c) const;

  void AddSystem(std::type_index key, std::unique_ptr<WorldSystem> s);
  template <class F>
  void WalkSystems(F&& phase);
  template <void (Component::*Phase)()>
  void CallEach(const ComponentList& list);
  void RunFirstFrames();
  void RunPhysicsStep();
  void RunDelayedCalls();
  void RunRoutines(bool physicsPhase);
  void ResumeRoutine(RoutineState* s);
  void CallCreated(Component* c);
  /// Tells the frame and step lists whether `c` is to be called; after any change of the
  /// flags that decide it (first frame done, live, marked).
  void RefreshCallable(Component* c);
  static bool IsCallable(const Component* c) { return c->firstFrameDone_ && c->liveState_ && !c->markedForDestroy_; }
  void DestroyNow(SceneObject* o);
  void ReleaseComponent(Component* c);
  void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out);
  void CompactLists();

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<SceneObject*> rootPtrs_;
  size_t objectCount_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t serial_ = 0;  // unique to this world among every world made in the process
  uint64_t nextObjectId_ = 1;
  uint64_t nextComponentIndex_ = 1;

  ComponentList allComponents_;
  ComponentList frameList_;
  ComponentList physicsList_;
  // Built on the first look-up of a type; a class's rosters are found once per class (and
  // again after a new roster is made).
  mutable std::vector<std::unique_ptr<TypeRoster>> rosters_;
  mutable std::unordered_map<std::type_index, uint32_t> rosterOfType_;
  // Keyed by the class's type_info object: hashing a type_index hashes the class's name, once for
  // every component attached and freed. Two objects for one class would only hold equal lists.
  mutable std::unordered_map<const std::type_info*, std::vector<uint32_t>> rostersOfClass_;
  // Components waiting for their first frame, by creation index. Those not live when their turn
  // came (an inactive pool's) wait apart, unordered, until they are live again, so the waiting
  // list is not walked every frame for them.
  std::vector<Component*> pendingFirstFrame_;
  std::vector<Component*> dormant_;
  std::vector<Component*>* firstFramePass_ = nullptr;  // the list being run, and where
  size_t firstFrameAt_ = 0;
  void Wake(Component* c);
  void ForgetDormant(Component* c);
  std::vector<Component*> pendingCreated_;
  int batchDepth_ = 0;
  bool listsDirty_ = false;

  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::vector<DelayedCall> calls_;
  uint64_t nextCallSeq_ = 1;

  // Buffers the frame's passes fill and empty every frame, kept so a pass costs no heap round
  // trip. A pass takes its buffer and gives it back when done: one started inside another (a
  // callback that flushes or runs a phase) finds none and makes its own.
  struct DueCall {
    double due;
    uint64_t seq;
  };
  struct FlushBuffers {
    std::vector<SceneObject*> objects, marked, dyingRoots, subtree;
    std::vector<Component*> comps, freed;
  };
  std::vector<WorldSystem*> spareSystemWalk_;
  std::vector<DueCall> spareDue_;
  FlushBuffers spareFlush_;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  uint64_t nextRoutineId_ = 1;
  uint64_t physicsStepCount_ = 0;

  std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  // The same systems by a number each system type gets on its first use in the process: the
  // physics queries ask for their system on every call, and a map look-up compares type names.
  std::vector<WorldSystem*> systemSlots_;
  static size_t NextSystemSlot();
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  std::vector<WorldSystem*> orderedSystems_;

  SceneLoader sceneLoader_;
  std::string sceneName_;
  std::string pendingScene_;
  double physicsAccumulator_ = 0;
  World* previous_ = nullptr;
};

/// Scene loading by name; the switch happens at the end of the frame.
struct Scenes {
  static void Load(std::string name) { World::Current().RequestScene(std::move(name)); }
};

/// Destroys at the end of the frame (the world of the object).
void Destroy(SceneObject* object);
void Destroy(Component* component);
void KeepAcrossScenes(SceneObject* object);

}  // namespace tc
