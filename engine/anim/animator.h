#pragma once
// Plays a controller's state machine on an object and the named children its clips key.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_override_set.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class SpriteRenderer;
struct FieldInfo;

/// Runs an AnimatorController: parameters set by the game choose states through transitions,
/// and the playing clip (through the override set) poses the object's children and fires its
/// events. Properties that some clip of the controller keys and the playing clips do not go
/// back to the values they had when bound. Runs on game time in Frame, headless too.
class Animator : public Component {
  TC_COMPONENT(Animator, Component)
  AssetRef<AnimatorController> controller;
  AssetRef<ClipOverrideSet> overrideSet;
  float speed = 1;
  /// Plays on real time, ignoring the time scale (menus during a pause).
  bool unscaledTime = false;
  /// Away from the main camera's view the states, transitions and events go on but the pose is
  /// not written (nobody sees it); it is written again on the first frame back near the view.
  bool cullOffscreen = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("controller", &Animator::controller);
    d.Field("overrideSet", &Animator::overrideSet);
    d.Field("speed", &Animator::speed);
    d.Field("unscaledTime", &Animator::unscaledTime);
    d.Field("cullOffscreen", &Animator::cullOffscreen);
    d.Method("SetTrigger", &Animator::SetTrigger);
    d.Method("ResetTrigger", &Animator::ResetTrigger);
    d.Method("Play", &Animator::Play);
    d.Method("Rebind", &Animator::Rebind);
    d.Method("SetSpeed", &Animator::SetSpeed);
  }

  // Parameters. An unknown name is logged once and ignored (reads give false or 0).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  bool HasParameter(std::string_view name) const;
  void SetSpeed(float s) { speed = s; }
  /// A parameter's id for the per-frame setters below, which skip the look-up by name: -1 (and
  /// the same warning once as the named setters) when the controller lacks it or it is of
  /// another kind. Ids hold until the controller changes (`controllerVersion`).
  int ParameterId(std::string_view name, AnimParamType type);
  void SetBoolAt(int id, bool value) {
    if (id < 0 || id >= static_cast<int>(params_.size())) return;
    Param& p = params_[static_cast<size_t>(id)];
    if (p.b != value) changedParams_ |= AnimatorController::ParameterBit(id);
    p.b = value;
  }
  void SetFloatAt(int id, float value) {
    if (id < 0 || id >= static_cast<int>(params_.size())) return;
    Param& p = params_[static_cast<size_t>(id)];
    // Stored even when equal: -0 and 0 compare equal, and no condition tells them apart.
    if (!(p.f == value)) changedParams_ |= AnimatorController::ParameterBit(id);
    p.f = value;
  }
  void SetTriggerAt(int id) { SetBoolAt(id, true); }
  /// Goes up whenever the controller, and with it every parameter id, changes.
  int controllerVersion() const { return controllerVersion_; }

  // State.
  /// Name of the state playing (the one being faded into, during a cross-fade: the old one).
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  bool IsInTransition() const { return fading_; }
  /// Seconds into the current state and that as a fraction of its clip (1 = one pass).
  float StateTime() const { return static_cast<float>(current_.time); }
  float NormalizedTime() const;
  /// The clip the current state plays, after overrides.
  AnimationClip* CurrentClip() const;
  /// Jumps to a state at once; an unknown name is logged.
  void Play(std::string stateName);

  // Controller and overrides.
  AnimatorController* runtimeController() const { return controller.Get(); }
  /// Switches controller: parameters back to their defaults, the default state from the start.
  void SetController(AnimatorController* c);
  /// The override set in force (a copy the animator owns); changes to it play at once.
  const ClipOverrideSet& overrides() const { return overrides_; }
  ClipOverrideSet& overrides() { return overrides_; }
  /// Installs a copy of `set`; states keep their times and play the new clips.
  void SetOverrides(const ClipOverrideSet& set);
  /// Puts every animated property back, finds the targets again and takes their values as the
  /// resting values (after a change of the hierarchy or of sprites).
  void Rebind();

  /// Advances `seconds` of playback (Frame calls it with the frame's time).
  void Update(float seconds);

  /// Off, every frame does all the work its shortcuts stand for (transition lists known to be
  /// quiet are checked again, and so on): tests compare the two. Not for game code.
  static inline bool shortcutsEnabled = true;

  /// Binds the targets and enters the default state.
  void Created() override;
  void Frame() override;
  /// Animated properties go back to their resting values.
  void Destroyed() override;

 private:
  struct Param {
    AnimParamType type = AnimParamType::Bool;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Binding {
    std::string key;
    AnimProperty property = AnimProperty::Position;
    Ref<SceneObject> target;
    Ref<SpriteRenderer> renderer;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    bool ok = false;
    float rest[4] = {0, 0, 0, 0};
    Sprite* restSprite = nullptr;
    bool restFlag = false;
  };
  struct Value {
    float v[4] = {0, 0, 0, 0};
    Sprite* sprite = nullptr;
    bool flag = false;
    uint32_t stamp = 0;   // sampled in the latest pose when it equals its list's stamp
  };
  /// What one clip keys on this animator's bindings, made once per clip and binding.
  struct ClipPlan {
    std::vector<int> bindingOf;  // per track: its binding (-1: a track without keys)
    std::vector<int> trackFor;   // per binding: the last track keying it (-1, or past the end: none)
  };
  struct Playing {
    int state = -1;
    double time = 0;
    double prev = 0;
    bool fresh = true;  // entered since the last step
    // The clip's bindings, looked up once per state entered (and again after a rebinding).
    const AnimationClip* boundClip = nullptr;
    const ClipPlan* bindings = nullptr;
  };

  Param* FindParam(std::string_view name, AnimParamType want, const char* op);
  const Param* FindParam(std::string_view name) const;
  void ResetParameters();
  void Enter(Playing& p, int state);
  AnimationClip* ClipOf(int state) const;
  float StateSpeed(int state) const;
  void Advance(Playing& p, float dt);
  void FireEvents(const AnimationClip& clip, double from, double to);
  void CallEvent(const AnimationClip& clip, const AnimationEvent& e);
  void CheckTransitions();
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitPassed(const AnimatorTransition& t) const;
  void Start(const AnimatorTransition& t);
  const ClipPlan& BindingsOf(const AnimationClip& clip);
  const ClipPlan& BindingsOf(Playing& p, const AnimationClip& clip);
  int BindingFor(const ClipTrack& track, const AnimationClip& clip);
  static uint32_t NextStamp(uint32_t& stamp, std::vector<Value>& samples);
  void SampleClip(const AnimationClip& clip, const ClipPlan& plan, double time, uint32_t stamp,
                  std::vector<Value>& out);
  /// The spans of the clip's key groups at `t` into `spans`; false when the clip has none.
  static bool FindSpans(const AnimationClip& clip, float t, std::vector<KeySpan>& spans);
  /// Whether a pose of `clip` may sample and write each binding in turn (no samples kept).
  bool PosesInTurn(const AnimationClip& clip) const;
  void ApplyPose();
  /// One clip and no write with side effects: each binding sampled and written in turn.
  void PoseOneClip(const AnimationClip& clip, const ClipPlan& plan, double time);
  /// The same during a cross-fade, the two sides blended by weight `w`.
  void PoseFade(const AnimationClip& a, const ClipPlan& pa, const AnimationClip& b, const ClipPlan& pb, float w);
  /// False only when culling is asked for and the object is well outside the main camera's view.
  bool NearView() const;
  void Write(Binding& b, const Value& v) { Write(b, v.v, v.sprite, v.flag); }
  void WriteRest(Binding& b) {
    if (b.ok) Write(b, b.rest, b.restSprite, b.restFlag);
  }
  /// Writes what differs from `v` (as many values as the property has), `sprite` or `flag`.
  void Write(Binding& b, const float* v, Sprite* sprite, bool flag);
  /// Write's properties other than the transform's.
  void WriteOther(Binding& b, SceneObject& o, const float* v, Sprite* sprite, bool flag);
  void BindAll();
  void RestoreAll();

  std::vector<Param> params_;
  /// Parameters changed since transitions were last checked (`AnimatorController::ParameterBit`).
  uint64_t changedParams_ = ~uint64_t{0};
  // The state in which the any-state transitions, and the state's own, were last found not to
  // fire, whatever the exit times (-1: not known); true while no parameter they read changes.
  int anyQuietState_ = -1;
  int ownQuietState_ = -1;
  const AnimatorController* quietFor_ = nullptr;
  int controllerVersion_ = 0;
  std::map<std::string, int, std::less<>> paramIndex_;
  ClipOverrideSet overrides_;
  Playing current_;
  Playing next_;
  bool fading_ = false;
  float fadeTime_ = 0;
  float fadeDuration_ = 0;
  std::vector<Binding> bindings_;
  std::map<const AnimationClip*, ClipPlan> trackBindings_;
  // Bindings whose writes can call out (an object switched on, a field set): while there are
  // any, a pose samples every track before it writes, as a write may pose again from inside.
  int callingBindings_ = 0;
  std::vector<KeySpan> spans_, spansB_;
  std::vector<Value> sampleA_, sampleB_;
  // The stamp of the latest samples in each (`Value::stamp`).
  uint32_t stampA_ = 0, stampB_ = 0;
  bool started_ = false;
};

}  // namespace tc
