#pragma once
// The physics service of a world: owns the Box2D world, keeps bodies and transforms in step,
// and hands contacts to components after each step.
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collision2d.h"

class b2Body;
class b2Fixture;
class b2QueryCallback;
class b2World;

namespace tc {

class Collider2D;
class Rigidbody2D;
struct RaycastHit2D;
struct ShapeList;
class QueryIndex;

/// Physics of one World, obtained with `world.System<PhysicsWorld2D>()`. Each Step: apply
/// pending body and fixture changes and the forces gathered since the last step, push moved
/// static and kinematic transforms to Box2D, step Box2D, pull dynamic bodies back into their
/// transforms, then raise TriggerEnter/Stay/Exit and CollisionEnter. Box2D is never changed
/// from inside its own callbacks; everything is ordered by creation ids, never by address.
class PhysicsWorld2D : public WorldSystem {
 public:
  explicit PhysicsWorld2D(World& world);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// One fixed step of `dt` seconds.
  void Step(float dt) override;
  /// Before the other systems' steps.
  int Order() const override { return -100; }

  /// Builds bodies and fixtures asked for since the last step, so queries see them. Inline:
  /// every query asks, and nearly always nothing is pending.
  void ApplyPending() {
    if (!dirtyBodies_.empty() || !dirtyColliders_.empty() || !massDirty_.empty()) ApplyPendingNow();
  }

