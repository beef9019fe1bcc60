#pragma once
// Animation state machines from data: parameters, states with clips, and transitions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/assets.h"
#include "engine/core/serialize.h"

namespace tc {

/// The kind of an animator parameter.
enum class AnimParamType { Bool, Float, Int, Trigger };
TC_ENUM(AnimParamType, Bool, Float, Int, Trigger)

/// A named value that the game sets and transitions read.
struct AnimatorParameter {
  TC_RECORD(AnimatorParameter)
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  bool defaultBool = false;
  float defaultFloat = 0;
  int defaultInt = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &AnimatorParameter::name);
    d.Field("type", &AnimatorParameter::type);
    d.Field("defaultBool", &AnimatorParameter::defaultBool);
    d.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    d.Field("defaultInt", &AnimatorParameter::defaultInt);
  }
};

/// How a condition compares its parameter: If / IfNot for bools and triggers, Greater, Less,
/// Equals and NotEqual against the threshold for floats and ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
TC_ENUM(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

/// One test of a transition: `parameter` compared by `mode` (against `threshold` for numbers).
struct TransitionCondition {
  TC_RECORD(TransitionCondition)
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int paramIndex = -1;  // filled by Prepare

  template <class D>
  static void Describe(D& d) {
    d.Field("parameter", &TransitionCondition::parameter);
    d.Field("mode", &TransitionCondition::mode);
    d.Field("threshold", &TransitionCondition::threshold);
  }
};

/// A move from `from` (a state name, or "Any" for every state) to `to` when every condition
/// holds and, with hasExitTime, when playback passes `exitTime` (a fraction of the clip; below
/// 1 it is checked on every loop). `duration` seconds cross-fade into the new state. Triggers
/// that a transition's conditions read are used up when it is taken.
struct AnimatorTransition {
  TC_RECORD(AnimatorTransition)
  std::string from;
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds
  /// Any-state transitions only: may restart the state it leads to.
  bool canTransitionToSelf = false;
  int fromIndex = -1;  // -1: any state; filled by Prepare
  int toIndex = -1;

  template <class D>
  static void Describe(D& d) {
    d.Field("from", &AnimatorTransition::from);
    d.Field("to", &AnimatorTransition::to);
    d.Field("conditions", &AnimatorTransition::conditions);
    d.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    d.Field("exitTime", &AnimatorTransition::exitTime);
    d.Field("duration", &AnimatorTransition::duration);
    d.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  }
};

/// A state: a clip played at a speed (times a float parameter when speedParameter is set).
struct AnimatorState {
  TC_RECORD(AnimatorState)
  std::string name;
  AssetRef<AnimationClip> clip;
  float speed = 1;
  std::string speedParameter;
  int speedParamIndex = -1;  // filled by Prepare

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &AnimatorState::name);
    d.Field("clip", &AnimatorState::clip);
    d.Field("speed", &AnimatorState::speed);
    d.Field("speedParameter", &AnimatorState::speedParameter);
  }
};

/// A controller asset, content/anim/controllers/<name>.json.
class AnimatorController : public Asset {
 public:
  TC_RECORD(AnimatorController)
  static constexpr const char* kAssetKind = "controller";
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorTransition> transitions;

  template <class D>
  static void Describe(D& d) {
    d.Field("parameters", &AnimatorController::parameters);
    d.Field("states", &AnimatorController::states);
    d.Field("defaultState", &AnimatorController::defaultState);
    d.Field("transitions", &AnimatorController::transitions);
  }

  /// Resolves names to indices and checks the machine; problems go to `ctx` and the transition
  /// concerned is dropped.
  void Prepare(LoadContext& ctx);
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int defaultIndex = 0;
  /// Filled by Prepare: the any-state transitions and each state's own, as indices into
  /// `transitions` in file order, so a frame tests only those that can apply.
  std::vector<int> anyTransitions;
  std::vector<std::vector<int>> stateTransitions;
  /// Filled by Prepare: which parameters the conditions of the any-state transitions, and of
  /// each state's own, read (`ParameterBit`), so an animator can tell that a list it found
  /// quiet stays quiet.
  uint64_t anyReadMask = ~uint64_t{0};
  std::vector<uint64_t> stateReadMasks;
  /// A parameter's bit in those masks; the last bit stands for every parameter from 63 on.
  static uint64_t ParameterBit(int index) { return uint64_t{1} << (index < 63 ? index : 63); }
};

}  // namespace tc
