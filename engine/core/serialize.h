#pragma once
// JSON reading and writing of described fields, with errors that name the file and the place.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace tc {

class SceneObject;
class Component;

/// Names of an enumeration's values, for data written as "Enemy" rather than 1.
struct EnumTable {
  std::string typeName;
  std::vector<std::pair<std::string, int>> entries;

  template <class E>
  static EnumTable Make(const char* typeName, const char* names, std::initializer_list<E> values) {
    EnumTable t;
    t.typeName = typeName;
    auto split = SplitNames(names);
    size_t i = 0;
    for (E v : values) t.entries.emplace_back(i < split.size() ? split[i++] : "?", static_cast<int>(v));
    return t;
  }
  const std::string* NameOf(int value) const;
  bool ValueOf(std::string_view name, int& value) const;
  std::string Expected() const;

 private:
  static std::vector<std::string> SplitNames(const char* names);
};

/// State of one load: the file, the JSON path being read, errors, and references to resolve
/// once the whole hierarchy exists.
class LoadContext {
 public:
  explicit LoadContext(std::string file = {}) : file_(std::move(file)) {}

  /// Records an error at the current JSON path.
  void Error(std::string_view what);
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }
  /// The current JSON path, as a JSON pointer ("/objects/0/components/1/maxHp").
  std::string Where() const;

  /// Enters a key or index of the JSON path for the scope's lifetime. The key's text must
  /// outlive the scope (a literal, a key of the JSON being read): every field a load reads
  /// enters one, so the path keeps views and makes its text only when asked.
  class Scope {
   public:
    Scope(LoadContext& c, std::string_view key) : c_(c) { c_.Enter({key, kNoIndex}); }
    Scope(LoadContext& c, size_t index) : c_(c) { c_.Enter({{}, index}); }
    ~Scope() { c_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& c_;
  };

  /// The object whose fields are being read; relative references start here.
  SceneObject* currentObject = nullptr;
  /// The object that scene-rooted paths start from, when loading a template on its own.
  SceneObject* rootObject = nullptr;

  /// While true, references rooted at a scene object that does not exist are left empty without
  /// an error: a template checked on its own has no scene around it.
  static bool sceneRootsOptional;

  /// Queues a reference to resolve after the hierarchy is complete.
  void AddFixup(std::function<void(LoadContext&)> fixup);
  size_t PendingFixups() const { return fixups_.size(); }
  /// Resolves every queued reference (each may add errors).
  void ResolveFixups();
  /// Takes over the references of a nested load (a template placed inside this one), to
  /// resolve with this load's once everything exists; `root` is the nested copy's root.
  void AdoptFixups(LoadContext& inner, SceneObject* root);
  /// Records an error whose text already names its file and place.
  void ErrorWithPlace(std::string text) { errors_.push_back(std::move(text)); }

 private:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);
  struct Step {
    std::string_view key;
    size_t index;  // kNoIndex for a key
  };
  void Enter(Step step) {
    if (path_.capacity() == 0) path_.reserve(16);
    path_.push_back(step);
  }

  std::string file_;
  std::vector<Step> path_;
  std::vector<std::string> errors_;
  std::vector<std::function<void(LoadContext&)>> fixups_;
  friend class Scope;
};

/// Finds the object at `path` from `base`: "/A/B" from the scene root (or `root`), "B/C" below
/// base, ".." up, "." base itself. Null with `error` set when there is none.
SceneObject* ResolveObjectPath(SceneObject* base, SceneObject* root, std::string_view path, std::string* error);
/// True when `path` names a scene object outside the template being checked on its own.
bool SceneReferenceMayWait(const LoadContext& ctx, const std::string& path);
/// Path text of an object from the scene root ("/A/B").
std::string ObjectPathOf(const SceneObject* o);
/// The path of a component: "/A/B:Type".
std::string ComponentPathOf(const Component* c);
/// Components on `o` that `accept` takes (a dynamic_cast), filtered by a type name if given.
Component* FindComponentOn(SceneObject* o, std::string_view typeName,
                           const std::function<bool(Component*)>& accept);

const char* JsonTypeName(const Json& j);

/// Reads a described record's fields from a JSON object; unknown keys are errors.
void LoadFields(const TypeInfo& type, void* obj, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skipKeys = {});
Json SaveFields(const TypeInfo& type, const void* obj);

/// Reads a bound call's argument from JSON.
bool ArgFromJson(const Json& j, ArgKind kind, MethodArg& out, std::string* error);