  void OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
  /// Whether OverlapCircle would list `collider`, tested on its own shapes only.
  bool OverlapsCircle(const Collider2D& collider, Vec2 centre, float radius, uint32_t layerMask);
  /// Changes whenever a shape may have moved or changed: at every step, and when a fixture is
  /// made, freed or rebuilt, or a body enabled, disabled, changed in kind or moved while static.
  /// A box around shapes (Collider2D::WorldBounds) holds while it stays the same. Applies
  /// pending changes first, as the queries do.
  uint64_t ShapesVersion();
  /// Whether the box lies clearly apart from the circle, as the circle queries judge a shape's
  /// box: then no shape within the box overlaps the circle.
  static bool CircleClearOf(Vec2 lower, Vec2 upper, Vec2 centre, float radius);
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask);
  /// Off: rays and circle queries walk the tree of static fixtures from its root instead of
  /// reading the columns near them. The answers are the same; tests compare the two.
  void SetStaticColumns(bool on) { staticColumns_ = on; }
  /// Rays the columns answered so far (diagnostics and tests).
  uint64_t ColumnRays() const { return columnRays_; }
  /// See Physics2D::StaticQueryStamp. Applies pending changes first, as the queries do.
  uint64_t StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper);
  /// As StaticQueryStamp, but a moving shape near does not make it 0: the fixtures of moving
  /// bodies on those layers whose boxes touch the box are listed in `moving` (cleared first)
  /// instead. They stay where they are while ShapesVersion stays the same.
  uint64_t StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper, std::vector<b2Fixture*>& moving);
  /// Into `out` (cleared first): the fixtures of static bodies whose boxes may touch the box from
  /// `lower` to `upper`, on every layer, as the query index's tree holds them. They stay valid
  /// while StaticQueryStamp stays the same (StaticRays keeps them for rays asked there).
  void StaticFixturesIn(Vec2 lower, Vec2 upper, std::vector<b2Fixture*>& out) const;

  /// Collider pairs currently touching (diagnostics and tests).
  size_t PairCount() const { return pairs_.size(); }
  b2World& box2d() { return *b2world_; }

  /// A kinematic body that would move further than this in one step jumps there instead.
  static constexpr float kTeleportDistance = 1.0f;  // world units

  // Called by the components.
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void MarkDirty(Rigidbody2D* body);
  void QueueForces(Rigidbody2D* body);
  void MarkMassDirty(Rigidbody2D* body);
  void ApplyType(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void MarkDirty(Collider2D* collider);

  /// One Begin or End from Box2D, copied in its callback.
  struct ContactEvent {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Handle ha, hb;
    uint32_t ida = 0, idb = 0;
    bool begin = false;
    bool sensor = false;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;  // from a towards b
    Vec2 relativeVelocity;  // b minus a
  };
  /// Buffers Box2D's contact callbacks; implemented in the .cpp.
  class Listener;
  /// A trigger overlap that Box2D never tracks (a kinematic body against a static or kinematic
  /// one), found by our own test after each step. Ordered by (ida, fa, idb, fb).
  struct KinematicContact {
    uint32_t ida = 0, idb = 0;  // collider ids, lower first
    int fa = 0, fb = 0;         // fixture indices within each collider
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Handle ha, hb;
  };

 private:
  /// A pair of colliders (lower id first) and how many Box2D contacts join them.
  struct Pair {
    Collider2D* lo = nullptr;
    Collider2D* hi = nullptr;
    Handle hlo, hhi;
    int count = 0;
    bool delivered = false;  // enter was raised and exit not yet
    bool heardLo = false;    // each side's objects heard that enter, so they hear the rest
    bool heardHi = false;
    bool trigger = false;    // kind at enter
    bool began = false;      // a Begin arrived since the last dispatch
    bool touched = false;    // in touched_ for this dispatch
    bool hasInfo = false;
    bool staying = false;    // hears a stay every step
    bool listed = false;     // in staying_ or newStaying_ (perhaps no longer staying)
    bool doomed = false;     // to be forgotten once out of the lists
    uint64_t enteredAt = 0;  // dispatch count of the last enter: no stay in that one
    ContactEvent info;       // first Begin since the last dispatch, oriented lo to hi
  };
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

  void ResetIfEmpty();
  void SyncGravity();
  void PollChanges();
  void PushTransforms(float dt);
  void ApplyForces();
  void PullTransforms();
  void FindKinematicTriggers();
  /// Hands `query` the fixtures that may overlap `fixture` on static or kinematic bodies.
  void QueryKinematicPartners(b2Fixture* fixture, b2QueryCallback& query);
  void DispatchContacts();
  void Raise(Pair& p, Kind kind);
  void Transition(uint64_t key, Pair& p);
  void SetStaying(uint64_t key, Pair& p, bool staying);
  static uint32_t CallbackBitOf(Kind kind);
  /// Whether a handler of `bit` sits where Deliver would look for one on this side.
  static bool SideHears(const Collider2D& c, uint32_t bit);
  bool Deliver(Collider2D* self, Handle selfHandle, Collider2D* other, Handle otherHandle, Kind kind,
               const Collision2D* collision);

  void ApplyPendingNow();
  void CreateBody(Rigidbody2D* rb);
  void ApplyBodyState(Rigidbody2D* rb);
  void ApplyMass(Rigidbody2D* rb);
  void Rebuild(Collider2D* c);
  void DestroyFixtures(Collider2D* c);
  void Detach(Collider2D* c);
  Rigidbody2D* FindBodyFor(const Collider2D* c) const;
  Affine2 ToBody(const Collider2D* c) const;
  void WakeTouching(b2Body* body);
  void MarkSubtreeColliders(Rigidbody2D* rb);

  World& world_;
  std::unique_ptr<b2World> b2world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<ShapeList> shapes_;
  std::unique_ptr<QueryIndex> index_;  // fixtures by kind of body, for queries
  Vec2 gravity_;
  uint32_t nextId_ = 1;
  bool used_ = false;  // something has lived in the Box2D world since it was made

  std::vector<Rigidbody2D*> bodies_;      // by id
  std::vector<Collider2D*> colliders_;    // by id
  std::vector<Rigidbody2D*> dirtyBodies_;
  std::vector<Collider2D*> dirtyColliders_;
  std::vector<Rigidbody2D*> forced_;
  std::vector<Rigidbody2D*> massDirty_;

  std::vector<ContactEvent> events_;      // filled by the listener
  std::vector<ContactEvent> processing_;  // being dispatched
  std::unordered_map<uint64_t, Pair> pairs_;  // key: lower id << 32 | higher id
  std::vector<uint64_t> touched_;         // pairs with Box2D events in this dispatch
  /// Entered trigger pairs, by key, which hear a stay every step. A pair's own flag says
  /// whether it stays; the list is rebuilt in key order as the stays are raised, from the last
  /// list (less the pairs that stopped) and the pairs that started since, sorted.
  struct Staying {
    uint64_t key;
    Pair* pair;
  };
  std::vector<Staying> staying_;
  std::vector<Staying> newStaying_;
  std::vector<Staying> nextStaying_;
  uint64_t dispatchCount_ = 0;

  std::vector<Rigidbody2D*> awakeKinematic_;  // this step's, gathered while pulling
  std::vector<KinematicContact> kinematicContacts_;
  std::vector<KinematicContact> foundKinematic_;
  std::vector<KinematicContact> mergedKinematic_;
  uint64_t stepCount_ = 0;
  // What ShapesVersion last saw, and its answer then.
  uint64_t shapesStep_ = 0, shapesChanges_ = 0, shapesVersion_ = 0;
  bool staticColumns_ = true;
  uint64_t columnRays_ = 0;
};

}  // namespace tc
