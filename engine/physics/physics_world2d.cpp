#include "engine/physics/physics_world2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/pose_math.h"
#include "engine/physics/query_index.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_list.h"

namespace tc {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// A pose closer than this to the body's counts as unmoved: the round trip through our
// transforms costs a few float steps. Relative to the coordinates' size; radians for angles.
constexpr float kPoseTolerance = 1e-6f;
constexpr float kAngleTolerance = 1e-5f;     // radians
constexpr float kShapeTolerance = 1e-5f;     // relative, for a collider's pose in its body
constexpr float kTeleportAngle = kPi * 0.25f;  // radians per step; Box2D caps a step's turn at twice this
constexpr uint64_t kUnseen = std::numeric_limits<uint64_t>::max();

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType B2Type(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}


Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The box around a ray's segment up to its clip.
b2AABB SegmentBox(const b2RayCastInput& in) {
  const b2Vec2 t = in.p1 + in.maxFraction * (in.p2 - in.p1);
  b2AABB box;
  box.lowerBound = b2Min(in.p1, t);
  box.upperBound = b2Max(in.p1, t);
  return box;
}

// Box2D keeps a fixture's broad-phase proxies to itself, yet its tree queries test their fat
// boxes: a query answered another way must test the same boxes to give the same fixtures.
struct FixtureProxies : b2Fixture {
  static int32 FirstProxy(const b2Fixture& f) {
    constexpr auto proxies = &FixtureProxies::m_proxies;
    constexpr auto count = &FixtureProxies::m_proxyCount;
    return f.*count > 0 ? (f.*proxies)[0].proxyId : static_cast<int32>(b2BroadPhase::e_nullProxy);
  }
};

bool NearlyEqual(const Affine2& a, const Affine2& b) {
  float scale = 1.0f + std::fmax(std::fmax(std::fabs(a.a), std::fabs(a.b)), std::fmax(std::fabs(a.c), std::fabs(a.d)));
  float tol = kShapeTolerance * scale;
  float ttol = kShapeTolerance * (1.0f + std::fmax(std::fabs(a.tx), std::fabs(a.ty)));
  return std::fabs(a.a - b.a) <= tol && std::fabs(a.b - b.b) <= tol && std::fabs(a.c - b.c) <= tol &&
         std::fabs(a.d - b.d) <= tol && std::fabs(a.tx - b.tx) <= ttol && std::fabs(a.ty - b.ty) <= ttol;
}

// The world pose of an object as Box2D takes it; false (and a logged error) for a broken one.
bool PoseOf(const SceneObject& o, Vec2& p, float& radians) {
  p = o.position().xy();
  radians = RotationDegOf(o.WorldMatrix()) * kDegToRad;  // o.rotation(), without atan2 when unturned
  if (IsFinite(p) && std::isfinite(radians)) return true;
  Log::ErrorOnce(o.Path() + ":pose", fmt::format("{}: position or rotation is not a number; physics keeps its last pose", o.Path()));
  return false;
}

// Writes a body's world pose into the object's local transform, through its parents.
void WritePose(SceneObject& o, b2Vec2 p, float radians) {
  float deg = WrapAngle(radians) * kRadToDeg;
  float z = o.localPosition().z;
  SceneObject* parent = o.parent();
  if (!parent) {
    o.SetLocalPose({p.x, p.y, z}, deg);
    return;
  }
  const Affine2& pm = parent->WorldMatrix();
  Vec2 local = pm.Inverse().Apply({p.x, p.y});
  float pr = RotationDegOf(pm);
  // Under a mirrored parent a child's own rotation turns the other way.
  o.SetLocalPose({local.x, local.y, z}, pm.Determinant() < 0 ? pr - deg : deg - pr);
}

}  // namespace

// ---- listener ----

class PhysicsWorld2D::Listener : public b2ContactListener {
 public:
  explicit Listener(std::vector<ContactEvent>& out) : out_(out) {}
  void BeginContact(b2Contact* contact) override {
    Record(contact, true);
    if (PassesThrough(contact)) passing_.insert(contact);
  }
  void EndContact(b2Contact* contact) override {
    Record(contact, false);
    passing_.erase(contact);
  }
  // Box2D enables every contact again before each PreSolve: one that passes stays off for its
  // whole life, so a shape that entered a platform from below or the side never pops out on top.
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (!passing_.empty() && passing_.count(contact)) contact->SetEnabled(false);
  }

 private:
  // One-way platforms: a contact between a shape on a one-way layer and a moving body's shape
  // that is not counts only when it begins with that shape's bottom at the platform's top (coming
  // down onto it, or standing there); entered from below or from the side, it is passed through.
  // Static ground under a one-way crate holds it as any ground does.
  static bool PassesThrough(b2Contact* contact) {
    const uint16_t oneWay = ProjectSettings::Current().oneWayLayers;
    if (!oneWay) return false;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return false;
    const bool platformA = fa->GetFilterData().categoryBits & oneWay;
    const bool platformB = fb->GetFilterData().categoryBits & oneWay;
    if (platformA == platformB) return false;
    b2Fixture* platform = platformA ? fa : fb;
    b2Fixture* other = platformA ? fb : fa;
    if (other->GetBody()->GetType() != b2_dynamicBody) return false;
    const int platformChild = platformA ? contact->GetChildIndexA() : contact->GetChildIndexB();
    const int otherChild = platformA ? contact->GetChildIndexB() : contact->GetChildIndexA();
    b2AABB top, bottom;
    platform->GetShape()->ComputeAABB(&top, platform->GetBody()->GetTransform(), platformChild);
    other->GetShape()->ComputeAABB(&bottom, other->GetBody()->GetTransform(), otherChild);
    // A shape coming down sinks into the top by up to a step's fall before the contact begins;
    // one standing there sinks by the solver's slop and skins.
    constexpr float kStandTolerance = 0.05f;
    const float fall = std::fmax(0.0f, platform->GetBody()->GetLinearVelocity().y - other->GetBody()->GetLinearVelocity().y);
    const float sink = kStandTolerance + fall * Time::kFixedDeltaTime;
    return bottom.lowerBound.y < top.upperBound.y - sink;
  }

  std::unordered_set<b2Contact*> passing_;

  // Copies only: Box2D is locked here, and End may come from a body being destroyed.
  void Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactEvent& e = out_.emplace_back();
    e.a = a;
    e.b = b;
    e.ha = a->handle();
    e.hb = b->handle();
    e.ida = a->id();
    e.idb = b->id();
    e.begin = begin;
    e.sensor = fa->IsSensor() || fb->IsSensor();
    if (!begin || e.sensor) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = V(wm.points[i]);
    e.normal = V(wm.normal);
    b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    e.relativeVelocity = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                           fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
  }
  std::vector<ContactEvent>& out_;
};

// ---- life ----

PhysicsWorld2D::PhysicsWorld2D(World& world)
    : world_(world),
      shapes_(std::make_unique<ShapeList>()),
      index_(std::make_unique<QueryIndex>()),
      gravity_(ProjectSettings::Current().gravity) {
  b2world_ = std::make_unique<b2World>(B2(gravity_));
  listener_ = std::make_unique<Listener>(events_);
  b2world_->SetContactListener(listener_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components normally leave first; any still here must not reach into a freed world.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->physics_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->physics_ = nullptr;
  }
  b2world_->SetContactListener(nullptr);
}