/// True when the JSON whole number `j` has a value that T holds exactly.
template <class T>
bool JsonIntegerFits(const Json& j) {
  using L = std::numeric_limits<T>;
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(L::max());
  if (!j.is_number_integer()) return false;
  int64_t x = j.get<int64_t>();
  if constexpr (std::is_signed_v<T>) return x >= static_cast<int64_t>(L::min()) && x <= static_cast<int64_t>(L::max());
  else return x >= 0 && static_cast<uint64_t>(x) <= static_cast<uint64_t>(L::max());
}

/// True when the JSON number `j` lies within the range of the floating-point type T.
template <class T>
bool JsonNumberFits(const Json& j) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class T>
concept EnumWithTable = std::is_enum_v<T> && requires(T* p) { TcEnumTable(p); };

template <class T>
struct Serializer {
  // Marks this general form; a class with a form of its own may load in its own way.
  static constexpr bool kGeneral = true;
  static void Load(T& v, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return ctx.Error(std::string("expected true or false, got ") + JsonTypeName(j));
      v = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return ctx.Error(std::string("expected a whole number, got ") + JsonTypeName(j));
      // A number that does not fit would wrap to some other value without a word.
      if (!JsonIntegerFits<T>(j))
        return ctx.Error("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump());
      v = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) return ctx.Error(std::string("expected a number, got ") + JsonTypeName(j));
      if (!JsonNumberFits<T>(j)) return ctx.Error("number out of range: " + j.dump());
      v = j.get<T>();
    } else if constexpr (EnumWithTable<T>) {
      const EnumTable& t = TcEnumTable(static_cast<T*>(nullptr));
      if (!j.is_string()) return ctx.Error("expected one of " + t.Expected() + ", got " + JsonTypeName(j));
      int value = 0;
      if (!t.ValueOf(j.get<std::string>(), value))
        return ctx.Error("unknown " + t.typeName + " value '" + j.get<std::string>() + "' (expected one of " +
                         t.Expected() + ")");
      v = static_cast<T>(value);
    } else if constexpr (Described<T>) {
      if (!j.is_object()) return ctx.Error(std::string("expected an object, got ") + JsonTypeName(j));
      LoadFields(TypeOf<T>(), &v, j, ctx);
    } else {
      static_assert(sizeof(T) == 0, "no JSON form for this field type");
    }
  }
  static Json Save(const T& v) {
    if constexpr (EnumWithTable<T>) {
      const std::string* n = TcEnumTable(static_cast<T*>(nullptr)).NameOf(static_cast<int>(v));
      return n ? Json(*n) : Json(static_cast<int>(v));
    } else if constexpr (std::is_arithmetic_v<T>) {
      return Json(v);
    } else if constexpr (Described<T>) {
      return SaveFields(TypeOf<T>(), &v);
    } else {
      static_assert(sizeof(T) == 0, "no JSON form for this field type");
    }
  }
};

template <>
struct Serializer<std::string> {
  static void Load(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error(std::string("expected a string, got ") + JsonTypeName(j));
    v = j.get<std::string>();
  }
  static Json Save(const std::string& v) { return v; }
};

