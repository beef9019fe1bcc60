/*
 * Finds and makes method calls described by data. Resolve turns target, component and method names
 * into a live component and its method, and MakeArg settles the argument. CheckBoundCall runs both
 * steps without calling anything; InvokeBoundCall runs them afresh for every call and then
 * invokes, so no pointer is kept between calls.
 */
#include "engine/ui/bound_call.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "engine/core/world.h"

namespace tc {
namespace {

struct Resolved {
  Component* component = nullptr;
  const MethodInfo* method = nullptr;
};

// Walks the target's components in order and takes the first that fits. On failure `out` is left
// untouched and `error` says which part was not found.
bool Resolve(const BoundCall& call, SceneObject& from, Resolved& out, std::string& error) {
  std::string why;
  SceneObject* target = ResolveObjectPath(&from, nullptr, call.target.empty() ? "." : call.target, &why);
  if (!target) {
    error = "no target object '" + call.target + "': " + why;
    return false;
  }
  if (call.method.empty()) {
    error = "no method named";
    return false;
  }
  for (auto& c : target->components()) {
    // A component about to be destroyed is passed over, so a later one can answer in its place.
    if (c->IsMarkedForDestroy()) continue;
    if (!call.component.empty() && !c->Type().IsA(call.component)) continue;
    if (const MethodInfo* m = c->Type().FindMethod(call.method)) {
      out = {c.get(), m};
      return true;
    }
    // With a component named, the first match decides: lacking the method is an error and later
    // matches are not tried. Without a name the search goes on.
    if (!call.component.empty()) {
      error = call.component + " on " + target->Path() + " has no method '" + call.method + "'";
      return false;
    }
  }
  error = call.component.empty() ? "no component on " + target->Path() + " has a method '" + call.method + "'"
                                 : "no " + call.component + " component on " + target->Path();
  return false;
}

// A value supplied by the widget replaces the data's argument and must match the method's kind
// exactly; only the data's argument is converted.
bool MakeArg(const BoundCall& call, const MethodInfo& m, const MethodArg* supplied, MethodArg& out,
             std::string& error) {
  if (supplied) {
    if (m.arg == supplied->kind || m.arg == ArgKind::None) {
      // A method without a parameter may still be bound to a widget that passes a value; the value
      // is dropped.
      out = m.arg == ArgKind::None ? MethodArg{} : *supplied;
      return true;
    }
    error = "method '" + call.method + "' takes " + ArgKindName(m.arg) + ", the widget passes " +
            ArgKindName(supplied->kind);
    return false;
  }
  if (m.arg == ArgKind::None) {
    // Unlike a widget's value, an argument written in the data is refused here instead of dropped.
    if (call.arg.has()) {
      error = "method '" + call.method + "' takes no argument";
      return false;
    }
    out = {};
    return true;
  }
  if (!call.arg.has()) {
    error = "method '" + call.method + "' needs " + std::string(ArgKindName(m.arg)) + " argument";
    return false;
  }
  return ArgFromJson(call.arg.value, m.arg, out, &error);
}

}  // namespace

namespace {

// True only for an absolute path whose first name matches no root, while loading allows missing
// roots. For "/HUD/Player" that name is "HUD"; if such a root exists, the failure is a real one.
bool TargetAwaitsScene(const BoundCall& call, SceneObject& from) {
  const std::string& path = call.target;
  if (!LoadContext::sceneRootsOptional || path.size() < 2 || path.front() != '/') return false;
  const size_t slash = path.find('/', 1);
  const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (SceneObject* root : from.world().roots())
    if (root->name == first) return false;
  return true;
}

}  // namespace

bool CheckBoundCall(const BoundCall& call, SceneObject& from, std::string* error, ArgKind supplied) {
  Resolved r;
  std::string why;
  MethodArg probe;
  // Only the kind is known at check time, so the probe carries no meaningful value.
  probe.kind = supplied;
  MethodArg arg;
  if (!Resolve(call, from, r, why)) {
    // A template checked alone may call into the scene it will be placed in.
    if (TargetAwaitsScene(call, from)) return true;
    if (error) *error = why;
    return false;
  }
  // With no supplied kind, the null pointer makes MakeArg check the data's own argument.
  bool ok = MakeArg(call, *r.method, supplied == ArgKind::None ? nullptr : &probe, arg, why);
  if (!ok && error) *error = why;
  return ok;
}

bool InvokeBoundCall(const BoundCall& call, SceneObject& from, const MethodArg* argument) {
  Resolved r;
  std::string why;
  MethodArg arg;
  // The order matters: r.method is set only once Resolve has succeeded.
  if (!Resolve(call, from, r, why) || !MakeArg(call, *r.method, argument, arg, why)) {
    std::string text = from.Path() + ": bound call " + call.target + ":" + call.component + "." + call.method +
                       " failed: " + why;
    // The whole message is also the key, so each different failure is logged once, even if the
    // widget fires every frame.
    Log::ErrorOnce(text, text);
    return false;
  }
  r.method->invoke(r.component, arg);
  return true;
}

}  // namespace tc