void PhysicsWorld2D::ResetIfEmpty() {
  // A world emptied by a scene switch starts the next scene as a fresh one would: Box2D's
  // pooled free lists would otherwise order the new bodies differently.
  if (!used_ || !bodies_.empty() || !colliders_.empty()) return;
  index_->Clear();
  b2world_ = std::make_unique<b2World>(B2(gravity_));
  b2world_->SetContactListener(listener_.get());
  events_.clear();
  pairs_.clear();
  staying_.clear();
  newStaying_.clear();
  kinematicContacts_.clear();
  nextId_ = 1;
  used_ = false;
}

void PhysicsWorld2D::Register(Rigidbody2D* rb) {
  if (rb->physics_) return;
  ResetIfEmpty();
  used_ = true;
  rb->physics_ = this;
  rb->id_ = nextId_++;
  bodies_.push_back(rb);
  MarkDirty(rb);
  if (!(rb->pendingForce_ == Vec2{}) || rb->pendingTorque_ != 0 || !(rb->pendingImpulse_ == Vec2{}) ||
      rb->pendingAngularImpulse_ != 0)
    QueueForces(rb);
}

void PhysicsWorld2D::Unregister(Rigidbody2D* rb) {
  if (rb->physics_ != this) return;
  for (Collider2D* c : rb->colliders_) {
    // Box2D frees these fixtures with the body.
    c->fixtures_.clear();
    c->rigidbody_ = nullptr;
    if (!c->IsMarkedForDestroy()) MarkDirty(c);
  }
  rb->colliders_.clear();
  if (rb->body_) {
    WakeTouching(rb->body_);  // or what rested on it would hang in the air asleep
    index_->ForgetAll(*rb->body_);
    b2world_->DestroyBody(rb->body_);
  }
  rb->body_ = nullptr;
  std::erase(bodies_, rb);
  std::erase(dirtyBodies_, rb);
  std::erase(forced_, rb);
  std::erase(massDirty_, rb);
  rb->physics_ = nullptr;
}

void PhysicsWorld2D::MarkDirty(Rigidbody2D* rb) {
  if (rb->physics_ != this || rb->dirty_) return;
  rb->dirty_ = true;
  dirtyBodies_.push_back(rb);
}

void PhysicsWorld2D::MarkMassDirty(Rigidbody2D* rb) {
  if (rb->physics_ != this || rb->massDirty_) return;
  rb->massDirty_ = true;
  massDirty_.push_back(rb);
}

void PhysicsWorld2D::QueueForces(Rigidbody2D* rb) {
  if (rb->physics_ != this || rb->queuedForces_) return;
  rb->queuedForces_ = true;
  forced_.push_back(rb);
}

void PhysicsWorld2D::Register(Collider2D* c) {
  if (c->physics_) return;
  ResetIfEmpty();
  used_ = true;
  c->physics_ = this;
  c->id_ = nextId_++;
  colliders_.push_back(c);
  MarkDirty(c);
}

void PhysicsWorld2D::Unregister(Collider2D* c) {
  if (c->physics_ != this) return;
  Rigidbody2D* rb = c->rigidbody_;
  DestroyFixtures(c);
  Detach(c);
  if (c->ownBody_) {
    index_->ForgetAll(*c->ownBody_);
    b2world_->DestroyBody(c->ownBody_);
  }
  c->ownBody_ = nullptr;
  std::erase(colliders_, c);
  std::erase(dirtyColliders_, c);
  c->physics_ = nullptr;
  // The body's mass now comes from fewer shapes; an impulse before the next step must see it.
  if (rb && rb->body_ && !b2world_->IsLocked()) ApplyMass(rb);
}

void PhysicsWorld2D::MarkDirty(Collider2D* c) {
  if (c->physics_ != this || c->dirty_) return;
  c->dirty_ = true;
  dirtyColliders_.push_back(c);
}

// ---- the step ----

void PhysicsWorld2D::Step(float dt) {
  SyncGravity();
  PollChanges();
  ApplyPending();
  PushTransforms(dt);
  ApplyForces();
  b2world_->Step(dt, kVelocityIterations, kPositionIterations);
  ++stepCount_;
  PullTransforms();
  FindKinematicTriggers();
  DispatchContacts();
}

void PhysicsWorld2D::SyncGravity() {
  Vec2 g = ProjectSettings::Current().gravity;
  if (g == gravity_ || !IsFinite(g)) return;
  gravity_ = g;
  b2world_->SetGravity(B2(g));
}

void PhysicsWorld2D::PollChanges() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    if (rb->bodyType != rb->appliedType_) ApplyType(rb);
    if (rb->gravityScale != rb->appliedGravityScale_) {
      rb->appliedGravityScale_ = rb->gravityScale;
      b->SetGravityScale(std::isfinite(rb->gravityScale) ? rb->gravityScale : 1.0f);
      b->SetAwake(true);
    }
    if (rb->freezeRotation != rb->appliedFreeze_) {
      rb->appliedFreeze_ = rb->freezeRotation;
      b->SetFixedRotation(rb->freezeRotation);
      MarkMassDirty(rb);
    }
    if (rb->drag != rb->appliedDrag_ || rb->angularDrag != rb->appliedAngularDrag_) {
      rb->appliedDrag_ = rb->drag;
      rb->appliedAngularDrag_ = rb->angularDrag;
      b->SetLinearDamping(std::isfinite(rb->drag) ? std::fmax(rb->drag, 0.0f) : 0.0f);
      b->SetAngularDamping(std::isfinite(rb->angularDrag) ? std::fmax(rb->angularDrag, 0.0f) : 0.0f);
    }
    if (rb->mass != rb->appliedMass_) MarkMassDirty(rb);
  }

  for (Collider2D* c : colliders_) {
    // A disabled collider has nothing built; enabling it marks it dirty.
    if (!c->builtLive_ || c->dirty_) continue;
    const SceneObject& o = c->object();
    if (c->isTrigger != c->builtTrigger_ || o.layer != c->builtLayer_ || !(c->offset == c->builtOffset_) ||
        c->friction != c->builtFriction_ || c->bounciness != c->builtBounciness_ || c->ShapeChanged()) {
      MarkDirty(c);
      continue;
    }
    uint64_t v = o.transformVersion();
    if (v == c->seenVersion_) continue;
    c->seenVersion_ = v;
    // Moved, re-parented or rescaled by someone other than the body it rides on.
    if (FindBodyFor(c) != c->rigidbody_ || !NearlyEqual(ToBody(c), c->builtToBody_)) {
      MarkDirty(c);
      continue;
    }
    if (b2Body* own = c->ownBody_) {
      Vec2 p;
      float a;
      if (!PoseOf(o, p, a)) continue;
      b2Vec2 cur = own->GetPosition();
      float tol = kPoseTolerance * std::fmax(1.0f, std::fmax(std::fabs(p.x), std::fabs(p.y)));
      float da = WrapAngle(a - own->GetAngle());
      if (std::fabs(p.x - cur.x) <= tol && std::fabs(p.y - cur.y) <= tol && std::fabs(da) <= kAngleTolerance) continue;
      own->SetTransform(B2(p), own->GetAngle() + da);
      index_->Track(*own);
      // A static body is never awake, so wake what it touched or it keeps its old contacts.
      WakeTouching(own);
    }
  }
}

