/*
 * Drives frames over a tree of owned objects: each frame advances the clock, then runs first
 * frames, fixed steps, per-frame callbacks, delayed calls, routines and rendering, and frees what
 * was marked last. Attaching a component enters it in lists sorted by creation index, and flags
 * kept in those lists decide who is called. Destruction, cancelling and stopping only set marks at
 * first, because callbacks may ask for them in the middle of a walk; later sweeps do the erasing.
 * Callbacks may also re-enter these methods, so state is updated before a callback runs and passes
 * work on lists they have taken over.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace tc {

/// A started routine and what it waits for.
struct RoutineState {
  uint64_t id = 0;
  World* world = nullptr;
  Component* owner = nullptr;
  // Tested before each later resume, so a routine whose owner is gone is stopped without touching
  // the owner pointer.
  Handle ownerHandle;
  Routine::Handle coro;
  WaitKind wait = WaitKind::None;
  // A deadline on Time::time or Time::realTime, depending on the wait kind; the other kinds leave
  // it unused.
  double until = 0;
  std::function<bool()> pred;
  long frameRegistered = 0;
  uint64_t stepRegistered = 0;
  // Set while the coroutine's body is executing; the sweeps skip such a routine, since destroying
  // a coroutine that is not suspended is undefined.
  bool running = false;
  bool stopped = false;
  bool done = false;
};

namespace {
World* gCurrent = nullptr;
// Shared by all worlds in the process; routines compare against it to tell whether a step has
// ended since they began waiting.
uint64_t gPhysicsSteps = 0;
}  // namespace

// Rethrows the active exception to learn its type. Returning normally from here sends the
// coroutine to its final suspend point, so the error ends this routine and does not reach the
// frame loop.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("a routine stopped on an exception: {}", e.what());
  } catch (...) {
    Log::Error("a routine stopped on an unknown exception");
  }
  if (state) state->stopped = true;
}

namespace detail {
void SetWait(RoutineState* s, WaitKind kind, double seconds, std::function<bool()> pred) {
  TC_ASSERT(s, "co_await inside a routine started with StartRoutine");
  if (!s) return;
  s->wait = kind;
  s->pred = std::move(pred);
  s->frameRegistered = Time::frameCount;
  s->stepRegistered = gPhysicsSteps;
  // With Time::time at 2.0, a wait of 0.5 game seconds is due at 2.5. Game deadlines follow
  // timeScale, real ones do not.
  if (kind == WaitKind::GameSeconds) s->until = Time::time + seconds;
  else if (kind == WaitKind::RealSeconds) s->until = Time::realTime + seconds;
}
}  // namespace detail

World::World() {
  static uint64_t worlds = 0;
  // Starts at 1, so the 0 in a fresh RosterOf cache matches no world. A new world at a reused
  // address still gets its own number and cannot pick up a stale roster pointer.
  serial_ = ++worlds;
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  for (auto* r : rootPtrs_) r->keepAcrossScenes_ = false;
  std::vector<SceneObject*> all = rootPtrs_;
  for (auto* r : all) Destroy(r);
  // Disabled and Destroyed callbacks run here, while the systems still exist for them to use.
  FlushDestroyed();
  for (auto& r : routines_)
    if (r->coro) r->coro.destroy();
  routines_.clear();
  // The raw pointers go before their owners, so a system looked up during the teardown below is
  // not found as a dangling pointer.
  orderedSystems_.clear();
  systemSlots_.clear();
  systems_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
  TC_ASSERT(gCurrent, "a World exists");
  return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

size_t World::NextSystemSlot() {
  // One counter serves every world, as a system type keeps its slot number for the whole process;
  // the first type used gets 0.
  static std::atomic<size_t> next{0};
  return next++;
}

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> s) {
  WorldSystem* raw = s.get();
  systems_.emplace(key, std::move(s));
  orderedSystems_.push_back(raw);
  // A stable sort keeps systems of equal order in creation order: orders 0, 5, 0 become the first
  // 0, the later 0, then 5.
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

// Each object sits at the same index in an owning list and a raw pointer list. FlushDestroyed
// erases both by one index, so any change must keep the two in step.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(o));
    parent->childPtrs_.push_back(raw);
    parent->TreeChanged();
  } else {
    roots_.push_back(std::move(o));
    rootPtrs_.push_back(raw);
  }
  return raw;
}

const ComponentList& World::Roster(std::type_index type, bool (*matches)(Component*)) const {
  auto it = rosterOfType_.find(type);
  if (it != rosterOfType_.end()) return rosters_[it->second]->list;
  // The roster is held by pointer, so the list reference returned here, which RosterOf caches,
  // stays valid when rosters_ grows.
  auto roster = std::make_unique<TypeRoster>();
  roster->matches = matches;
  for (size_t i = 0, n = allComponents_.slots(); i < n; ++i)
    if (Component* c = allComponents_[i]; c && matches(c)) roster->list.Add(c, c->creationIndex_);
  rosterOfType_.emplace(type, static_cast<uint32_t>(rosters_.size()));
  rosters_.push_back(std::move(roster));
  // Each class's list of rosters lacks the new one; they are found again as classes come.
  rostersOfClass_.clear();
  return rosters_.back()->list;
}

const std::vector<uint32_t>& World::RostersOfClass(Component* c) const {
  // Whether a roster matches depends on the class alone, so the first component of a class answers
  // for all later ones.
  auto [it, fresh] = rostersOfClass_.try_emplace(&typeid(*c));
  if (fresh)
    for (uint32_t i = 0; i < rosters_.size(); ++i)
      if (rosters_[i]->matches(c)) it->second.push_back(i);
  return it->second;
}

void World::OnComponentAttached(Component* c) {
  // Comes first because every list below is keyed by this index. Indexes only grow, so adding at
  // the end keeps the lists sorted.
  c->creationIndex_ = nextComponentIndex_++;
  allComponents_.Add(c, c->creationIndex_);
  uint32_t mask = c->CallbackMask();
  // Kept for removal, which must visit exactly the lists joined here.
  c->callbacks_ = mask;
  if (mask & kCallFrame) frameList_.Add(c, c->creationIndex_);
  if (mask & kCallPhysicsStep) physicsList_.Add(c, c->creationIndex_);
  if (mask & kCallContacts) {
    // Components only ever join at the end, so this list keeps the components' order.
    c->object_->contactListeners_.push_back(c);
    c->object_->contactKinds_ |= mask & kCallContacts;
  }
  for (uint32_t r : RostersOfClass(c)) rosters_[r]->list.Add(c, c->creationIndex_);
  pendingFirstFrame_.push_back(c);
  // In an open batch Created is put off until EndBatch; otherwise it runs before this method
  // returns.
  if (batchDepth_ > 0) pendingCreated_.push_back(c);
  else CallCreated(c);
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  TC_ASSERT(batchDepth_ > 0, "EndBatch matches BeginBatch");
  // Only the outermost close delivers: with two batches open, the first EndBatch leaves the depth
  // at 1 and returns.
  if (--batchDepth_ > 0) return;
  // Taken out first, because a Created callback may open a batch of its own and add to
  // pendingCreated_ during the loop.
  auto pending = std::move(pendingCreated_);
  pendingCreated_.clear();
  for (Component* c : pending)
    if (!c->markedForDestroy_) CallCreated(c);
}

void World::CallCreated(Component* c) {
  if (c->created_ || c->markedForDestroy_) return;
  // An inactive object's components hear Created at its first activation.
  if (!c->object_->activeInHierarchy()) return;
  // Set before the callback, so an activation change made inside Created cannot call it a second
  // time. Enabled follows from the refresh below.
  c->created_ = true;
  c->Created();
  RefreshLiveState(c);
}

// Sends Enabled or Disabled only when the combined state really changes. The new state is stored
// before the callback, so a nested change compares against the current value.
void World::RefreshLiveState(Component* c) {
  bool live = c->created_ && c->IsActiveAndEnabled();
  if (live == c->liveState_) return;
  c->liveState_ = live;
  RefreshCallable(c);
  // A component whose turn for FirstFrame came while it was not live gets back in line before it
  // hears Enabled.
  if (live && c->dormant_) Wake(c);
  if (live) c->Enabled();
  else c->Disabled();
}

void World::RefreshCallable(Component* c) {
  const bool callable = IsCallable(c);
  if (callable == c->callable_) return;
  c->callable_ = callable;
  if (c->callbacks_ & kCallFrame) frameList_.SetCallable(c, c->creationIndex_, callable);
  if (c->callbacks_ & kCallPhysicsStep) physicsList_.SetCallable(c, c->creationIndex_, callable);
}

bool World::CallFlagsAgree() const {
  for (const ComponentList* list : {&frameList_, &physicsList_})
    for (size_t i = 0, n = list->slots(); i < n; ++i) {
      const Component* c = (*list)[i];
      // An empty slot must have no callable entry; a filled one must have its component exactly
      // when IsCallable holds.
      if (list->Callable(i) != (c && IsCallable(c) ? c : nullptr)) return false;
    }
  return true;
}

// Removes in constant time by moving the last entry into the gap and updating its slot: of slots 0
// to 3, forgetting 1 moves 3 into 1. The component must be in dormant_, so callers test its flag
// first.
void World::ForgetDormant(Component* c) {
  Component* last = dormant_.back();
  dormant_[c->dormantSlot_] = last;
  last->dormantSlot_ = c->dormantSlot_;
  dormant_.pop_back();
  c->dormant_ = false;
}

// Back in line by creation index: in the list being run when its turn there is still to come,
// else in the next frame's, as if it had waited in place.
void World::Wake(Component* c) {
  ForgetDormant(c);
  const auto byIndex = [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; };
  std::vector<Component*>* pass = firstFramePass_;
  // With indexes 3, 5, 9 in the pass and 5 running, a woken 7 goes in before 9 and runs this
  // frame, while a woken 4 has missed its turn and waits for the next.
  if (pass && firstFrameAt_ < pass->size() && (*pass)[firstFrameAt_]->creationIndex_ < c->creationIndex_) {
    pass->insert(std::upper_bound(pass->begin() + static_cast<std::ptrdiff_t>(firstFrameAt_) + 1, pass->end(), c, byIndex), c);
    return;
  }
  pendingFirstFrame_.insert(std::upper_bound(pendingFirstFrame_.begin(), pendingFirstFrame_.end(), c, byIndex), c);
}

void World::OnActiveChanged(SceneObject* o) {
  // Index loop: a callback may add components to this object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    // Deactivation ends routines for good; they do not resume when the object becomes active
    // again.
    if (!o->activeInHierarchy_) StopRoutinesOf(c);
    // During a batch an uncreated component takes the other branch, which does nothing as it
    // cannot be live yet. EndBatch calls its Created.
    if (!c->created_ && batchDepth_ == 0) CallCreated(c);
    else RefreshLiveState(c);
  }
}

// Marks the whole subtree at once, so look-ups and frame calls skip it from now on, but queues
// only the top object. A child destroyed earlier is already queued by itself; FlushDestroyed sorts
// out that overlap.
void World::Destroy(SceneObject* object) {
  if (!object || object->markedForDestroy_) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (auto* o : subtree) {
    o->markedForDestroy_ = true;
    for (auto& c : o->components_) {
      c->markedForDestroy_ = true;
      RefreshCallable(c.get());
    }
    o->ForgetAnswers();
  }
  destroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->markedForDestroy_) return;
  component->markedForDestroy_ = true;
  RefreshCallable(component);
  component->object_->ForgetAnswers();
  destroyComponents_.push_back(component);
}

void World::KeepAcrossScenes(SceneObject* object) {
  // Flags the root even when given a child, because LoadSceneNow tests roots only.
  if (object) object->Root()->keepAcrossScenes_ = true;
}

// Lists a parent before its children and appends to what is there, so callers reusing a buffer
// clear it first.
void World::CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (auto* c : o->childPtrs_) CollectSubtree(c, out);
}

void World::ReleaseComponent(Component* c) {
  // A component can be queued on its own and also lie in a dying subtree; it hears its callbacks
  // once.
  if (c->released_) return;
  c->released_ = true;
  if (c->dormant_) ForgetDormant(c);
  // Disabled goes only to a component that is live, and Destroyed only to one that heard Created.
  if (c->liveState_) {
    c->liveState_ = false;
    RefreshCallable(c);
    c->Disabled();
  }
  if (c->created_) c->Destroyed();
  // Done after the callbacks, so routines and calls they started are caught too.
  StopRoutinesOf(c);
  CancelCalls(c, {}, true);
}

void World::FlushDestroyed() {
  // Repeats until callbacks queue nothing more. Each round runs all callbacks, then unlists the
  // components, then frees memory.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    FlushBuffers b = std::move(spareFlush_);
    std::vector<SceneObject*>& objects = b.objects;
    std::vector<Component*>& comps = b.comps;
    objects.clear();
    // Leaves the member queue empty, so destruction asked for by a callback lands in the next
    // round and not in the list being walked.
    objects.swap(destroyObjects_);
    comps.clear();
    comps.swap(destroyComponents_);

    // Callbacks first, while everything still answers; they may queue more destruction.
    std::vector<SceneObject*>& dyingRoots = b.dyingRoots;
    std::vector<SceneObject*>& subtree = b.subtree;
    std::vector<SceneObject*>& marked = b.marked;
    dyingRoots.clear();
    // Sorted for the ancestor look-up. If A and its child B are both queued, B finds A among its
    // parents and is skipped, since freeing A frees B.
    marked.assign(objects.begin(), objects.end());
    std::sort(marked.begin(), marked.end());
    for (SceneObject* o : objects) {
      bool ancestorDying = false;
      for (SceneObject* p = o->parent_; p && !ancestorDying; p = p->parent_)
        ancestorDying = std::binary_search(marked.begin(), marked.end(), p);
      if (ancestorDying) continue;
      dyingRoots.push_back(o);
      subtree.clear();
      CollectSubtree(o, subtree);
      for (SceneObject* so : subtree)
        for (size_t i = 0; i < so->components_.size(); ++i) {
          Component* c = so->components_[i].get();
          c->markedForDestroy_ = true;
          RefreshCallable(c);
          so->ForgetAnswers();
          ReleaseComponent(c);
        }
    }
    for (Component* c : comps) ReleaseComponent(c);

    // Forget every dying component, then free. The long lists lose each one by look-up.
    std::vector<Component*>& freed = b.freed;
    freed.clear();
    for (SceneObject* o : dyingRoots) {
      subtree.clear();
      CollectSubtree(o, subtree);
      for (SceneObject* so : subtree)
        for (auto& c : so->components_) freed.push_back(c.get());
    }
    for (Component* c : comps) freed.push_back(c);
    for (Component* c : freed) {
      if (!allComponents_.Remove(c, c->creationIndex_)) continue;  // listed twice
      if (c->callbacks_ & kCallFrame) frameList_.Remove(c, c->creationIndex_);
      if (c->callbacks_ & kCallPhysicsStep) physicsList_.Remove(c, c->creationIndex_);
      if (c->callbacks_ & kCallContacts) {
        SceneObject& o = *c->object_;
        std::erase(o.contactListeners_, c);
        // Rebuilt from the remaining listeners, as another one may still need a bit that this
        // component had set.
        o.contactKinds_ = 0;
        for (const Component* l : o.contactListeners_) o.contactKinds_ |= l->callbacks_ & kCallContacts;
      }
      // Reads the component's dynamic type, so it has to come before the component is freed.
      for (uint32_t r : RostersOfClass(c)) rosters_[r]->list.Remove(c, c->creationIndex_);
    }
    allComponents_.Compact();
    frameList_.Compact();
    physicsList_.Compact();
    for (auto& r : rosters_) r->list.Compact();
    // Every component still waiting here is alive or among the freed, which are all released.
    auto isReleased = [](Component* c) { return c->released_; };
    std::erase_if(pendingFirstFrame_, isReleased);
    std::erase_if(pendingCreated_, isReleased);
    std::sort(freed.begin(), freed.end());
    auto isFreed = [&freed](Component* c) { return std::binary_search(freed.begin(), freed.end(), c); };
    std::erase_if(routines_, [&](const std::unique_ptr<RoutineState>& r) {
      // A routine can trigger the flush that frees its owner. Its coroutine is then left alone,
      // already marked as stopped, for RunRoutines to destroy later.
      if (r->running || !isFreed(r->owner)) return false;
      if (r->coro) r->coro.destroy();
      return true;
    });
    std::erase_if(calls_, [&](const DelayedCall& d) { return isFreed(d.target); });

    // Single components go before whole objects, because their object_ is still read here and may
    // itself be dying.
    for (Component* c : comps) {
      SceneObject& o = *c->object_;
      auto& list = o.components_;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));  // frees c
          o.ForgetAnswers();
          o.TreeChanged();
          break;
        }
    }
    for (SceneObject* o : dyingRoots) {
      auto& from = o->parent_ ? o->parent_->children_ : roots_;
      auto& fromPtrs = o->parent_ ? o->parent_->childPtrs_ : rootPtrs_;
      for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == o) {
          // Taken out of the parent's lists before it is freed, so the object's destructor runs
          // when the tree no longer holds it.
          std::unique_ptr<SceneObject> doomed = std::move(from[i]);
          from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
          fromPtrs.erase(fromPtrs.begin() + static_cast<std::ptrdiff_t>(i));
          if (o->parent_) o->parent_->TreeChanged();
          doomed.reset();
          break;
        }
    }
    spareFlush_ = std::move(b);
  }
}

// A later request in the same frame replaces an earlier one.
void World::RequestScene(std::string name) { pendingScene_ = std::move(name); }

bool World::LoadSceneNow(const std::string& name) {
  std::vector<SceneObject*> doomed;
  for (auto* r : rootPtrs_)
    if (!r->keepAcrossScenes_) doomed.push_back(r);
  for (auto* r : doomed) Destroy(r);
  // The old objects are gone before the loader runs, and stay gone if loading fails.
  FlushDestroyed();
  sceneName_ = name;
  if (!sceneLoader_) {
    Log::Error("no scene loader: cannot load scene '{}'", name);
    return false;
  }
  return sceneLoader_(*this, name);
}

SceneObject* World::FindRoot(std::string_view name) const {
  for (auto* r : rootPtrs_)
    if (r->name == name && !r->markedForDestroy_) return r;
  return nullptr;
}

SceneObject* World::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // For "/A/B/C" the leading slash is already off: A is sought among the roots and "B/C" is passed
  // to it. Without a slash the whole path is the root's name.
  size_t slash = path.find('/');
  SceneObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

// ---- delayed calls ----

void World::ScheduleCall(Component* c, std::string_view method, float delay, float period) {
  const MethodInfo* m = c->Type().FindMethod(method);
  if (!m) {
    std::string key = c->Type().name + "." + std::string(method);
    Log::ErrorOnce(key, fmt::format("{} has no method '{}' to call later", c->Type().name, method));
    return;
  }
  if (m->arg != ArgKind::None) {
    std::string key = c->Type().name + "." + std::string(method) + "/arg";
    Log::ErrorOnce(key, fmt::format("{}.{} takes an argument and cannot be called later", c->Type().name, method));
    return;
  }
  calls_.push_back({c, c->handle(), m, std::string(method), Time::time + delay, period, nextCallSeq_++});
}

void World::CancelCalls(Component* c, std::string_view method, bool all) {
  // Only flags the entries, since this may be called from a delayed call while RunDelayedCalls is
  // working on calls_.
  for (auto& d : calls_)
    if (d.target == c && d.handle == c->handle() && (all || d.name == method)) d.cancelled = true;
}

bool World::HasCall(const Component* c, std::string_view method) const {
  for (auto& d : calls_)
    if (d.target == c && !d.cancelled && d.name == method) return true;
  return false;
}

void World::RunDelayedCalls() {
  if (calls_.empty()) return;
  std::vector<DueCall> due = std::move(spareDue_);
  due.clear();
  // Picks the due calls up front, so one scheduled with no delay by another call waits for the
  // next frame.
  for (auto& d : calls_)
    if (!d.cancelled && d.due <= Time::time) due.push_back({d.due, d.seq});
  std::sort(due.begin(), due.end(), [](const DueCall& a, const DueCall& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (const DueCall& entry : due) {
    // Calls may schedule more and move the vector; find ours by sequence number.
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const DelayedCall& d) { return d.seq == entry.seq; });
    // An earlier call in this pass may have cancelled this one or had it erased.
    if (it == calls_.end() || it->cancelled) continue;
    if (!HandleTable::Alive(it->handle)) {
      it->cancelled = true;
      continue;
    }
    Component* target = it->target;
    const MethodInfo* m = it->method;
    // Advances from the due time, not from now, so lateness does not add up: due at 1.0 with
    // period 0.5 and run at 1.02, it is next due at 1.5. A single call is flagged before it runs,
    // so its method may schedule itself again.
    if (it->period > 0) it->due += it->period;
    else it->cancelled = true;
    m->invoke(target, MethodArg{});
  }
  std::erase_if(calls_, [](const DelayedCall& d) { return d.cancelled; });
  spareDue_ = std::move(due);
}

// ---- routines ----

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  auto s = std::make_unique<RoutineState>();
  s->id = nextRoutineId_++;
  s->world = this;
  s->owner = owner;
  s->ownerHandle = owner ? owner->handle() : Handle{};
  s->coro = routine.Release();
  if (!s->coro) return {};
  // Must be set before the first resume, as co_await reaches the wait state through the promise.
  s->coro.promise().state = s.get();
  RoutineState* raw = s.get();
  routines_.push_back(std::move(s));
  // The routine runs at once up to its first suspension, inside this call.
  ResumeRoutine(raw);
  return {raw->id};
}

void World::ResumeRoutine(RoutineState* s) {
  // Cleared before resuming; the next co_await sets a new wait through SetWait.
  s->wait = WaitKind::None;
  s->running = true;
  s->coro.resume();
  s->running = false;
  if (s->coro.done()) s->done = true;
}

void World::StopRoutine(RoutineHandle h) {
  // Only marks, so a routine may stop itself; its coroutine is destroyed by a later sweep.
  for (auto& r : routines_)
    if (r->id == h.id) r->stopped = true;
}

void World::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
}

size_t World::RoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += (r->stopped || r->done) ? 0 : 1;
  return n;
}

void World::RunRoutines(bool physicsPhase) {
  // Routines started during the pass lie past this count and are first looked at in a later pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->stopped || s->done || s->running) continue;
    if (!HandleTable::Alive(s->ownerHandle)) {
      s->stopped = true;
      continue;
    }
    bool ready = false;
    // A wait of zero seconds set in frame 10 therefore ends in frame 11 at the earliest.
    bool laterFrame = Time::frameCount > s->frameRegistered;
    switch (s->wait) {
      case WaitKind::None: ready = false; break;
      case WaitKind::GameSeconds: ready = !physicsPhase && laterFrame && Time::time >= s->until; break;
      case WaitKind::RealSeconds: ready = !physicsPhase && laterFrame && Time::realTime >= s->until; break;
      case WaitKind::NextFrame: ready = !physicsPhase && laterFrame; break;
      case WaitKind::Until: ready = !physicsPhase && laterFrame && (!s->pred || s->pred()); break;
      // The counter rises before this phase: a wait set in PhysicsStep at count 7 ends after that
      // same step at 8, while one set here at 8 waits for 9.
      case WaitKind::NextPhysicsStep: ready = physicsPhase && gPhysicsSteps > s->stepRegistered; break;
    }
    if (ready) ResumeRoutine(s);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) {
    if (r->running || !(r->stopped || r->done)) return false;
    if (r->coro) r->coro.destroy();
    return true;
  });
}

// ---- the frame ----

void World::RunFirstFrames() {
  if (pendingFirstFrame_.empty()) return;
  // Components attached by a FirstFrame call go to the emptied member list and get their turn next
  // frame.
  std::vector<Component*> pass = std::move(pendingFirstFrame_);
  pendingFirstFrame_.clear();
  firstFramePass_ = &pass;
  // Index loop: a component woken by a FirstFrame call may join further on.
  for (firstFrameAt_ = 0; firstFrameAt_ < pass.size(); ++firstFrameAt_) {
    Component* c = pass[firstFrameAt_];
    if (c->markedForDestroy_) continue;
    if (!c->liveState_) {
      c->dormant_ = true;
      c->dormantSlot_ = dormant_.size();
      dormant_.push_back(c);
      continue;
    }
    // Set before the call, so the component is already callable and gets its physics steps and
    // Frame in this same frame.
    c->firstFrameDone_ = true;
    RefreshCallable(c);
    c->FirstFrame();
  }
  firstFramePass_ = nullptr;
}

// The list says whom to call, so the components left out are not read at all; and as the
// components lie apart on the heap, the next few to be called are fetched while one runs.
template <void (Component::*Phase)()>
void World::CallEach(const ComponentList& list) {
  constexpr size_t kAhead = 4;
  const size_t n = list.slots();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) list.Prefetch(i + kAhead);
    if (Component* c = list.Callable(i)) (c->*Phase)();
  }
}

template <class F>
void World::WalkSystems(F&& phase) {
  // Systems may create systems; each phase walks the list as it stood when the phase began.
  std::vector<WorldSystem*> walk = std::move(spareSystemWalk_);
  walk.assign(orderedSystems_.begin(), orderedSystems_.end());
  for (WorldSystem* sys : walk) phase(*sys);
  spareSystemWalk_ = std::move(walk);
}

void World::RunPhysicsStep() {
  Time::inPhysicsStep = true;
  CallEach<&Component::PhysicsStep>(physicsList_);
  WalkSystems([](WorldSystem& sys) { sys.Step(Time::kFixedDeltaTime); });
  // Cleared before the routines, so DeltaTime gives them the frame's time and not the step's.
  Time::inPhysicsStep = false;
  ++gPhysicsSteps;
  ++physicsStepCount_;
  RunRoutines(true);
}

void World::RunFrame(float realSeconds) {
  Time::realFrameTime =
      headless && !takesFrameTime ? Time::kHeadlessFrameTime : std::min(realSeconds, Time::kMaxFrameTime);
  // Clamped again after scaling: 0.08 s at timeScale 2 would be 0.16 and becomes 0.1. A negative
  // scale gives 0, so game time never runs backwards.
  Time::frameTime = std::min(Time::realFrameTime * Time::timeScale, Time::kMaxFrameTime);
  if (Time::frameTime < 0) Time::frameTime = 0;
  Time::time += Time::frameTime;
  Time::realTime += Time::realFrameTime;
  ++Time::frameCount;

  WalkSystems([](WorldSystem& sys) { sys.BeginFrame(); });
  RunFirstFrames();

  physicsAccumulator_ += Time::frameTime;
  // A hair of tolerance so 1/60 s frames do not drift a step late against 0.02 s steps.
  constexpr double kEps = 1e-7;
  // Leftover time carries over: at 1/60 s the first frame runs no step and the next five run one
  // each, six frames for five steps. The clamp on frameTime limits a frame to five steps.
  while (physicsAccumulator_ + kEps >= Time::kFixedDeltaTime) {
    physicsAccumulator_ -= Time::kFixedDeltaTime;
    RunPhysicsStep();
  }

  CallEach<&Component::Frame>(frameList_);
  RunDelayedCalls();
  RunRoutines(false);
  WalkSystems([](WorldSystem& sys) { sys.Render(); });

  FlushDestroyed();
  if (!pendingScene_.empty()) {
    // Taken out before loading, so a scene requested while this one loads is kept for the next
    // frame.
    std::string next = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(next);
  }
  WalkSystems([](WorldSystem& sys) { sys.EndFrame(); });
}

void Destroy(SceneObject* object) {
  // Uses the object's own world, which need not be the current one.
  if (object) object->world().Destroy(object);
}
void Destroy(Component* component) {
  if (component) component->world().Destroy(component);
}
void KeepAcrossScenes(SceneObject* object) {
  if (object) object->world().KeepAcrossScenes(object);
}

}  // namespace tc