template <>
struct Serializer<Vec2> {
  static void Load(Vec2& v, const Json& j, LoadContext& ctx);
  static Json Save(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Serializer<Vec3> {
  static void Load(Vec3& v, const Json& j, LoadContext& ctx);
  static Json Save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Serializer<Color> {
  static void Load(Color& v, const Json& j, LoadContext& ctx);
  static Json Save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct Serializer<std::vector<T>> {
  static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error(std::string("expected a list, got ") + JsonTypeName(j));
    // Elements must not move after a reference fixup took their address.
    v.clear();
    v.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      v.emplace_back();
      Serializer<T>::Load(v.back(), j[i], ctx);
    }
  }
  static Json Save(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(Serializer<T>::Save(e));
    return a;
  }
};

template <class T>
struct Serializer<std::map<std::string, T>> {
  static void Load(std::map<std::string, T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error(std::string("expected an object, got ") + JsonTypeName(j));
    v.clear();
    for (auto& [k, e] : j.items()) {
      LoadContext::Scope s(ctx, k);
      Serializer<T>::Load(v[k], e, ctx);
    }
  }
  static Json Save(const std::map<std::string, T>& v) {
    Json o = Json::object();
    for (auto& [k, e] : v) o[k] = Serializer<T>::Save(e);
    return o;
  }
};

/// References to objects ("Path") and components ("Path:Type" or just "Path").
template <class T>
struct Serializer<Ref<T>> {
  static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Error(std::string("expected a reference path, got ") + JsonTypeName(j));
    std::string text = j.get<std::string>();
    if (text.empty()) return;
    SceneObject* base = ctx.currentObject;
    std::string where = ctx.file() + ": " + ctx.Where();
    Ref<T>* target = &v;
    ctx.AddFixup([target, base, text, where](LoadContext& c) { Resolve(*target, base, text, where, c); });
  }
  static Json Save(const Ref<T>& v) {
    T* p = v.Get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return ObjectPathOf(p);
    else return ComponentPathOf(p);
  }

 private:
  static void Resolve(Ref<T>& v, SceneObject* base, const std::string& text, const std::string& where,
                      LoadContext& c) {
    std::string objPath = text, typeName;
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
      objPath = text.substr(0, colon);
      typeName = text.substr(colon + 1);
    }
    std::string err;
    SceneObject* o = ResolveObjectPath(base, c.rootObject, objPath.empty() ? "." : objPath, &err);
    if (!o) {
      if (SceneReferenceMayWait(c, objPath)) return;
      return c.ErrorWithPlace(where + ": dangling reference '" + text + "': " + err);
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      v = Ref<T>(o);
    } else {
      Component* comp = FindComponentOn(o, typeName, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
      if (!comp)
        return c.ErrorWithPlace(where + ": dangling reference '" + text + "': no " +
                       (typeName.empty() ? std::string("matching") : typeName) + " component on " + ObjectPathOf(o));
      v = Ref<T>(dynamic_cast<T*>(comp));
    }
  }
};

template <class T>
struct Serializer<AssetRef<T>> {
  static void Load(AssetRef<T>& v, const Json& j, LoadContext& ctx) {
    v.Set({}, nullptr);
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Error(std::string("expected an asset name, got ") + JsonTypeName(j));
    std::string name = j.get<std::string>();
    if (name.empty()) return;
    std::string err;
    Asset* a = Assets::Find(T::kAssetKind, name, &err);
    T* typed = dynamic_cast<T*>(a);
    if (!typed) {
      ctx.Error(a ? "asset '" + name + "' is not a " + std::string(T::kAssetKind) : "missing " + std::string(T::kAssetKind) + " '" + name + "': " + err);
      v.Set(std::move(name), nullptr);
      return;
    }
    v.Set(std::move(name), typed);
  }
  static Json Save(const AssetRef<T>& v) { return v.name().empty() ? Json(nullptr) : Json(v.name()); }
};

namespace detail {
template <class T>
struct KeptKind : std::false_type {};
template <class T>
struct KeptKind<AssetRef<T>> : std::true_type {};
template <class T>
struct ElementsOf {};
template <class T>
struct ElementsOf<std::vector<T>> {
  using type = T;
};
template <class T>
struct ElementsOf<std::map<std::string, T>> {
  using type = T;
};
}  // namespace detail

template <class M>
bool KeepsWholeValue(int depth) {
  // What the general forms above load whole. A reference resolves against each copy's own
  // objects; a shared pointer would hand every copy the same thing; other forms are not known.
  if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string> ||
                std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Color> ||
                detail::KeptKind<M>::value) {
    return true;
  } else if constexpr (requires { typename detail::ElementsOf<M>::type; }) {
    return KeepsWholeValue<typename detail::ElementsOf<M>::type>(depth);
  } else if constexpr (Described<M> && requires { Serializer<M>::kGeneral; }) {
    // A record loads into the member's own defaults; the kept copy carries them too.
    if (depth >= 8) return false;
    for (const FieldInfo& f : TypeOf<M>().fields)
      if (!f.keepable || !f.keepable(depth + 1)) return false;
    return true;
  } else {
    return false;
  }
}

}  // namespace tc

/// Names the values of an enumeration for the data format: TC_ENUM(Affinity, Player, Enemy, Neutral).
#define TC_ENUM(E, ...)                                                                 \
  inline const ::tc::EnumTable& TcEnumTable(E*) {                                       \
    using enum E;                                                                       \
    static const ::tc::EnumTable table = ::tc::EnumTable::Make<E>(#E, #__VA_ARGS__, {__VA_ARGS__}); \
    return table;                                                                       \
  }