void PhysicsWorld2D::ApplyPendingNow() {
  if (b2world_->IsLocked()) return;
  while (!dirtyBodies_.empty() || !dirtyColliders_.empty()) {
    if (!dirtyBodies_.empty()) {
      std::vector<Rigidbody2D*> list;
      list.swap(dirtyBodies_);
      std::sort(list.begin(), list.end(), [](Rigidbody2D* x, Rigidbody2D* y) { return x->id_ < y->id_; });
      for (Rigidbody2D* rb : list) {
        rb->dirty_ = false;
        ApplyBodyState(rb);
      }
      continue;  // bodies first: their colliders were just marked
    }
    std::vector<Collider2D*> list;
    list.swap(dirtyColliders_);
    std::sort(list.begin(), list.end(), [](Collider2D* x, Collider2D* y) { return x->id_ < y->id_; });
    for (Collider2D* c : list) {
      c->dirty_ = false;
      Rebuild(c);
    }
  }
  if (!massDirty_.empty()) {
    for (Rigidbody2D* rb : massDirty_) {
      rb->massDirty_ = false;
      ApplyMass(rb);
    }
    massDirty_.clear();
  }
}

void PhysicsWorld2D::PushTransforms(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    // The version first: most bodies did not move since the last pull, and their Box2D body
    // need not be fetched at all.
    SceneObject& o = rb->object();
    uint64_t v = o.transformVersion();
    if (v == rb->seenVersion_ || !b->IsEnabled()) continue;
    rb->seenVersion_ = v;
    Vec2 p;
    float a;
    if (!PoseOf(o, p, a)) continue;
    b2Vec2 cur = b->GetPosition();
    float dx = p.x - cur.x, dy = p.y - cur.y;
    float da = WrapAngle(a - b->GetAngle());
    float tol = kPoseTolerance * std::fmax(1.0f, std::fmax(std::fabs(p.x), std::fabs(p.y)));
    if (std::fabs(dx) <= tol && std::fabs(dy) <= tol && std::fabs(da) <= kAngleTolerance) continue;
    float target = b->GetAngle() + da;  // keeps Box2D's angle continuous
    switch (rb->appliedType_) {
      case RigidbodyType2D::Static:
        b->SetTransform(B2(p), target);
        index_->Track(*b);
        WakeTouching(b);
        break;
      case RigidbodyType2D::Dynamic:
        b->SetTransform(B2(p), target);
        b->SetAwake(true);
        break;
      case RigidbodyType2D::Kinematic:
        if (dx * dx + dy * dy > kTeleportDistance * kTeleportDistance || std::fabs(da) > kTeleportAngle) {
          b->SetTransform(B2(p), target);
          b->SetAwake(true);
          break;
        }
        // Moved by its transform (a parent, a grab): sweep there so dynamic bodies are pushed
        // and triggers on the way see it; its own velocity comes back after the step.
        rb->userVx_ = b->GetLinearVelocity().x;
        rb->userVy_ = b->GetLinearVelocity().y;
        rb->userW_ = b->GetAngularVelocity();
        b->SetLinearVelocity({dx / dt, dy / dt});
        b->SetAngularVelocity(da / dt);
        b->SetAwake(true);
        rb->driven_ = true;
        break;
    }
  }
}

void PhysicsWorld2D::ApplyForces() {
  if (forced_.empty()) return;
  for (Rigidbody2D* rb : forced_) {
    rb->queuedForces_ = false;
    b2Body* b = rb->body_;
    if (b) {
      if (!(rb->pendingImpulse_ == Vec2{})) b->ApplyLinearImpulseToCenter(B2(rb->pendingImpulse_), true);
      if (rb->pendingAngularImpulse_ != 0) b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
      if (!(rb->pendingForce_ == Vec2{})) b->ApplyForceToCenter(B2(rb->pendingForce_), true);
      if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
      rb->pendingImpulse_ = {};
      rb->pendingAngularImpulse_ = 0;
    }
    // A continuous force lasts one step, body or not.
    rb->pendingForce_ = {};
    rb->pendingTorque_ = 0;
  }
  forced_.clear();
}

void PhysicsWorld2D::PullTransforms() {
  awakeKinematic_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b) continue;
    if (rb->appliedType_ == RigidbodyType2D::Kinematic && b->IsEnabled() && b->IsAwake() && !rb->colliders_.empty())
      awakeKinematic_.push_back(rb);
    if (rb->driven_) {
      // Its transform is already where the sweep went.
      rb->driven_ = false;
      b->SetLinearVelocity({rb->userVx_, rb->userVy_});
      b->SetAngularVelocity(rb->userW_);
      continue;
    }
    if (rb->appliedType_ == RigidbodyType2D::Static || !b->IsEnabled() || !b->IsAwake()) continue;
    if (rb->appliedType_ == RigidbodyType2D::Kinematic && b->GetLinearVelocity() == b2Vec2_zero &&
        b->GetAngularVelocity() == 0)
      continue;
    SceneObject& o = rb->object();
    WritePose(o, b->GetPosition(), b->GetAngle());
    rb->seenVersion_ = o.transformVersion();
    for (Collider2D* c : rb->colliders_) c->seenVersion_ = c->object().transformVersion();
  }
}

// ---- contacts ----

namespace {

bool KeyLess(const PhysicsWorld2D::KinematicContact& x, const PhysicsWorld2D::KinematicContact& y) {
  if (x.ida != y.ida) return x.ida < y.ida;
  if (x.fa != y.fa) return x.fa < y.fa;
  if (x.idb != y.idb) return x.idb < y.idb;
  return x.fb < y.fb;
}

int FixtureIndex(const std::vector<b2Fixture*>& list, const b2Fixture* f) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == f) return static_cast<int>(i);
  return -1;
}

}  // namespace

