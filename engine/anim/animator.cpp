/*
 * Plays a controller's states on an object and its descendants: a frame advances the current
 * state, fires clip events, checks transitions and writes the sampled pose. Clips reach objects
 * through bindings, one per animated property and shared between the clips that key it, which
 * remember the value found at binding time as the rest value. ApplyPose samples one clip, or two
 * during a fade, and puts back to rest what neither keys. Old bindings must therefore be restored
 * before new ones are made. Event handlers may destroy the animator, so playback checks for that
 * after calling them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace tc {

TC_REGISTER_COMPONENT(Animator);

namespace {

// Indexed by the numeric value of AnimParamType, so the order must match that enum.
const char* kParamTypeNames[] = {"Bool", "Float", "Int", "Trigger"};
// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;
// The most loops of one clip whose events a single frame may fire.
constexpr int kMaxLoopsPerFrame = 64;
// Culling: the view's shape (the logical screen is always 16:9; wider windows are letterboxed)
// and room for the largest art around its object (the mech reaches 4 units) and a shake.
constexpr float kViewAspect = 16.0f / 9.0f;
constexpr float kCullMargin = 5;

double LocalTime(const AnimationClip& clip, double t) {
  if (clip.length <= 0) return 0;
  if (clip.loop) {
    // Within the first pass fmod would give t itself.
    if (t >= 0 && t < clip.length) return t;
    double m = std::fmod(t, static_cast<double>(clip.length));
    return m < 0 ? m + clip.length : m;
  }
  return std::clamp(t, 0.0, static_cast<double>(clip.length));
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); }

// Puts the keyed axes of a pair (x and y, or one of them, read in that order from `v`) into
// `into`; true when one of them really changes, so unchanged objects keep their versions.
bool TakeAxes(Vec3& into, const float* v, bool x, bool y) {
  // When y alone is keyed its value sits in v[0], not v[1]; that is why the pointer moves on only
  // after x has been read.
  bool changed = false;
  if (x) {
    changed |= !Near(into.x, *v);
    into.x = *v++;
  }
  if (y) {
    changed |= !Near(into.y, *v);
    into.y = *v;
  }
  return changed;
}

// Where `t` (seconds into the clip) falls among keys `k` (not empty).
KeySpan FindSpan(const std::vector<Keyframe>& k, float t) {
  // With keys at 0, 1 and 2, t = 1.5 gives key 1 and u = 0.5. Before the first key, exactly on a
  // key, or from the last key on, the value is held. The scan passes keys with equal times, so the
  // last of those counts.
  KeySpan s;
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
  s.i = i;
  s.hold = t <= k[i].time || i + 1 >= k.size();
  // The lower bound keeps the division finite for keys that lie almost on top of each other.
  if (!s.hold) s.u = (t - k[i].time) / std::max(k[i + 1].time - k[i].time, 1e-6f);
  return s;
}

// The track's value at the span its key group found.
inline void SampleTrack(const ClipTrack& track, const KeySpan& s, float out[4], Sprite*& sprite, bool& flag) {
  const auto& k = track.keys;
  const Keyframe& a = k[s.i];
  // Discrete properties hold the earlier key whatever interpolation the track asks for.
  bool discrete = AnimationClip::IsDiscrete(track.property) || track.interpolation == KeyInterpolation::Step;
  if (s.hold || discrete) {
    std::copy(a.v, a.v + 4, out);
    sprite = a.sprite;
    flag = a.flag;
    return;
  }
  const Keyframe& b = k[s.i + 1];
  float u = s.u;
  // Eases in and out with zero slope at both keys: u = 0.25 becomes 0.15625, while 0.5 stays 0.5.
  if (track.interpolation == KeyInterpolation::Smooth) u = u * u * (3 - 2 * u);
  // Only the values the property has; the rest are never read.
  const int n = AnimationClip::ValueCount(track.property);
  for (int c = 0; c < n; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * u;
  sprite = a.sprite;
  flag = a.flag;
}

}  // namespace

// ---- parameters ----------------------------------------------------------------------

Animator::Param* Animator::FindParam(std::string_view name, AnimParamType want, const char* op) {
  // Lookup for the setters and ParameterId: an unknown name or a wrong type gives null and a
  // warning. The log key holds the object's path and the parameter name, so a call repeated every
  // frame does not flood the log.
  auto it = paramIndex_.find(name);
  if (it == paramIndex_.end()) {
    std::string key = "anim-param:" + object().Path() + ":" + std::string(name);
    Log::WarningOnce(key, object().Path() + ": Animator has no parameter '" + std::string(name) + "' (" + op + ")");
    return nullptr;
  }
  Param& p = params_[static_cast<size_t>(it->second)];
  if (p.type != want) {
    std::string key = "anim-type:" + object().Path() + ":" + std::string(name);
    Log::WarningOnce(key, object().Path() + ": Animator parameter '" + std::string(name) + "' is a " +
                              kParamTypeNames[static_cast<int>(p.type)] + ", not a " +
                              kParamTypeNames[static_cast<int>(want)] + " (" + op + ")");
    return nullptr;
  }
  return &p;
}

// Lookup for the getters, which stay silent and fall back to false or 0 when the name or type does
// not fit.
const Animator::Param* Animator::FindParam(std::string_view name) const {
  auto it = paramIndex_.find(name);
  return it == paramIndex_.end() ? nullptr : &params_[static_cast<size_t>(it->second)];
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimParamType::Bool, "SetBool")) SetBoolAt(static_cast<int>(p - params_.data()), value);
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  // Triggers keep their state in the same flag as bools, so a pending trigger reads as true.
  return p && (p->type == AnimParamType::Bool || p->type == AnimParamType::Trigger) && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimParamType::Float, "SetFloat")) SetFloatAt(static_cast<int>(p - params_.data()), value);
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimParamType::Float ? p->f : 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimParamType::Int, "SetInteger")) {
    // The bit is set only on a real change. CheckTransitions relies on these bits to know which
    // transition lists need testing again, so a write to a parameter that skips them could leave a
    // transition unnoticed.
    if (p->i != value) changedParams_ |= AnimatorController::ParameterBit(static_cast<int>(p - params_.data()));
    p->i = value;
  }
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimParamType::Int ? p->i : 0;
}
// The trigger stays set until a transition that tests it starts, or until ResetTrigger clears it.
void Animator::SetTrigger(std::string name) {
  if (Param* p = FindParam(name, AnimParamType::Trigger, "SetTrigger")) SetBoolAt(static_cast<int>(p - params_.data()), true);
}
void Animator::ResetTrigger(std::string name) {
  if (Param* p = FindParam(name, AnimParamType::Trigger, "ResetTrigger"))
    SetBoolAt(static_cast<int>(p - params_.data()), false);
}
bool Animator::HasParameter(std::string_view name) const { return paramIndex_.count(name) != 0; }

// Returns the parameter's place in `params_`, or -1 if the name or type does not fit.
// ResetParameters rebuilds that list, so an id must be fetched again after a change of controller.
int Animator::ParameterId(std::string_view name, AnimParamType type) {
  const Param* p = FindParam(name, type, "ParameterId");
  return p ? static_cast<int>(p - params_.data()) : -1;
}

void Animator::ResetParameters() {
  ++controllerVersion_;
  // All bits set and both memos cleared: the next check must test every list against the new
  // values.
  changedParams_ = ~uint64_t{0};
  anyQuietState_ = ownQuietState_ = -1;
  params_.clear();
  paramIndex_.clear();
  const AnimatorController* c = controller.Get();
  if (!c) return;
  for (const AnimatorParameter& ap : c->parameters) {
    Param p;
    p.type = ap.type;
    // A trigger starts unset, whatever default the controller gives it.
    p.b = ap.type == AnimParamType::Bool && ap.defaultBool;
    p.f = ap.defaultFloat;
    p.i = ap.defaultInt;
    // `params_` keeps the controller's order, because conditions and speed parameters refer to it
    // by index. If a name occurs twice, lookups by name find the later one.
    paramIndex_[ap.name] = static_cast<int>(params_.size());
    params_.push_back(p);
  }
}

// ---- states --------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
  const AnimatorController* c = controller.Get();
  if (!c || current_.state < 0 || current_.state >= static_cast<int>(c->states.size())) return kNoState;
  return c->states[static_cast<size_t>(current_.state)].name;
}

// The clip after overrides have been applied. Null for a state out of range, and callers must also
// expect null for a state without a clip.
AnimationClip* Animator::ClipOf(int state) const {
  const AnimatorController* c = controller.Get();
  if (!c || state < 0 || state >= static_cast<int>(c->states.size())) return nullptr;
  return overrides_.Resolve(c->states[static_cast<size_t>(state)].clip.Get());
}

AnimationClip* Animator::CurrentClip() const { return ClipOf(current_.state); }

// Does not wrap: halfway through the third pass of a looping clip it gives 2.5. Without a clip, or
// with one of no length, it gives 1, as if finished.
float Animator::NormalizedTime() const {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->length <= 0) return 1;
  return static_cast<float>(std::max(current_.time, 0.0) / clip->length);
}

float Animator::StateSpeed(int state) const {
  const AnimatorController* c = controller.Get();
  if (!c || state < 0) return 0;
  const AnimatorState& s = c->states[static_cast<size_t>(state)];
  // The factors multiply: state speed 1.5, animator speed 2 and a speed parameter of 0.5 give 1.5.
  float k = s.speed * speed;
  if (s.speedParamIndex >= 0 && s.speedParamIndex < static_cast<int>(params_.size()))
    k *= params_[static_cast<size_t>(s.speedParamIndex)].f;
  return k;
}

void Animator::Enter(Playing& p, int state) {
  p.state = state;
  p.time = 0;
  p.prev = 0;
  // Tells Advance that this is the state's first step, so that events at time 0 fall inside its
  // window.
  p.fresh = true;
}

// Cuts to the state at once, dropping a running fade, and writes the pose without waiting for the
// next frame. Naming the current state restarts it; an unknown name logs an error and changes
// nothing.
void Animator::Play(std::string stateName) {
  const AnimatorController* c = controller.Get();
  int s = c ? c->FindState(stateName) : -1;
  if (s < 0) {
    Log::Error("{}: Animator has no state '{}'", object().Path(), stateName);
    return;
  }
  fading_ = false;
  Enter(current_, s);
  ApplyPose();
}

// The order matters. Restoring comes first, while the old bindings exist; otherwise BindAll would
// record animated values as rest values. Overrides must be in place before BindAll, which resolves
// clips through them. The default state is entered here, but its pose is not written until a later
// update or Play.
void Animator::SetController(AnimatorController* c) {
  RestoreAll();
  controller = AssetRef<AnimatorController>(c);
  ClipOverrideSet fresh(c);
  // The serialized override set applies only if it was made for this controller; otherwise the
  // clips play as the controller names them.
  if (overrideSet && overrideSet->controller.Get() == c) fresh = *overrideSet;
  overrides_ = fresh;
  ResetParameters();
  fading_ = false;
  current_ = next_ = {};
  BindAll();
  if (c && !c->states.empty()) Enter(current_, c->defaultIndex);
}

// Playback goes on where it is: state, time and fade are untouched, and the next pose samples the
// new clips.
void Animator::SetOverrides(const ClipOverrideSet& set) {
  overrides_ = set;
  if (!overrides_.controller) overrides_.controller = controller;
  // Clips swapped in may key properties the old ones did not; bind them now.
  if (const AnimatorController* c = controller.Get())
    for (size_t i = 0; i < c->states.size(); ++i)
      if (AnimationClip* clip = ClipOf(static_cast<int>(i))) BindingsOf(*clip);
}

// For use after the objects below have changed: puts the old targets back to rest, then looks up
// the paths again and takes new rest values.
void Animator::Rebind() {
  RestoreAll();
  BindAll();
}

// ---- playback ------------------------------------------------------------------------

void Animator::Created() {
  if (overrideSet && controller && overrideSet->controller.Get() != controller.Get())
    Log::Error("{}: override set '{}' is for controller '{}', not '{}'", object().Path(), overrideSet.name(),
               overrideSet->controller.name(), controller.name());
  // Passing the animator its own controller runs the full setup: overrides, parameters, bindings
  // and the default state.
  SetController(controller.Get());
  started_ = true;
}

void Animator::Frame() { Update(unscaledTime ? Time::realFrameTime : Time::frameTime); }

void Animator::Destroyed() { RestoreAll(); }

void Animator::Advance(Playing& p, float dt) {
  // A state's first step starts just below zero, so events at time 0 fire.
  p.prev = p.fresh ? -1e-6 : p.time;
  p.fresh = false;
  // Time is neither wrapped nor clamped here. Sampling wraps it when needed, while events and exit
  // times depend on the running total.
  p.time += static_cast<double>(dt) * StateSpeed(p.state);
  if (const AnimationClip* clip = ClipOf(p.state); clip && !clip->events.empty()) FireEvents(*clip, p.prev, p.time);
}

// The order is time and events, then fade or transitions, then the pose, so a state entered
// without a fade shows in the same frame.
void Animator::Update(float seconds) {
  const AnimatorController* c = controller.Get();
  if (!c || current_.state < 0) return;
  // An event handler may destroy this animator. The reference then reads as null, and no member
  // may be touched after that.
  Ref<Animator> self(this);
  Advance(current_, seconds);
  if (!self) return;
  // Transitions are not checked during a fade, so a fade started by one runs to its end unless
  // Play or SetController cuts it short.
  if (fading_) {
    Advance(next_, seconds);
    if (!self) return;
    fadeTime_ += seconds;
    if (fadeTime_ >= fadeDuration_) {
      // The incoming state keeps the time it gathered during the fade, so it goes on instead of
      // starting again.
      current_ = next_;
      fading_ = false;
    }
  } else {
    CheckTransitions();
  }
  // Off screen only the pose is skipped; time, events and transitions carry on, so game logic
  // driven by them does not depend on the camera.
  if (NearView()) ApplyPose();
}

bool Animator::NearView() const {
  if (!cullOffscreen) return true;
  const Camera* cam = Camera::Main(object().world());
  if (!cam) return true;
  const Vec3 c = cam->object().position(), p = object().position();
  const float half = cam->orthographicSize;
  // The orthographic size is half the view's height. With a size of 5 the object is posed within
  // about 13.9 units sideways (5 * 16/9 + 5) and 10 units up or down.
  return std::fabs(p.x - c.x) <= half * kViewAspect + kCullMargin && std::fabs(p.y - c.y) <= half + kCullMargin;
}

// True if all conditions hold, and so also for a transition that has none.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const TransitionCondition& cond : t.conditions) {
    // A condition whose parameter was not resolved never holds. Start relies on this when it uses
    // the same indices unchecked.
    if (cond.paramIndex < 0 || cond.paramIndex >= static_cast<int>(params_.size())) return false;
    const Param& p = params_[static_cast<size_t>(cond.paramIndex)];
    // Greater and Less compare as float, with whole numbers converted; a bool or trigger counts as
    // 0 there.
    float v = p.type == AnimParamType::Float ? p.f : p.type == AnimParamType::Int ? static_cast<float>(p.i) : 0;
    bool ok = false;
    switch (cond.mode) {
      case ConditionMode::If: ok = p.b; break;
      case ConditionMode::IfNot: ok = !p.b; break;
      case ConditionMode::Greater: ok = v > cond.threshold; break;
      case ConditionMode::Less: ok = v < cond.threshold; break;
      case ConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(cond.threshold)); break;
      case ConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(cond.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// A state without a clip, or whose clip has no length, has nothing to wait for and counts as past
// its exit time.
bool Animator::ExitPassed(const AnimatorTransition& t) const {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->length <= 0) return true;
  const double now = current_.time / clip->length, before = current_.prev / clip->length;
  if (clip->loop && t.exitTime < 1) {
    // Checked on every loop: past the exit point of this pass, or wrapped past it this frame.
    double frac = now - std::floor(now);
    // With exit time 0.9, a step from 0.85 to 1.05 leaves a fraction of only 0.05, yet it crossed
    // the exit point; the change of whole loops from 0 to 1 catches that.
    return frac >= t.exitTime || std::floor(now) > std::floor(before);
  }
  // Measured on the unwrapped time, so an exit time of 2 on a looping clip means after two full
  // passes.
  return now >= t.exitTime;
}

// Starts at most one transition per call. Transitions from any state come before the state's own,
// and within a list the first that qualifies wins.
void Animator::CheckTransitions() {
  const AnimatorController* c = controller.Get();
  const int state = current_.state;
  // What changed since the last check; a list found quiet then, in this state, is quiet now
  // unless a parameter it reads is among these. A memo not confirmed here is dropped, since
  // the changes it would need to see are used up.
  const uint64_t changed = changedParams_;
  changedParams_ = 0;
  const bool sameMachine = quietFor_ == c;
  const bool anyQuiet =
      shortcutsEnabled && sameMachine && anyQuietState_ == state && (changed & c->anyReadMask) == 0;
  // Read before the next line clears the memos.
  const bool ownKnown = sameMachine && ownQuietState_ == state;
  anyQuietState_ = ownQuietState_ = -1;
  quietFor_ = c;
  if (!anyQuiet) {
    for (int i : c->anyTransitions) {
      const AnimatorTransition& t = c->transitions[static_cast<size_t>(i)];
      // Such a transition is passed over in this state but may apply in another, which is why the
      // memo below belongs to one state.
      if (t.toIndex == state && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t)) return Start(t);
    }
  }
  // Reached only when no transition from any state started, whether tested now or known quiet from
  // before.
  anyQuietState_ = state;
  if (state < 0 || state >= static_cast<int>(c->stateTransitions.size())) return;
  const size_t s = static_cast<size_t>(state);
  // A state without a read mask counts as reading all parameters, so a change to one of them has
  // its list tested again.
  const uint64_t reads = s < c->stateReadMasks.size() ? c->stateReadMasks[s] : ~uint64_t{0};
  if (shortcutsEnabled && ownKnown && (changed & reads) == 0) {
    ownQuietState_ = state;
    return;
  }
  // The conditions of transitions still waiting for their exit time are tested too (they are
  // pure), so that a list none of whose conditions hold can be known quiet.
  bool quiet = true;
  for (int i : c->stateTransitions[s]) {
    const AnimatorTransition& t = c->transitions[static_cast<size_t>(i)];
    const bool exitPassed = !t.hasExitTime || ExitPassed(t);
    if (!exitPassed && !shortcutsEnabled) continue;
    if (!ConditionsHold(t)) continue;
    if (exitPassed) return Start(t);
    // The conditions hold and only the exit time is missing. Time alone can make this transition
    // due without a parameter change, so the list must be tested again next frame.
    quiet = false;
  }
  if (quiet && shortcutsEnabled) ownQuietState_ = state;
}

// Uses up the triggers the transition tested, so one SetTrigger does not start it twice. Called
// after ConditionsHold has accepted `t`, which also vouches for the parameter indices.
void Animator::Start(const AnimatorTransition& t) {
  for (const TransitionCondition& cond : t.conditions)
    if (params_[static_cast<size_t>(cond.paramIndex)].type == AnimParamType::Trigger) SetBoolAt(cond.paramIndex, false);
  // Without a duration the state switches at once. Otherwise the old state keeps playing in
  // `current_` while the new one runs in `next_`, until Update moves it over.
  if (t.duration <= 0) {
    Enter(current_, t.toIndex);
    return;
  }
  Enter(next_, t.toIndex);
  fading_ = true;
  fadeTime_ = 0;
  fadeDuration_ = t.duration;
}

// ---- events --------------------------------------------------------------------------

void Animator::FireEvents(const AnimationClip& clip, double from, double to) {
  // The window leaves out `from` and includes `to`, so an event lying on the border of two frames
  // fires once. Playback that stands still or runs backwards fires none.
  if (clip.events.empty() || to <= from) return;
  Ref<Animator> self(this);
  const double len = clip.length;
  if (!clip.loop || len <= 0) {
    for (const AnimationEvent& e : clip.events)
      if (e.time > from && e.time <= to && self) CallEvent(clip, e);
    return;
  }
  // Walks the loop passes the window touches. With length 1, from 0.9 to 2.1 covers passes 0 to 2:
  // an event at 0 fires at 1 and 2, one at 0.5 fires at 1.5. The lower bound of 0 keeps the
  // slightly negative start of a fresh state in pass 0.
  long first = static_cast<long>(std::floor(std::max(from, 0.0) / len));
  long last = static_cast<long>(std::floor(to / len));
  // Bounds the work when one step spans a great many loops; events in the passes beyond are
  // dropped.
  last = std::min(last, first + kMaxLoopsPerFrame);
  for (long k = first; k <= last; ++k)
    for (const AnimationEvent& e : clip.events) {
      double at = static_cast<double>(k) * len + e.time;
      // An event at the very end of a loop is the same moment as time 0 of the next.
      if (e.time >= len && k > 0) continue;
      if (at > from && at <= to && self) CallEvent(clip, e);
    }
}

void Animator::CallEvent(const AnimationClip& clip, const AnimationEvent& e) {
  // Receivers may add or remove components; call over a snapshot and skip the dead.
  std::vector<Ref<Component>> targets;
  for (auto& comp : object().components())
    if (!comp->IsMarkedForDestroy()) targets.emplace_back(comp.get());
  int calls = 0;
  for (auto& ref : targets) {
    Component* comp = ref.Get();
    if (!comp) continue;
    const MethodInfo* m = comp->Type().FindMethod(e.function);
    if (!m) continue;
    MethodArg arg;
    // All forms of the parameter are filled in, and the method's own kind tells which one it
    // takes; a bool is true when the integer parameter is not 0.
    arg.kind = m->arg;
    arg.s = e.stringParameter;
    arg.f = e.floatParameter;
    arg.i = e.intParameter;
    arg.b = e.intParameter != 0;
    m->invoke(comp, arg);
    ++calls;
  }
  // The message names object, event and clip, so each such combination is logged once, not on
  // every loop.
  if (calls == 0) {
    std::string text = object().Path() + ": animation event '" + e.function + "' of clip '" + clip.assetName +
                       "' has no receiver";
    Log::ErrorOnce(text, text);
  }
}

// ---- bindings and pose ---------------------------------------------------------------

int Animator::BindingFor(const ClipTrack& track, const AnimationClip& clip) {
  // Names the property apart from the clip, so clips keying the same one share a binding and can
  // be blended. Rotation of "Body" gives "Body|3||".
  std::string key = track.path + "|" + std::to_string(static_cast<int>(track.property)) + "|" + track.component + "|" +
                    track.field;
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].key == key) return static_cast<int>(i);
  Binding b;
  b.key = key;
  b.property = track.property;
  SceneObject* target = track.path.empty() ? &object() : object().Find(track.path);
  // A failed binding is still added to the list with `ok` unset: the warning comes once, later
  // lookups find the same entry, and the pose code skips it.
  auto miss = [&](const std::string& why) {
    std::string text = object().Path() + ": clip '" + clip.assetName + "' animates " + why;
    Log::WarningOnce(text, text);
  };
  if (!target) {
    miss("a missing object '" + track.path + "'");
  } else {
    b.target = Ref<SceneObject>(target);
    b.ok = true;
    switch (track.property) {
      case AnimProperty::Sprite:
      case AnimProperty::Color:
      case AnimProperty::Alpha:
        if (auto* sr = target->GetComponent<SpriteRenderer>()) b.renderer = Ref<SpriteRenderer>(sr);
        else b.ok = false, miss("'" + target->Path() + "' which has no SpriteRenderer");
        break;
      case AnimProperty::Field: {
        Component* comp = FindComponentOn(target, track.component, [](Component*) { return true; });
        const FieldInfo* f = comp ? comp->Type().FindField(track.field) : nullptr;
        if (!f) {
          b.ok = false;
          miss("a missing field " + track.component + "." + track.field + " on '" + target->Path() + "'");
        } else {
          b.component = Ref<Component>(comp);
          b.field = f;
        }
        break;
      }
      default: break;
    }
  }
  // What it is now is what it goes back to.
  if (b.ok) {
    SceneObject* o = b.target.Get();
    // Rest values use the layout of key values, single-axis properties in the first slot, so Write
    // and the blending treat both alike.
    Vec3 p = o->localPosition(), s = o->localScale();
    switch (b.property) {
      case AnimProperty::Position: b.rest[0] = p.x, b.rest[1] = p.y; break;
      case AnimProperty::PositionX: b.rest[0] = p.x; break;
      case AnimProperty::PositionY: b.rest[0] = p.y; break;
      case AnimProperty::Rotation: b.rest[0] = o->localRotation(); break;
      case AnimProperty::Scale: b.rest[0] = s.x, b.rest[1] = s.y; break;
      case AnimProperty::ScaleX: b.rest[0] = s.x; break;
      case AnimProperty::ScaleY: b.rest[0] = s.y; break;
      case AnimProperty::Sprite: b.restSprite = b.renderer->sprite.Get(); break;
      case AnimProperty::Color: {
        Color c = b.renderer->color;
        b.rest[0] = c.r, b.rest[1] = c.g, b.rest[2] = c.b, b.rest[3] = c.a;
        break;
      }
      case AnimProperty::Alpha: b.rest[0] = b.renderer->color.a; break;
      case AnimProperty::Active: b.restFlag = o->activeSelf(); break;
      case AnimProperty::Field: {
        Json v = b.field->save(b.component.Get());
        b.rest[0] = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.is_number() ? v.get<float>() : 0.0f;
        break;
      }
    }
  }
  // Counts the bindings whose writes may run other code, such as switching an object on. While
  // there are any, PosesInTurn refuses the quicker paths that hold raw pointers into the lists.
  if (b.ok && (b.property == AnimProperty::Active || b.property == AnimProperty::Field)) ++callingBindings_;
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size() - 1);
}

const Animator::ClipPlan& Animator::BindingsOf(const AnimationClip& clip) {
  auto it = trackBindings_.find(&clip);
  if (it != trackBindings_.end()) return it->second;
  ClipPlan plan;
  // A track left without keys gets -1 and is never sampled, as FindSpan needs at least one key.
  for (const ClipTrack& t : clip.tracks) plan.bindingOf.push_back(t.keys.empty() ? -1 : BindingFor(t, clip));
  // The reverse map, from binding to track. It covers the bindings known now; code using it must
  // treat later ones as not keyed by this clip. If two tracks share a binding the later wins, as
  // in SampleClip.
  plan.trackFor.assign(bindings_.size(), -1);
  for (size_t t = 0; t < plan.bindingOf.size(); ++t)
    if (plan.bindingOf[t] >= 0) plan.trackFor[static_cast<size_t>(plan.bindingOf[t])] = static_cast<int>(t);
  return trackBindings_[&clip] = std::move(plan);
}

// Remembers the plan beside the playing state to save a map lookup per pose; a change of clip,
// through a new state or an override, is noticed by its address.
const Animator::ClipPlan& Animator::BindingsOf(Playing& p, const AnimationClip& clip) {
  if (p.boundClip != &clip || !p.bindings) {
    p.bindings = &BindingsOf(clip);
    p.boundClip = &clip;
  }
  return *p.bindings;
}

void Animator::BindAll() {
  bindings_.clear();
  trackBindings_.clear();
  callingBindings_ = 0;
  // The cached plans pointed into the map just cleared.
  current_.bindings = next_.bindings = nullptr;
  const AnimatorController* c = controller.Get();
  if (!c) return;
  for (size_t i = 0; i < c->states.size(); ++i) {
    // Binds the original clip as well as its override, so their rest values are taken now, before
    // a pose is written, and not in the middle of playback when overrides change.
    if (AnimationClip* base = c->states[i].clip.Get()) BindingsOf(*base);
    if (AnimationClip* clip = ClipOf(static_cast<int>(i))) BindingsOf(*clip);
  }
}

void Animator::RestoreAll() {
  for (Binding& b : bindings_) WriteRest(b);
}

// A sample counts as current if its stamp equals the latest one. When the counter wraps to 0 the
// old stamps are cleared and counting restarts at 1, so a leftover cannot match by chance.
uint32_t Animator::NextStamp(uint32_t& stamp, std::vector<Value>& samples) {
  if (++stamp == 0) {
    for (Value& v : samples) v.stamp = 0;
    stamp = 1;
  }
  return stamp;
}

// Finds the keys around `t` once per key group. Returns false when shortcuts are off or the groups
// do not fit the tracks, and the caller must then search track by track.
bool Animator::FindSpans(const AnimationClip& clip, float t, std::vector<KeySpan>& spans) {
  if (!shortcutsEnabled || clip.keyGroupOf.size() != clip.tracks.size()) return false;
  spans.resize(clip.keyGroupLeads.size());
  for (size_t g = 0; g < spans.size(); ++g) {
    const auto& keys = clip.tracks[static_cast<size_t>(clip.keyGroupLeads[g])].keys;
    if (!keys.empty()) spans[g] = FindSpan(keys, t);
  }
  return true;
}

// True when bindings can be written one after another straight from the clip. It includes the
// conditions of FindSpans, so PoseOneClip and PoseFade need not look at that function's result.
bool Animator::PosesInTurn(const AnimationClip& clip) const {
  return shortcutsEnabled && callingBindings_ == 0 && clip.keyGroupOf.size() == clip.tracks.size();
}

void Animator::SampleClip(const AnimationClip& clip, const ClipPlan& plan, double time, uint32_t stamp,
                          std::vector<Value>& out) {
  if (out.size() < bindings_.size()) out.resize(bindings_.size());
  const float t = static_cast<float>(LocalTime(clip, time));
  const std::vector<int>& idx = plan.bindingOf;
  const bool grouped = FindSpans(clip, t, spans_);
  for (size_t i = 0; i < clip.tracks.size() && i < idx.size(); ++i) {
    if (idx[i] < 0) continue;
    Value& v = out[static_cast<size_t>(idx[i])];
    // The stamp is what tells ApplyPose that this clip keys the binding; bindings not stamped here
    // fall back to rest.
    v.stamp = stamp;
    const ClipTrack& track = clip.tracks[i];
    SampleTrack(track, grouped ? spans_[static_cast<size_t>(clip.keyGroupOf[i])] : FindSpan(track.keys, t), v.v,
                v.sprite, v.flag);
  }
}

void Animator::PoseOneClip(const AnimationClip& clip, const ClipPlan& plan, double time) {
  const float t = static_cast<float>(LocalTime(clip, time));
  FindSpans(clip, t, spans_);
  // Plain pointers: these writes call nothing that could change the lists, and the compiler
  // would otherwise fetch each list again after every write.
  Binding* const binds = bindings_.data();
  const size_t count = bindings_.size(), planned = plan.trackFor.size();
  const int* const trackFor = plan.trackFor.data();
  const ClipTrack* const tracks = clip.tracks.data();
  const int* const groupOf = clip.keyGroupOf.data();
  const KeySpan* const spans = spans_.data();
  for (size_t i = 0; i < count; ++i) {
    Binding& bind = binds[i];
    if (!bind.ok) continue;
    // Bindings added after the plan was made lie beyond its end and count as not keyed.
    const int track = i < planned ? trackFor[i] : -1;
    if (track < 0) {
      // Puts back what an earlier state animated and this clip leaves alone.
      WriteRest(bind);
      continue;
    }
    Value v;
    const size_t k = static_cast<size_t>(track);
    SampleTrack(tracks[k], spans[static_cast<size_t>(groupOf[k])], v.v, v.sprite, v.flag);
    Write(bind, v);
  }
}

void Animator::PoseFade(const AnimationClip& a, const ClipPlan& pa, const AnimationClip& b, const ClipPlan& pb,
                        float w) {
  FindSpans(a, static_cast<float>(LocalTime(a, current_.time)), spans_);
  // Both clips' spans are needed side by side, hence a second buffer.
  FindSpans(b, static_cast<float>(LocalTime(b, next_.time)), spansB_);
  // One side as plain pointers (see PoseOneClip): its sample, or the rest value where that
  // clip does not key the property.
  struct Side {
    const int* trackFor;
    size_t planned;
    const ClipTrack* tracks;
    const int* groupOf;
    const KeySpan* spans;
    bool Sample(size_t i, const Binding& bind, Value& v) const {
      const int track = i < planned ? trackFor[i] : -1;
      if (track < 0) {
        std::copy(bind.rest, bind.rest + 4, v.v);
        v.sprite = bind.restSprite;
        v.flag = bind.restFlag;
        return false;
      }
      const size_t k = static_cast<size_t>(track);
      SampleTrack(tracks[k], spans[static_cast<size_t>(groupOf[k])], v.v, v.sprite, v.flag);
      return true;
    }
  };
  const Side sa{pa.trackFor.data(), pa.trackFor.size(), a.tracks.data(), a.keyGroupOf.data(), spans_.data()};
  const Side sb{pb.trackFor.data(), pb.trackFor.size(), b.tracks.data(), b.keyGroupOf.data(), spansB_.data()};
  Binding* const binds = bindings_.data();
  const size_t count = bindings_.size();
  for (size_t i = 0; i < count; ++i) {
    Binding& bind = binds[i];
    if (!bind.ok) continue;
    Value va, vb;
    const bool hasA = sa.Sample(i, bind, va), hasB = sb.Sample(i, bind, vb);
    if (!hasA && !hasB) {
      WriteRest(bind);
      continue;
    }
    // Sprites, flags and fields cannot be blended, so they switch to the incoming clip halfway
    // through the fade. Other values are mixed: from 2 to 6 at w = 0.25 gives 3.
    Value out = w >= 0.5f ? vb : va;
    if (!AnimationClip::IsDiscrete(bind.property))
      for (int c = 0; c < 4; ++c) out.v[c] = va.v[c] + (vb.v[c] - va.v[c]) * w;
    Write(bind, out);
  }
}

// Writes the pose for the current time. Without a current clip the bindings go back to rest; if a
// fade leads to a state without a clip, the current clip is posed alone until the fade ends.
void Animator::ApplyPose() {
  AnimationClip* a = CurrentClip();
  AnimationClip* b = fading_ ? ClipOf(next_.state) : nullptr;
  // Bind first: sampling a new clip can add bindings. The lists stay put in their map.
  const ClipPlan* ia = a ? &BindingsOf(current_, *a) : nullptr;
  const ClipPlan* ib = b ? &BindingsOf(next_, *b) : nullptr;
  // No write that can call out: no samples need keeping.
  if (a && !b && PosesInTurn(*a)) return PoseOneClip(*a, *ia, current_.time);
  // Weight of the incoming clip, from 0 at the start of the fade to 1 at its end.
  const float w = fadeDuration_ > 0 ? Clamp01(fadeTime_ / fadeDuration_) : 0;
  if (a && b && PosesInTurn(*a) && PosesInTurn(*b)) return PoseFade(*a, *ia, *b, *ib, w);
  // A new stamp tells this pose's samples from older ones (a pose written from inside a write,
  // an object switched on, starts its own and is what the rest of this one then reads).
  const uint32_t stampA = NextStamp(stampA_, sampleA_);
  // With shortcuts off, samples start from blank values each time instead of being told apart by
  // stamp alone.
  if (!shortcutsEnabled) sampleA_.assign(bindings_.size(), Value{});
  if (sampleA_.size() < bindings_.size()) sampleA_.resize(bindings_.size());
  if (a) SampleClip(*a, *ia, current_.time, stampA, sampleA_);
  if (!b) {
    // One clip: what it keys takes its value, the rest goes back to rest.
    for (size_t i = 0; i < bindings_.size(); ++i) {
      Binding& bind = bindings_[i];
      if (!bind.ok) continue;
      const Value va = sampleA_[i];  // a copy: a write may pose again from inside (an object switched on)
      // Compares with the member and not the local `stampA`: if a write above posed again from
      // inside, the newer samples are the ones to use.
      if (va.stamp == stampA_) Write(bind, va);
      else WriteRest(bind);
    }
    return;
  }
  const uint32_t stampB = NextStamp(stampB_, sampleB_);
  if (!shortcutsEnabled) sampleB_.assign(bindings_.size(), Value{});
  if (sampleB_.size() < bindings_.size()) sampleB_.resize(bindings_.size());
  SampleClip(*b, *ib, next_.time, stampB, sampleB_);
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& bind = bindings_[i];
    if (!bind.ok) continue;
    // Copies again, because a write can pose from inside and refill these lists.
    Value va = sampleA_[i], vb = sampleB_[i];
    const bool hasA = va.stamp == stampA_, hasB = vb.stamp == stampB_;
    if (!hasA && !hasB) {
      WriteRest(bind);
      continue;
    }
    // A side that does not key this property holds it at rest.
    auto fill = [&](Value& v, bool has) {
      if (has) return;
      std::copy(bind.rest, bind.rest + 4, v.v);
      v.sprite = bind.restSprite;
      v.flag = bind.restFlag;
    };
    fill(va, hasA);
    fill(vb, hasB);
    Value out = w >= 0.5f ? vb : va;
    if (!AnimationClip::IsDiscrete(bind.property))
      for (int c = 0; c < 4; ++c) out.v[c] = va.v[c] + (vb.v[c] - va.v[c]) * w;
    Write(bind, out);
  }
}

// Inline: every pose writes the transform's properties of every binding.
inline void Animator::Write(Binding& b, const float* v, Sprite* sprite, bool flag) {
  // The target may have been destroyed since binding; its tracks then do nothing.
  SceneObject* o = b.target.Get();
  if (!o) return;
  // Only real changes are written, so untouched objects keep their transform versions.
  switch (b.property) {
    case AnimProperty::Position:
    case AnimProperty::PositionX:
    case AnimProperty::PositionY: {
      Vec3 p = o->localPosition();
      // Starts from the object's present position, so z and an axis this property does not key
      // keep their values. PositionX takes x alone, PositionY y alone.
      if (TakeAxes(p, v, b.property != AnimProperty::PositionY, b.property != AnimProperty::PositionX))
        o->SetLocalPosition(p);
      return;
    }
    case AnimProperty::Rotation:
      if (!Near(o->localRotation(), v[0])) o->SetLocalRotation(v[0]);
      return;
    case AnimProperty::Scale:
    case AnimProperty::ScaleX:
    case AnimProperty::ScaleY: {
      Vec3 s = o->localScale();
      if (TakeAxes(s, v, b.property != AnimProperty::ScaleY, b.property != AnimProperty::ScaleX))
        o->SetLocalScale(s);
      return;
    }
    default: return WriteOther(b, *o, v, sprite, flag);
  }
}

void Animator::WriteOther(Binding& b, SceneObject& o, const float* v, Sprite* sprite, bool flag) {
  switch (b.property) {
    case AnimProperty::Sprite:
      if (SpriteRenderer* sr = b.renderer.Get(); sr && sr->sprite.Get() != sprite) sr->SetSprite(sprite);
      break;
    case AnimProperty::Color:
      // Replaces alpha too, so where a renderer has both a Color and an Alpha binding, the one
      // later in the list decides its alpha.
      if (SpriteRenderer* sr = b.renderer.Get()) sr->color = {v[0], v[1], v[2], v[3]};
      break;
    case AnimProperty::Alpha:
      if (SpriteRenderer* sr = b.renderer.Get()) sr->color.a = v[0];
      break;
    case AnimProperty::Active:
      if (o.activeSelf() != flag) o.SetActive(flag);
      break;
    case AnimProperty::Field: {
      Component* comp = b.component.Get();
      if (!comp) break;
      Json now = b.field->save(comp);
      // The field's present value decides the type to write: a bool is true above 0.5, a whole
      // number is rounded (2.6 becomes 3), and otherwise the float goes in as it is.
      Json want = now.is_boolean() ? Json(v[0] > 0.5f)
                  : now.is_number_integer() ? Json(static_cast<int>(std::lround(v[0])))
                                            : Json(v[0]);
      // Loading only on a difference spares the field a write on each pose.
      if (now != want) {
        LoadContext ctx(object().Path() + " animation");
        b.field->load(comp, want, ctx);
      }
      break;
    }
    default: break;
  }
}

}  // namespace tc
