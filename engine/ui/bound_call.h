#pragma once
// Calls that data binds to widgets: an object, a component, a method and an optional argument.
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/serialize.h"

namespace tc {

class SceneObject;

/// The optional argument of a bound call as the data wrote it (a whole number, a number, a
/// string or true/false), converted to what the method takes when the call is made.
struct BoundArg {
  Json value;  // null when the data gives none
  bool has() const { return !value.is_null(); }
};

template <>
struct Serializer<BoundArg> {
  static void Load(BoundArg& v, const Json& j, LoadContext& ctx) {
    if (!j.is_null() && !j.is_number() && !j.is_string() && !j.is_boolean())
      return ctx.Error(std::string("expected a whole number, number, string or true/false argument, got ") +
                       JsonTypeName(j));
    v.value = j;
  }
  static Json Save(const BoundArg& v) { return v.value; }
};

/// One call a button click (or another widget event) makes:
/// { "target": "/HUD/Player", "component": "Animator", "method": "SetTrigger", "arg": "roar" }.
/// The target path is relative to the widget's object ("." itself, ".." its parent) unless it
/// starts with "/"; an empty component name takes the first component that has the method.
struct BoundCall {
  TC_RECORD(BoundCall)
  std::string target = ".";
  std::string component;
  std::string method;
  BoundArg arg;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &BoundCall::target);
    d.Field("component", &BoundCall::component);
    d.Field("method", &BoundCall::method);
    d.Field("arg", &BoundCall::arg);
  }
};

/// Makes the call on behalf of the widget on `from`. `argument` replaces the data's argument
/// (a joystick passes its angle). False, with the reason logged once, when it cannot be made.
bool InvokeBoundCall(const BoundCall& call, SceneObject& from, const MethodArg* argument = nullptr);
/// Checks that the call can be made now; false with the reason in `error`.
bool CheckBoundCall(const BoundCall& call, SceneObject& from, std::string* error, ArgKind supplied = ArgKind::None);

}  // namespace tc