void PhysicsWorld2D::FindKinematicTriggers() {
  if (awakeKinematic_.empty() && kinematicContacts_.empty()) return;

  // What overlaps now, seen from every awake kinematic body.
  foundKinematic_.clear();
  struct Query : b2QueryCallback {
    Collider2D* self = nullptr;
    b2Fixture* fixture = nullptr;
    int index = 0;
    std::vector<KinematicContact>* out = nullptr;
    bool ReportFixture(b2Fixture* g) override {
      Collider2D* other = ColliderOf(g);
      b2Body* gb = g->GetBody();
      if (!other || other == self || gb == fixture->GetBody() || gb->GetType() == b2_dynamicBody) return true;
      if (!fixture->IsSensor() && !g->IsSensor()) return true;
      const b2Filter& fa = fixture->GetFilterData();
      const b2Filter& fb = g->GetFilterData();
      if (!(fa.maskBits & fb.categoryBits) || !(fa.categoryBits & fb.maskBits)) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, g->GetShape(), 0, fixture->GetBody()->GetTransform(), gb->GetTransform()))
        return true;
      int gi = FixtureIndex(other->fixtures_, g);
      if (gi < 0) return true;
      KinematicContact k;
      bool selfFirst = self->id() < other->id();
      k.a = selfFirst ? self : other;
      k.b = selfFirst ? other : self;
      k.ida = k.a->id();
      k.idb = k.b->id();
      k.fa = selfFirst ? index : gi;
      k.fb = selfFirst ? gi : index;
      k.ha = k.a->handle();
      k.hb = k.b->handle();
      out->push_back(k);
      return true;
    }
  } q;
  q.out = &foundKinematic_;
  for (Rigidbody2D* rb : awakeKinematic_) {
    rb->checkedStep_ = stepCount_;
    for (Collider2D* c : rb->colliders_)
      for (size_t i = 0; i < c->fixtures_.size(); ++i) {
        q.self = c;
        q.fixture = c->fixtures_[i];
        q.index = static_cast<int>(i);
        QueryKinematicPartners(q.fixture, q);
      }
  }
  std::sort(foundKinematic_.begin(), foundKinematic_.end(), KeyLess);
  foundKinematic_.erase(std::unique(foundKinematic_.begin(), foundKinematic_.end(),
                                    [](const KinematicContact& x, const KinematicContact& y) {
                                      return !KeyLess(x, y) && !KeyLess(y, x);
                                    }),
                        foundKinematic_.end());

  // A known overlap ends when it is no longer a kinematic-with-static-or-kinematic one, or when
  // a side that was tested this step did not find it.
  auto fixtureOf = [](Collider2D* c, int i) -> b2Fixture* {
    return i < static_cast<int>(c->fixtures_.size()) ? c->fixtures_[static_cast<size_t>(i)] : nullptr;
  };
  auto checked = [this](Collider2D* c, b2Fixture* f) {
    return c->rigidbody_ && c->rigidbody_->checkedStep_ == stepCount_ && f->GetBody() == c->rigidbody_->body_;
  };
  auto stillPossible = [&](const KinematicContact& k, b2Fixture*& fa, b2Fixture*& fb) {
    if (!HandleTable::Alive(k.ha) || !HandleTable::Alive(k.hb) || k.a->physics_ != this || k.b->physics_ != this)
      return false;
    fa = fixtureOf(k.a, k.fa);
    fb = fixtureOf(k.b, k.fb);
    if (!fa || !fb) return false;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (!ba->IsEnabled() || !bb->IsEnabled()) return false;
    bool kinA = ba->GetType() == b2_kinematicBody, kinB = bb->GetType() == b2_kinematicBody;
    return (kinA || kinB) && ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody &&
           (fa->IsSensor() || fb->IsSensor());
  };
  auto emit = [this](const KinematicContact& k, bool begin) {
    ContactEvent& e = events_.emplace_back();
    e.a = k.a;
    e.b = k.b;
    e.ha = k.ha;
    e.hb = k.hb;
    e.ida = k.ida;
    e.idb = k.idb;
    e.begin = begin;
    e.sensor = true;
  };
  mergedKinematic_.clear();
  size_t i = 0, j = 0;
  while (i < kinematicContacts_.size() || j < foundKinematic_.size()) {
    bool takeOld = j == foundKinematic_.size() ||
                   (i < kinematicContacts_.size() && KeyLess(kinematicContacts_[i], foundKinematic_[j]));
    bool takeNew = i == kinematicContacts_.size() ||
                   (j < foundKinematic_.size() && KeyLess(foundKinematic_[j], kinematicContacts_[i]));
    if (takeOld) {
      const KinematicContact& k = kinematicContacts_[i++];
      b2Fixture *fa = nullptr, *fb = nullptr;
      if (!stillPossible(k, fa, fb) || checked(k.a, fa) || checked(k.b, fb)) emit(k, false);
      else mergedKinematic_.push_back(k);  // both sides asleep: as it was
    } else if (takeNew) {
      emit(foundKinematic_[j], true);
      mergedKinematic_.push_back(foundKinematic_[j++]);
    } else {
      mergedKinematic_.push_back(kinematicContacts_[i++]);
      ++j;
    }
  }
  kinematicContacts_.swap(mergedKinematic_);
}

void PhysicsWorld2D::QueryKinematicPartners(b2Fixture* fixture, b2QueryCallback& query) {
  // Only static and kinematic partners count here (Box2D pairs the dynamic ones itself). Where
  // the query index answers for the fixture's layers, its static tree and its few moving
  // fixtures hold every such partner, without walking a crowd's bodies in Box2D's tree; the
  // caller's exact test and sort make the answer the same either way.
  const b2AABB& box = fixture->GetAABB(0);
  const uint32_t mask = fixture->GetFilterData().maskBits;
  if (!index_->Covers(mask)) {
    b2world_->QueryAABB(&query, box);
    return;
  }
  // Box2D's tree hands over what its fat box touches, and its overlap test counts shapes a hair
  // apart: a partner just clear of the trigger's own box still meets it. So each candidate is
  // passed on exactly when its fat box in Box2D's tree touches. The static tree's boxes are the
  // shapes' own widened by the tree's margin, far more than that hair, so it lists every static
  // partner the overlap test can count.
  const b2BroadPhase& broadPhase = b2world_->GetContactManager().m_broadPhase;
  auto report = [&](b2Fixture* g) {
    const int32 proxy = FixtureProxies::FirstProxy(*g);
    if (proxy != b2BroadPhase::e_nullProxy && b2TestOverlap(broadPhase.GetFatAABB(proxy), box)) query.ReportFixture(g);
  };
  struct StaticTree {
    const b2DynamicTree* tree;
    const decltype(report)* reportFat;
    bool QueryCallback(int32 proxyId) {
      (*reportFat)(static_cast<b2Fixture*>(tree->GetUserData(proxyId)));
      return true;
    }
  } statics{&index_->tree(), &report};
  // A trigger a few columns wide reads the static fixtures by columns of x instead of walking
  // the tree from its root: the columns keep the tree's own boxes, so the same fixtures meet it.
  if (!index_->ForEachStaticMeeting(box, report)) index_->tree().Query(&statics, box);
  index_->ForEachMoving(mask, [&](b2Fixture* g) {
    if (g->GetBody()->GetType() == b2_kinematicBody) report(g);
  });
}

void PhysicsWorld2D::DispatchContacts() {
  if (events_.empty() && staying_.empty()) return;
  ++dispatchCount_;
  processing_.swap(events_);
  events_.clear();
  touched_.clear();
  for (const ContactEvent& raw : processing_) {
    ContactEvent e = raw;
    if (e.ida > e.idb) {
      std::swap(e.a, e.b);
      std::swap(e.ha, e.hb);
      std::swap(e.ida, e.idb);
      e.normal = -e.normal;
      e.relativeVelocity = -e.relativeVelocity;
    }
    uint64_t key = (static_cast<uint64_t>(e.ida) << 32) | e.idb;
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (inserted) {
      p.lo = e.a;
      p.hi = e.b;
      p.hlo = e.ha;
      p.hhi = e.hb;
    }
    if (!p.touched) {
      p.touched = true;
      touched_.push_back(key);
    }
    if (e.begin) {
      ++p.count;
      p.began = true;
      if (!p.hasInfo) {
        p.info = e;
        p.hasInfo = true;
      }
    } else if (p.count > 0) {
      --p.count;
    }
  }
  processing_.clear();

  // Callbacks may disable, destroy or re-type anything; Box2D then reports into events_, which
  // the next dispatch reads. Nothing but this function changes the pairs.
  std::sort(touched_.begin(), touched_.end());
  for (uint64_t key : touched_) {
    auto it = pairs_.find(key);
    Pair& p = it->second;
    p.touched = false;
    Transition(key, p);
    if (p.count == 0 && !p.delivered) {
      SetStaying(key, p, false);
      // A pair still in a stay list is forgotten when the list lets it go, below.
      if (p.listed) p.doomed = true;
      else pairs_.erase(it);
    }
  }

  // Every entered trigger pair hears a stay each step after the one it entered in, in key
  // order: the last list and the pairs that began staying since are merged as they are raised.
  std::sort(newStaying_.begin(), newStaying_.end(), [](const Staying& a, const Staying& b) { return a.key < b.key; });
  nextStaying_.clear();
  nextStaying_.reserve(staying_.size() + newStaying_.size());
  constexpr size_t kAhead = 4;  // pairs live in scattered map nodes; fetch a few ahead
  size_t i = 0, j = 0;
  while (i < staying_.size() || j < newStaying_.size()) {
    if (i + kAhead < staying_.size()) __builtin_prefetch(staying_[i + kAhead].pair);
    const bool old = j == newStaying_.size() || (i < staying_.size() && staying_[i].key < newStaying_[j].key);
    const Staying s = old ? staying_[i++] : newStaying_[j++];
    Pair& p = *s.pair;
    if (!p.staying) {
      p.listed = false;
      if (p.doomed) pairs_.erase(s.key);
      continue;
    }
    bool gone = !HandleTable::Alive(p.hlo) || !HandleTable::Alive(p.hhi) || p.lo->IsMarkedForDestroy() ||
                p.hi->IsMarkedForDestroy();
    if (gone) {
      // Its Box2D contacts end when the collider is freed; until then it is silent.
      p.delivered = p.heardLo = p.heardHi = false;
      p.staying = p.listed = false;
      continue;
    }
    nextStaying_.push_back(s);
    if (p.enteredAt != dispatchCount_) Raise(p, Kind::TriggerStay);
  }
  staying_.swap(nextStaying_);
  newStaying_.clear();
}

