/*
 * Resolves the names in a loaded controller to indices and rejects transitions that could not
 * work. Prepare goes through parameters first, then states, then transitions, reporting to the
 * LoadContext as it goes and carrying on after an error. Bad transitions are filtered out before
 * the per-state lists and read masks are built, because those lists hold positions in the filtered
 * vector. Changing parameters, states or transitions afterwards leaves the stored indices stale
 * until Prepare runs again.
 */
#include "engine/anim/animator_controller.h"

namespace tc {

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::Prepare(LoadContext& ctx) {
  {
    LoadContext::Scope ps(ctx, "parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
      LoadContext::Scope one(ctx, i);
      if (parameters[i].name.empty()) ctx.Error("a parameter needs a name");
      // Duplicates are reported but stay in the vector. Lookups return the first match, so a later
      // one cannot be reached by name.
      for (size_t j = 0; j < i; ++j)
        if (parameters[j].name == parameters[i].name) ctx.Error("parameter '" + parameters[i].name + "' is named twice");
    }
  }
  {
    LoadContext::Scope ss(ctx, "states");
    for (size_t i = 0; i < states.size(); ++i) {
      LoadContext::Scope one(ctx, i);
      AnimatorState& s = states[i];
      if (s.name.empty()) ctx.Error("a state needs a name");
      for (size_t j = 0; j < i; ++j)
        if (states[j].name == s.name) ctx.Error("state '" + s.name + "' is named twice");
      // Reset first, so that running Prepare again after the parameter name was cleared does not
      // keep an old index.
      s.speedParamIndex = -1;
      if (!s.speedParameter.empty()) {
        s.speedParamIndex = FindParameter(s.speedParameter);
        LoadContext::Scope sp(ctx, "speedParameter");
        if (s.speedParamIndex < 0 || parameters[static_cast<size_t>(s.speedParamIndex)].type != AnimParamType::Float)
          ctx.Error("speedParameter '" + s.speedParameter + "' is not a Float parameter");
        // A parameter of the wrong type was found, so its index is valid but unusable. Clearing it
        // means that any index of 0 or more refers to a Float.
        if (s.speedParamIndex >= 0 && parameters[static_cast<size_t>(s.speedParamIndex)].type != AnimParamType::Float)
          s.speedParamIndex = -1;
      }
    }
  }
  if (states.empty()) ctx.Error("a controller needs at least one state");
  // The first state is the fallback both for an empty defaultState and for one that names no
  // state.
  defaultIndex = 0;
  if (!defaultState.empty()) {
    int d = FindState(defaultState);
    LoadContext::Scope ds(ctx, "defaultState");
    if (d < 0) ctx.Error("no state '" + defaultState + "'");
    else defaultIndex = d;
  }

  std::vector<AnimatorTransition> kept;
  LoadContext::Scope ts(ctx, "transitions");
  for (size_t i = 0; i < transitions.size(); ++i) {
    LoadContext::Scope one(ctx, i);
    // Works on a copy, which is moved into `kept` only if every check passes. The checks do not
    // stop at the first failure, so one load can report several problems.
    AnimatorTransition t = transitions[i];
    bool ok = true;
    // "Any" is matched before state names, so a state with that name cannot be a source here. An
    // unknown name also yields -1, and only `ok` keeps it from being filed as an any-state
    // transition.
    t.fromIndex = t.from == "Any" ? -1 : FindState(t.from);
    if (t.from != "Any" && t.fromIndex < 0) {
      LoadContext::Scope f(ctx, "from");
      ctx.Error("no state '" + t.from + "' (or \"Any\")");
      ok = false;
    }
    t.toIndex = FindState(t.to);
    if (t.toIndex < 0) {
      LoadContext::Scope f(ctx, "to");
      ctx.Error("no state '" + t.to + "'");
      ok = false;
    }
    if (t.conditions.empty() && !t.hasExitTime) {
      ctx.Error("a transition needs conditions or an exit time");
      ok = false;
    }
    if (t.fromIndex < 0 && t.hasExitTime) {
      ctx.Error("an Any transition cannot use an exit time");
      ok = false;
    }
    LoadContext::Scope cs(ctx, "conditions");
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      LoadContext::Scope cc(ctx, c);
      TransitionCondition& cond = t.conditions[c];
      cond.paramIndex = FindParameter(cond.parameter);
      if (cond.paramIndex < 0) {
        ctx.Error("no parameter '" + cond.parameter + "'");
        ok = false;
        // The type lookup below needs a valid index.
        continue;
      }
      AnimParamType type = parameters[static_cast<size_t>(cond.paramIndex)].type;
      bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
      bool flagType = type == AnimParamType::Bool || type == AnimParamType::Trigger;
      // If and IfNot must pair with Bool or Trigger, and the numeric modes with Float or Int. Two
      // pairings fail beyond that: IfNot on a Trigger, and Equals or NotEqual on a Float. For
      // example, Equals on an Int passes, while Equals on a Float is an error.
      if (flagMode != flagType || (type == AnimParamType::Trigger && cond.mode != ConditionMode::If) ||
          (type == AnimParamType::Float && (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual))) {
        ctx.Error("mode " + std::string(*TcEnumTable(static_cast<ConditionMode*>(nullptr)).NameOf(static_cast<int>(cond.mode))) +
                  " does not suit " + *TcEnumTable(static_cast<AnimParamType*>(nullptr)).NameOf(static_cast<int>(type)) +
                  " parameter '" + cond.parameter + "'");
        ok = false;
      }
    }
    if (ok) kept.push_back(std::move(t));
  }
  transitions = std::move(kept);
  anyTransitions.clear();
  // Sized to the states, so each resolved fromIndex is a valid slot, and a state without
  // transitions has an empty list and a zero mask.
  stateTransitions.assign(states.size(), {});
  anyReadMask = 0;
  stateReadMasks.assign(states.size(), 0);
  for (size_t i = 0; i < transitions.size(); ++i) {
    const int from = transitions[i].fromIndex;
    uint64_t reads = 0;
    // Conditions on parameters 2 and 70 set bits 2 and 63. A transition with only an exit time
    // adds no bits, so a mask says nothing about time.
    for (const TransitionCondition& cond : transitions[i].conditions) reads |= ParameterBit(cond.paramIndex);
    if (from < 0) {
      anyTransitions.push_back(static_cast<int>(i));
      anyReadMask |= reads;
    } else {
      stateTransitions[static_cast<size_t>(from)].push_back(static_cast<int>(i));
      stateReadMasks[static_cast<size_t>(from)] |= reads;
    }
  }
}

}  // namespace tc
