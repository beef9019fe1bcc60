#pragma once
// Reflection: each class describes its fields and methods once, in a static Describe.
// The same description drives the JSON loader, probes, bound calls and delayed calls.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"

namespace tc {

using Json = nlohmann::json;
class LoadContext;
class Component;
struct TypeInfo;

template <class T>
struct Serializer;  // defined in serialize.h
/// True when a field of type M is wholly set by its load and a copy of the loaded value is as
/// good as loading it again: no references to resolve, nothing shared between copies (defined
/// in serialize.h; `depth` bounds the walk through nested records).
template <class M>
bool KeepsWholeValue(int depth);

enum class ArgKind { None, Int, Float, String, Bool };

/// The argument of a bound or delayed call.
struct MethodArg {
  ArgKind kind = ArgKind::None;
  int i = 0;
  float f = 0;
  std::string s;
  bool b = false;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const Json& value, LoadContext& ctx)> load;
  std::function<Json(const void* obj)> save;
  /// The field's member in an object of its class. With `keep` (a copy of a member's value) and
  /// `put` (that copy assigned to a member), a template built again and again loads such a field
  /// once and copies it after; only for fields whose `keepable` says so.
  std::function<void*(void* obj)> at;
  std::shared_ptr<const void> (*keep)(const void* member) = nullptr;
  void (*put)(void* member, const void* kept) = nullptr;
  bool (*keepable)(int depth) = nullptr;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* obj, const MethodArg& arg)> invoke;
};

/// What the engine knows of one described class.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;  // the described base class, if any
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(std::string_view n) const {
    for (auto& m : methods)
      if (m.name == n) return &m;
    return nullptr;
  }
  /// True when this type is `other` or derives from it.
  bool IsA(std::string_view other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t->name == other) return true;
    return false;
  }
};

const char* ArgKindName(ArgKind k);

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else static_assert(sizeof(A) == 0, "bound methods take no argument or one int, float, string or bool");
}
template <class A>
std::decay_t<A> ArgValue(const MethodArg& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return a.b;
  else if constexpr (std::is_enum_v<D>) return static_cast<D>(a.i);
  else if constexpr (std::is_integral_v<D>) return static_cast<D>(a.i);
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(a.f);
  else return D(a.s);
}
}  // namespace detail

namespace detail {
template <class M>
std::shared_ptr<const void> KeepCopy(const void* member) {
  return std::make_shared<const M>(*static_cast<const M*>(member));
}
template <class M>
void PutCopy(void* member, const void* kept) {
  *static_cast<M*>(member) = *static_cast<const M*>(kept);
}
}  // namespace detail

/// Visitor that turns a Describe into a TypeInfo for class T.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  void Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.load = [member](void* obj, const Json& value, LoadContext& ctx) {
      Serializer<M>::Load(static_cast<T*>(obj)->*member, value, ctx);
    };
    f.save = [member](const void* obj) { return Serializer<M>::Save(static_cast<const T*>(obj)->*member); };
    if constexpr (std::is_copy_constructible_v<M> && std::is_copy_assignable_v<M>) {
      // Copying is one function per value type; only finding the member is one per field.
      f.at = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
      f.keep = &detail::KeepCopy<M>;
      f.put = &detail::PutCopy<M>;
      f.keepable = &KeepsWholeValue<M>;
    }
    // A derived class may describe a field again; the last description wins.
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }

  template <class C, class R>
  void Method(const char* name, R (C::*fn)()) {
    AddMethod(name, ArgKind::None, [fn](void* obj, const MethodArg&) { (static_cast<T*>(obj)->*fn)(); });
  }
  template <class C, class R, class A>
  void Method(const char* name, R (C::*fn)(A)) {
    AddMethod(name, detail::ArgKindOf<A>(), [fn](void* obj, const MethodArg& a) {
      (static_cast<T*>(obj)->*fn)(detail::ArgValue<A>(a));
    });
  }

 private:
  void AddMethod(const char* name, ArgKind kind, std::function<void(void*, const MethodArg&)> fn) {
    for (auto& m : info_.methods)
      if (m.name == name) {
        m.arg = kind;
        m.invoke = std::move(fn);
        return;
      }
    info_.methods.push_back({name, kind, std::move(fn)});
  }
  TypeInfo& info_;
};

template <class T>
concept Described = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
concept HasTypeName = requires { T::kTypeName; };

template <class T>
concept HasBase = requires { typename T::Base; };

/// The TypeInfo of a described class, built once.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    if constexpr (HasTypeName<T>) t.name = T::kTypeName;
    else t.name = "record";
    if constexpr (HasBase<T>) {
      if constexpr (HasTypeName<typename T::Base> && !std::is_same_v<typename T::Base, T>)
        t.base = &TypeOf<typename T::Base>();
    }
    if constexpr (Described<T>) {
      TypeBuilder<T> b(t);
      T::Describe(b);
    }
    return t;
  }();
  return info;
}

/// Class registry: names to factories and type descriptions.
class Registry {
 public:
  using ComponentFactory = std::function<std::unique_ptr<Component>()>;
  struct Entry {
    const TypeInfo* type = nullptr;
    ComponentFactory makeComponent;
    std::function<std::unique_ptr<Asset>()> makeAsset;  // data assets
    std::string kind;                                   // "component", "data", ...
  };

  template <class T>
  static bool RegisterComponent() {
    Entry e;
    e.type = &TypeOf<T>();
    e.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
    e.kind = "component";
    Add(e.type->name, std::move(e));
    return true;
  }
  template <class T>
  static bool RegisterAsset(const char* kind) {
    Entry e;
    e.type = &TypeOf<T>();
    e.makeAsset = [] { return std::unique_ptr<Asset>(new T()); };
    e.kind = kind;
    Add(e.type->name, std::move(e));
    return true;
  }

  static const Entry* Find(std::string_view name);
  static const TypeInfo* FindType(std::string_view name);
  static std::vector<std::string> Names(std::string_view kind);

 private:
  static void Add(const std::string& name, Entry e);
};

}  // namespace tc

/// In a component's class body: its name and described base, for the registry.
#define TC_COMPONENT(T, BASE)                                                          \
 public:                                                                               \
  using Base = BASE;                                                                   \
  static constexpr const char* kTypeName = #T;                                         \
  static const ::tc::TypeInfo& StaticType() { return ::tc::TypeOf<T>(); }              \
  const ::tc::TypeInfo& Type() const override { return StaticType(); }                 \
  uint32_t CallbackMask() const override { return ::tc::CallbackMaskOf<T>(); }         \
                                                                                       \
 public:

/// In a plain record's body (a struct the data configures): its name for messages.
#define TC_RECORD(T) \
 public:             \
  static constexpr const char* kTypeName = #T;

/// In one .cpp: adds a component class to the registry.
#define TC_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool kRegistered_##T = ::tc::Registry::RegisterComponent<T>()