void PhysicsWorld2D::Transition(uint64_t key, Pair& p) {
  if (!HandleTable::Alive(p.hlo) || !HandleTable::Alive(p.hhi) || p.lo->IsMarkedForDestroy() ||
      p.hi->IsMarkedForDestroy() || p.lo->physics_ != this || p.hi->physics_ != this) {
    // A collider marked for destruction is out of every event from that moment.
    p.delivered = p.began = p.hasInfo = p.heardLo = p.heardHi = false;
    SetStaying(key, p, false);
    return;
  }
  auto enter = [&](bool trigger) {
    if (!p.lo->IsActiveAndEnabled() || !p.hi->IsActiveAndEnabled()) return;
    p.trigger = trigger;
    p.delivered = true;
    p.enteredAt = dispatchCount_;
    Raise(p, trigger ? Kind::TriggerEnter : Kind::CollisionEnter);
  };
  auto exit = [&] {
    p.delivered = false;
    if (p.trigger) Raise(p, Kind::TriggerExit);
  };
  bool touching = p.count > 0;
  bool trigger = p.lo->builtTrigger_ || p.hi->builtTrigger_;
  if (p.delivered) {
    if (!touching) {
      exit();
    } else if (p.trigger != trigger) {
      // Turned trigger or solid while touching: Box2D sends nothing, so we do.
      exit();
      enter(trigger);
    }
  } else if (touching) {
    enter(trigger);
  } else if (p.began) {
    // Touched and parted within one step.
    enter(trigger);
    if (p.delivered) exit();
  }
  p.began = p.hasInfo = false;
  SetStaying(key, p, p.delivered && p.trigger);
}

void PhysicsWorld2D::SetStaying(uint64_t key, Pair& p, bool staying) {
  if (staying == p.staying) return;
  p.staying = staying;
  if (staying && !p.listed) {
    p.listed = true;
    newStaying_.push_back({key, &p});
  }
}

uint32_t PhysicsWorld2D::CallbackBitOf(Kind kind) {
  switch (kind) {
    case Kind::TriggerEnter: return kCallTriggerEnter;
    case Kind::TriggerStay: return kCallTriggerStay;
    case Kind::TriggerExit: return kCallTriggerExit;
    case Kind::CollisionEnter: break;
  }
  return kCallCollisionEnter;
}

bool PhysicsWorld2D::SideHears(const Collider2D& c, uint32_t bit) {
  // The objects Deliver would walk: the collider's own and its body's.
  return c.object().HearsContacts(bit) || (c.rigidbody_ && c.rigidbody_->object().HearsContacts(bit));
}

void PhysicsWorld2D::Raise(Pair& p, Kind kind) {
  if (kind == Kind::TriggerEnter) {
    p.heardLo = Deliver(p.lo, p.hlo, p.hi, p.hhi, kind, nullptr);
    p.heardHi = Deliver(p.hi, p.hhi, p.lo, p.hlo, kind, nullptr);
    return;
  }
  if (kind != Kind::CollisionEnter) {
    // Stay and exit go to the sides that heard the entry, and only where something handles
    // them: most of a crowd's staying pairs have no stay handler on either side.
    const uint32_t bit = CallbackBitOf(kind);
    if (p.heardLo && SideHears(*p.lo, bit)) Deliver(p.lo, p.hlo, p.hi, p.hhi, kind, nullptr);
    if (p.heardHi && SideHears(*p.hi, bit)) Deliver(p.hi, p.hhi, p.lo, p.hlo, kind, nullptr);
    if (kind == Kind::TriggerExit) p.heardLo = p.heardHi = false;
    return;
  }
  Collision2D lo, hi;
  lo.collider = p.hi;
  lo.rigidbody = p.hi->rigidbody_;
  lo.otherCollider = p.lo;
  hi.collider = p.lo;
  hi.rigidbody = p.lo->rigidbody_;
  hi.otherCollider = p.hi;
  if (p.hasInfo) {
    lo.contactCount = hi.contactCount = p.info.pointCount;
    for (int i = 0; i < p.info.pointCount; ++i) lo.points[i] = hi.points[i] = p.info.points[i];
    lo.normal = -p.info.normal;
    hi.normal = p.info.normal;
    lo.relativeVelocity = p.info.relativeVelocity;
    hi.relativeVelocity = -p.info.relativeVelocity;
  }
  Deliver(p.lo, p.hlo, p.hi, p.hhi, kind, &lo);
  Deliver(p.hi, p.hhi, p.lo, p.hlo, kind, &hi);
}

bool PhysicsWorld2D::Deliver(Collider2D* self, Handle selfHandle, Collider2D* other, Handle otherHandle, Kind kind,
                             const Collision2D* collision) {
  auto valid = [&] {
    if (!HandleTable::Alive(selfHandle) || !HandleTable::Alive(otherHandle)) return false;
    if (self->IsMarkedForDestroy() || other->IsMarkedForDestroy()) return false;
    return kind == Kind::TriggerExit || (self->IsActiveAndEnabled() && other->IsActiveAndEnabled());
  };
  if (!valid()) return false;
  const uint32_t bit = CallbackBitOf(kind);
  SceneObject* objects[2] = {&self->object(), nullptr};
  if (self->rigidbody_ && &self->rigidbody_->object() != objects[0]) objects[1] = &self->rigidbody_->object();
  for (SceneObject* o : objects) {
    // Most objects of a crowd (a unit's body, its sprites) have no handler of this kind.
    if (!o || !o->HearsContacts(bit)) continue;
    // Only the components with a handler, in component order; the others' callbacks would be
    // empty. Index loop with the count fixed: a callback may add components (at the end).
    const std::vector<Component*>& listeners = o->contactListeners();
    for (size_t i = 0, n = listeners.size(); i < n && i < listeners.size(); ++i) {
      Component* comp = listeners[i];
      if (!(comp->Callbacks() & bit)) continue;
      if (!comp->IsCreated() || !comp->IsActiveAndEnabled()) continue;
      switch (kind) {
        case Kind::TriggerEnter: comp->TriggerEnter(*other); break;
        case Kind::TriggerStay: comp->TriggerStay(*other); break;
        case Kind::TriggerExit: comp->TriggerExit(*other); break;
        case Kind::CollisionEnter: {
          Collision2D copy = *collision;  // each receiver may scribble on its own
          comp->CollisionEnter(copy);
          break;
        }
      }
      // Only a callback can disable or destroy either side.
      if (!valid()) return true;
    }
  }
  return true;
}

// ---- bodies ----

void PhysicsWorld2D::CreateBody(Rigidbody2D* rb) {
  SceneObject& o = rb->object();
  Vec2 p;
  float a;
  if (!PoseOf(o, p, a)) {
    p = {};
    a = 0;
  }
  b2BodyDef def;
  def.type = B2Type(rb->bodyType);
  def.position = B2(p);
  def.angle = a;
  if (rb->bodyType != RigidbodyType2D::Static) {
    def.linearVelocity = B2(rb->pendingVelocity_);
    def.angularVelocity = rb->pendingAngularVelocity_ * kDegToRad;
  }
  def.linearDamping = std::isfinite(rb->drag) ? std::fmax(rb->drag, 0.0f) : 0.0f;
  def.angularDamping = std::isfinite(rb->angularDrag) ? std::fmax(rb->angularDrag, 0.0f) : 0.0f;
  def.gravityScale = std::isfinite(rb->gravityScale) ? rb->gravityScale : 1.0f;
  def.fixedRotation = rb->freezeRotation;
  def.enabled = rb->IsActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = b2world_->CreateBody(&def);
  rb->appliedType_ = rb->bodyType;
  rb->appliedGravityScale_ = rb->gravityScale;
  rb->appliedFreeze_ = rb->freezeRotation;
  rb->appliedDrag_ = rb->drag;
  rb->appliedAngularDrag_ = rb->angularDrag;
  rb->pendingVelocity_ = {};
  rb->pendingAngularVelocity_ = 0;
  rb->seenVersion_ = o.transformVersion();
  ApplyMass(rb);
}

void PhysicsWorld2D::ApplyBodyState(Rigidbody2D* rb) {
  if (!rb->body_) {
    CreateBody(rb);
    MarkSubtreeColliders(rb);
    return;
  }
  bool enabled = rb->IsActiveAndEnabled();
  if (rb->body_->IsEnabled() == enabled) return;
  if (!enabled) WakeTouching(rb->body_);
  rb->body_->SetEnabled(enabled);
  index_->Track(*rb->body_);
  // Its object may have moved while the body slept disabled.
  if (enabled) rb->seenVersion_ = kUnseen;
}

void PhysicsWorld2D::ApplyType(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b || rb->appliedType_ == rb->bodyType) return;
  if (b2world_->IsLocked()) return;  // the next step's poll applies it
  b->SetType(B2Type(rb->bodyType));
  // SetType ends every contact at once but Box2D only looks for new ones after the next solve,
  // so a pair still touching would end and begin again a step apart. Re-enabling the body
  // makes the next step find them before it collides, and the pair carries on unbroken.
  if (b->IsEnabled()) {
    b->SetEnabled(false);
    b->SetEnabled(true);
  }
  // A body made kinematic is held by its transform (a grab, a platform): it stops.
  if (rb->bodyType == RigidbodyType2D::Kinematic) {
    b->SetLinearVelocity(b2Vec2_zero);
    b->SetAngularVelocity(0);
  }
  index_->Track(*b);
  rb->appliedType_ = rb->bodyType;
  rb->driven_ = false;
  ApplyMass(rb);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b) return;
  rb->appliedMass_ = rb->mass;
  if (b->GetType() != b2_dynamicBody) return;
  float m = rb->mass;
  if (!(m > 0) || !std::isfinite(m)) {
    Log::WarningOnce(rb->object().Path() + ":mass",
                     fmt::format("{}: Rigidbody2D mass must be above 0 kg; using 1 kg", rb->object().Path()));
    m = 1;
  }
  // Centre and inertia from the solid shapes at unit density (the triggers when there are
  // none), scaled to the body's own mass. Fixtures carry no density, so Box2D never recomputes.
  double total = 0, cx = 0, cy = 0, inertia = 0;
  for (int pass = 0; pass < 2 && total <= 0; ++pass)
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor() != (pass == 1)) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      total += md.mass;
      cx += static_cast<double>(md.mass) * md.center.x;
      cy += static_cast<double>(md.mass) * md.center.y;
      inertia += md.I;
    }
  b2MassData out;
  out.mass = m;
  out.center.SetZero();
  out.I = 0;
  if (total > 0) {
    cx /= total;
    cy /= total;
    double centroidInertia = (inertia - total * (cx * cx + cy * cy)) * (m / total);
    out.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    if (centroidInertia > 0) {
      // Box2D subtracts m·|c|² again in float; keep the result above zero however far the centre.
      float shift = m * b2Dot(out.center, out.center);
      float inertiaAtOrigin = static_cast<float>(centroidInertia) + shift;
      while (!(inertiaAtOrigin - shift > 0)) inertiaAtOrigin = std::nextafter(inertiaAtOrigin, 1e30f) * 1.0000001f;
      out.I = inertiaAtOrigin;
    }
  }
  b->SetMassData(&out);
}

void PhysicsWorld2D::WakeTouching(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
    if (e->contact->IsTouching()) e->other->SetAwake(true);
}

void PhysicsWorld2D::MarkSubtreeColliders(Rigidbody2D* rb) {
  std::vector<Collider2D*> list;
  rb->object().GetComponentsInChildren<Collider2D>(list, true);
  for (Collider2D* c : list) MarkDirty(c);
}

// ---- colliders ----

Rigidbody2D* PhysicsWorld2D::FindBodyFor(const Collider2D* c) const {
  // Asked whenever a collider's object moved by someone else's hand: compare the exact type
  // (the class is final) rather than cast each component of each object up the chain.
  for (const SceneObject* o = &c->object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (&comp->Type() == &Rigidbody2D::StaticType()) {
        auto* rb = static_cast<Rigidbody2D*>(comp.get());
        if (!rb->IsMarkedForDestroy() && rb->physics_ == this) return rb;
      }
  return nullptr;
}

Affine2 PhysicsWorld2D::ToBody(const Collider2D* c) const {
  // Body frame = the body object's position and rotation; its scale stays in the shapes.
  // Built from local transforms below the body so a far-away body adds no rounding.
  const SceneObject* bodyObject = c->rigidbody_ ? &c->rigidbody_->object() : &c->object();
  Affine2 chain;
  for (const SceneObject* o = &c->object(); o && o != bodyObject; o = o->parent()) chain = o->LocalMatrix() * chain;
  Vec2 s = bodyObject->lossyScale();
  return Affine2{s.x, 0, 0, s.y, 0, 0} * chain;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D* c) {
  if (c->fixtures_.empty()) return;
  b2Body* body = c->fixtures_.front()->GetBody();
  // Wake what touched these fixtures, so the rebuilt ones meet it again in the next step
  // and the contact carries on without a false exit.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    if (!k->IsTouching()) continue;
    for (b2Fixture* f : c->fixtures_)
      if (k->GetFixtureA() == f || k->GetFixtureB() == f) e->other->SetAwake(true);
  }
  for (b2Fixture* f : c->fixtures_) {
    index_->Forget(f);
    body->DestroyFixture(f);
  }
  c->fixtures_.clear();
  if (c->rigidbody_) MarkMassDirty(c->rigidbody_);
}

void PhysicsWorld2D::Detach(Collider2D* c) {
  if (c->rigidbody_) std::erase(c->rigidbody_->colliders_, c);
  c->rigidbody_ = nullptr;
}

void PhysicsWorld2D::Rebuild(Collider2D* c) {
  SceneObject& o = c->object();
  bool live = c->IsCreated() && c->IsActiveAndEnabled();
  Rigidbody2D* rb = FindBodyFor(c);
  if (rb && !rb->body_) CreateBody(rb);
  DestroyFixtures(c);
  if (rb != c->rigidbody_) {
    Detach(c);
    if (rb) {
      rb->colliders_.push_back(c);
      c->rigidbody_ = rb;
    }
  }
  if (rb && c->ownBody_) {
    index_->ForgetAll(*c->ownBody_);
    b2world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
  }

  b2Body* body = rb ? rb->body_ : nullptr;
  if (!rb && live) {
    Vec2 p;
    float a;
    if (!PoseOf(o, p, a)) {
      p = {};
      a = 0;
    }
    if (!c->ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B2(p);
      def.angle = a;
      c->ownBody_ = b2world_->CreateBody(&def);
    } else {
      c->ownBody_->SetTransform(B2(p), a);
    }
    body = c->ownBody_;
  }

  c->builtLive_ = live;
  c->builtTrigger_ = c->isTrigger;
  c->builtLayer_ = o.layer;
  c->builtOffset_ = c->offset;
  c->builtFriction_ = c->friction;
  c->builtBounciness_ = c->bounciness;
  c->seenVersion_ = o.transformVersion();
  c->RememberShape();
  c->builtToBody_ = ToBody(c);
  if (!live || !body) return;

  shapes_->Clear();
  c->BuildShapes(c->builtToBody_, *shapes_);
  if (shapes_->degenerate)
    Log::WarningOnce(o.Path() + ":" + c->Type().name + ":degenerate",
                     fmt::format("{}: {} is too small or flat for physics; using the smallest shape", o.Path(),
                                 c->Type().name));
  int layer = o.layer;
  if (layer < 0 || layer >= ProjectSettings::kMaxLayers) {
    Log::ErrorOnce(o.Path() + ":layer", fmt::format("{}: layer {} is outside 0 to {}; the collider uses Default",
                                                     o.Path(), layer, ProjectSettings::kMaxLayers - 1));
    layer = 0;
  }
  b2FixtureDef def;
  def.density = 0;  // ApplyMass sets the body's mass from its own field
  def.friction = std::isfinite(c->friction) ? std::fmax(c->friction, 0.0f) : 0.4f;
  def.restitution = std::isfinite(c->bounciness) ? Clamp01(c->bounciness) : 0.0f;
  def.isSensor = c->isTrigger;
  def.filter.categoryBits = static_cast<uint16>(1u << layer);
  def.filter.maskBits = ProjectSettings::Current().collisionMasks[static_cast<size_t>(layer)];
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (const b2CircleShape& s : shapes_->circles) {
    def.shape = &s;
    c->fixtures_.push_back(body->CreateFixture(&def));
  }
  for (const b2PolygonShape& s : shapes_->polygons) {
    def.shape = &s;
    c->fixtures_.push_back(body->CreateFixture(&def));
  }
  index_->Track(*body);
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  if (rb) MarkMassDirty(rb);
}

// ---- queries ----

namespace {

// A circle query's test of one fixture: the layer, the project's rule for triggers, then the
// real shape child by child (the tree hands back fat boxes).
struct CircleProbe {
  b2CircleShape circle;
  b2Transform identity;
  uint32_t mask = 0;
  bool triggers = true;

  CircleProbe(Vec2 centre, float radius, uint32_t layerMask) {
    circle.m_p = B2(centre);
    circle.m_radius = radius;
    identity.SetIdentity();
    mask = layerMask;
    triggers = ProjectSettings::Current().queriesHitTriggers;
  }

  bool Hits(b2Fixture* f) const {
    if (!(mask & f->GetFilterData().categoryBits)) return false;
    if (f->IsSensor() && !triggers) return false;
    // A child whose own box lies wholly inside the circle, or clearly apart from it, needs no
    // exact test: a wide search (an enemy looking for the hero) would otherwise run one for
    // nearly every shape in the world.
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, i);
      const Fit fit = FitOf(box);
      if (fit == Fit::Apart) continue;
      if (fit == Fit::Inside || b2TestOverlap(&circle, 0, shape, i, identity, xf)) return true;
    }
    return false;
  }

  enum class Fit { Inside, Apart, Unsure };
  // The box holds the whole shape, skin included. The margin keeps rounding away from the
  // answer: only boxes near the circle's edge are left to the exact test.
  Fit FitOf(const b2AABB& box) const {
    const b2Vec2 p = circle.m_p;
    const float r = circle.m_radius;
    const float margin = 1e-4f * (1.0f + r + std::fmax(std::fabs(p.x), std::fabs(p.y)));
    const float nx = std::fmax(std::fmax(box.lowerBound.x - p.x, p.x - box.upperBound.x), 0.0f);
    const float ny = std::fmax(std::fmax(box.lowerBound.y - p.y, p.y - box.upperBound.y), 0.0f);
    if (nx * nx + ny * ny > (r + margin) * (r + margin)) return Fit::Apart;
    if (r <= margin) return Fit::Unsure;
    const float fx = std::fmax(std::fabs(box.lowerBound.x - p.x), std::fabs(box.upperBound.x - p.x));
    const float fy = std::fmax(std::fabs(box.lowerBound.y - p.y), std::fabs(box.upperBound.y - p.y));
    if (fx * fx + fy * fy < (r - margin) * (r - margin)) return Fit::Inside;
    return Fit::Unsure;
  }
};

}  // namespace

void PhysicsWorld2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  ApplyPending();
  if (!IsFinite(centre) || !std::isfinite(radius)) return;
  radius = std::fmax(radius, 0.0f);

  struct Query : b2QueryCallback {
    explicit Query(const CircleProbe& p, std::vector<Collider2D*>& o) : probe(p), out(o) {}
    const CircleProbe& probe;
    std::vector<Collider2D*>& out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (c && probe.Hits(f)) out.push_back(c);
      return true;
    }
  };
  const CircleProbe probe(centre, radius, layerMask);
  Query q(probe, out);
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  if (index_->Covers(layerMask)) {
    // The same candidates as Box2D's tree would give for these layers (the static fixtures by
    // their own boxes, the few moving ones by Box2D's), and the same exact test after.
    // A small circle reads the columns near it: they hold the tree's boxes, so they give the
    // same fixtures, and the order they come in is sorted away below.
    struct StaticTree {
      const b2DynamicTree* tree;
      Query* query;
      bool QueryCallback(int32 proxyId) { return query->ReportFixture(static_cast<b2Fixture*>(tree->GetUserData(proxyId))); }
    } statics{&index_->tree(), &q};
    if (!staticColumns_ || !index_->ForEachStaticMeeting(box, [&](b2Fixture* f) { q.ReportFixture(f); }))
      index_->tree().Query(&statics, box);
    index_->ForEachMoving(layerMask, [&](b2Fixture* f) {
      if (b2TestOverlap(f->GetAABB(0), box)) q.ReportFixture(f);
    });
  } else {
    b2world_->QueryAABB(&q, box);
  }
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

uint64_t PhysicsWorld2D::ShapesVersion() {
  ApplyPending();
  if (stepCount_ != shapesStep_ || index_->changes() != shapesChanges_) {
    shapesStep_ = stepCount_;
    shapesChanges_ = index_->changes();
    ++shapesVersion_;
  }
  return shapesVersion_;
}

bool PhysicsWorld2D::CircleClearOf(Vec2 lower, Vec2 upper, Vec2 centre, float radius) {
  if (!IsFinite(centre) || !std::isfinite(radius)) return false;
  const CircleProbe probe(centre, std::fmax(radius, 0.0f), 0);
  b2AABB box;
  box.lowerBound = B2(lower);
  box.upperBound = B2(upper);
  return probe.FitOf(box) == CircleProbe::Fit::Apart;
}

bool PhysicsWorld2D::OverlapsCircle(const Collider2D& collider, Vec2 centre, float radius, uint32_t layerMask) {
  ApplyPending();
  if (collider.physics_ != this || collider.fixtures_.empty()) return false;
  if (!IsFinite(centre) || !std::isfinite(radius)) return false;
  const CircleProbe probe(centre, std::fmax(radius, 0.0f), layerMask);
  for (b2Fixture* f : collider.fixtures_)
    // A disabled body's fixtures are out of the tree, so the wide query never sees them.
    if (f->GetBody()->IsEnabled() && probe.Hits(f)) return true;
  return false;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
  RaycastHit2D hit;
  ApplyPending();
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(length) || !(length > 0)) return hit;
  Vec2 d = direction.Normalized();
  b2Vec2 p1 = B2(origin), p2 = B2(origin + d * length);
  // Box2D asserts on a ray of no length.
  if (!((p2 - p1).LengthSquared() > 0)) return hit;

  // Walks a tree itself (as b2World::RayCast does) so that fixtures on other layers are passed
  // over before their exact shape test. When few moving fixtures share the asked layers, the
  // static fixtures' own tree and those few answer instead of Box2D's tree of everything: a
  // ground probe in a crowd would otherwise pass through every body standing there. The hit is
  // the closest, the earlier collider on a tie, whatever order the fixtures come in.
  struct Ray {
    const b2BroadPhase* broadPhase = nullptr;  // null: the tree's leaves are fixtures
    const b2DynamicTree* tree = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    RaycastHit2D* hit = nullptr;
    b2Fixture* fixture = nullptr;  // the hit's
    bool tied = false;  // another fixture of the hit's collider met at the same fraction
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      if (!broadPhase) return Consider(static_cast<b2Fixture*>(tree->GetUserData(proxyId)), 0, input);
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      return Consider(proxy->fixture, proxy->childIndex, input);
    }
    float Consider(b2Fixture* f, int32 child, const b2RayCastInput& input) {
      Collider2D* c = ColliderOf(f);
      const bool wanted = c && (mask & f->GetFilterData().categoryBits) && (triggers || !f->IsSensor());
      // -1 goes on without clipping. A ray clipped to 0 is the one case where Box2D's walk would
      // stop at a missed fixture, so that case keeps its exact test.
      if (!wanted && input.maxFraction > 0) return -1;
      b2RayCastOutput output;
      if (!f->RayCast(&output, input, child)) return input.maxFraction;
      // Returning 1 for a skipped fixture would throw away the closest hit so far.
      if (!wanted) return -1;
      const float fraction = output.fraction;
      if (!hit->collider || fraction < hit->fraction || (fraction == hit->fraction && c->id() < hit->collider->id())) {
        hit->collider = c;
        hit->point = V((1.0f - fraction) * input.p1 + fraction * input.p2);
        hit->normal = V(output.normal);
        hit->fraction = fraction;
        fixture = f;
        tied = false;
      } else if (fraction == hit->fraction && c == hit->collider && f != fixture) {
        tied = true;
      }
      return fraction;
    }
  } ray;
  ray.mask = layerMask;
  ray.triggers = ProjectSettings::Current().queriesHitTriggers;
  ray.hit = &hit;
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  if (index_->Covers(layerMask)) {
    ray.tree = &index_->tree();
    // The static fixtures near the ray, from the index's columns, give the tree walk's answer:
    // the walk meets every fixture the ray hits (each lies 0.1 world units inside its box), the
    // exact test gives each the same fraction whatever the clip so far, and the hit kept is the
    // least (fraction, collider) whatever the order. Not so when the best hit is at fraction 0
    // (the walk stops at the first such it meets) or two fixtures of one collider tie (the first
    // met gives the normal): the walk answers those.
    const b2AABB whole = SegmentBox(input);
    bool answered = staticColumns_ && index_->ForEachStaticMeeting(whole, [&](b2Fixture* f) {
      b2RayCastInput clipped = input;
      if (hit) clipped.maxFraction = hit.fraction;
      ray.Consider(f, 0, clipped);
    });
    if (answered && hit && (ray.tied || hit.fraction == 0)) answered = false;
    if (answered) {
      ++columnRays_;
    } else {
      hit = RaycastHit2D{};
      ray.tied = false;
      ray.tree->RayCast(&ray, input);
    }
    // The ray's box, clipped at the closest hit so far, made again only when that changes.
    b2RayCastInput clipped = input;
    b2AABB box = whole;
    index_->ForEachMoving(layerMask, [&](b2Fixture* f) {
      if (hit && hit.fraction != clipped.maxFraction) {
        clipped.maxFraction = hit.fraction;
        box = SegmentBox(clipped);
      }
      if (!b2TestOverlap(f->GetAABB(0), box)) return;
      ray.Consider(f, 0, clipped);
    });
  } else {
    ray.broadPhase = &b2world_->GetContactManager().m_broadPhase;
    ray.broadPhase->RayCast(&ray, input);
  }
  if (hit) hit.distance = hit.fraction * length;
  return hit;
}

uint64_t PhysicsWorld2D::StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper) {
  ApplyPending();
  b2AABB box;
  box.lowerBound = B2(lower);
  box.upperBound = B2(upper);
  if (index_->MovingTouch(layerMask, box)) return 0;
  return index_->StaticStamp(layerMask);
}

uint64_t PhysicsWorld2D::StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper, std::vector<b2Fixture*>& moving) {
  ApplyPending();
  moving.clear();
  const uint64_t stamp = index_->StaticStamp(layerMask);
  if (stamp == 0) return 0;
  b2AABB box;
  box.lowerBound = B2(lower);
  box.upperBound = B2(upper);
  index_->ForEachMoving(layerMask, [&](b2Fixture* f) {
    if (b2TestOverlap(f->GetAABB(0), box)) moving.push_back(f);
  });
  return stamp;
}

void PhysicsWorld2D::StaticFixturesIn(Vec2 lower, Vec2 upper, std::vector<b2Fixture*>& out) const {
  out.clear();
  struct Gather {
    const b2DynamicTree* tree;
    std::vector<b2Fixture*>* out;
    bool QueryCallback(int32 proxyId) {
      out->push_back(static_cast<b2Fixture*>(tree->GetUserData(proxyId)));
      return true;
    }
  } gather{&index_->tree(), &out};
  b2AABB box;
  box.lowerBound = B2(lower);
  box.upperBound = B2(upper);
  index_->tree().Query(&gather, box);
}

// ---- the facade ----

bool Physics2D::OverlapsCircle(const Collider2D& collider, Vec2 centre, float radius, uint32_t layerMask) {
  return World::Current().System<PhysicsWorld2D>().OverlapsCircle(collider, centre, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> out;
  World::Current().System<PhysicsWorld2D>().OverlapCircle(centre, radius, layerMask, out);
  return out;
}

void Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
  World::Current().System<PhysicsWorld2D>().OverlapCircle(centre, radius, layerMask, out);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
  return World::Current().System<PhysicsWorld2D>().Raycast(origin, direction, length, layerMask);
}

uint64_t Physics2D::StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper) {
  return World::Current().System<PhysicsWorld2D>().StaticQueryStamp(layerMask, lower, upper);
}

}  // namespace tc
