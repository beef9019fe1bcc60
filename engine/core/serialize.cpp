/*
 * Implements the non-template half of JSON loading and saving: walking a record's fields, reading
 * vectors, colours and call arguments, and turning reference paths into objects. A load runs in
 * two phases. LoadFields hands each JSON value to its field's loader while the LoadContext tracks
 * the path for error text, and references queue as fixups. ResolveFixups must run after the
 * objects they name exist, since it looks them up by path. Bad input is recorded as an error and
 * loading goes on, so one pass can report several mistakes.
 */
#include "engine/core/serialize.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace tc {

// Splits at commas and trims each piece, so "Player, Enemy" gives "Player" and "Enemy". Empty
// pieces are kept, because Make pairs names with values by position.
std::vector<std::string> EnumTable::SplitNames(const char* names) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = names;; ++p) {
    // The terminator is handled like a comma so that the last name is flushed too, before the loop
    // ends.
    if (*p == ',' || *p == 0) {
      size_t b = cur.find_first_not_of(" \t\n");
      size_t e = cur.find_last_not_of(" \t\n");
      out.push_back(b == std::string::npos ? std::string() : cur.substr(b, e - b + 1));
      cur.clear();
      if (*p == 0) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

// The first entry wins when two names share a value. The pointer leads into the table, and null
// makes Save write the plain number instead.
const std::string* EnumTable::NameOf(int value) const {
  for (auto& [n, v] : entries)
    if (v == value) return &n;
  return nullptr;
}

// Matches exactly, including case; `value` is left untouched when the name is unknown.
bool EnumTable::ValueOf(std::string_view name, int& value) const {
  for (auto& [n, v] : entries)
    if (n == name) {
      value = v;
      return true;
    }
  return false;
}

std::string EnumTable::Expected() const {
  std::string s;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) s += ", ";
    s += entries[i].first;
  }
  return s;
}

bool LoadContext::sceneRootsOptional = false;

void LoadContext::Error(std::string_view what) {
  errors_.push_back(file_ + ": " + Where() + ": " + std::string(what));
}

// Builds the text from the open scopes: key "objects", index 0, key "layer" give
// "/objects/0/layer". With no scope open it is "/".
std::string LoadContext::Where() const {
  if (path_.empty()) return "/";
  std::string s;
  for (const Step& p : path_) {
    s += '/';
    if (p.index == kNoIndex) s += p.key;
    else s += std::to_string(p.index);
  }
  return s;
}

void LoadContext::AddFixup(std::function<void(LoadContext&)> fixup) { fixups_.push_back(std::move(fixup)); }

// Wraps each nested fixup so that it runs with rootObject set to the nested copy's root, then
// restores the outer one. If a load is adopted twice, the innermost wrapper sets its root last, so
// each reference still resolves against its own copy.
void LoadContext::AdoptFixups(LoadContext& inner, SceneObject* root) {
  for (auto& f : inner.fixups_)
    fixups_.push_back([fixup = std::move(f), root](LoadContext& c) {
      SceneObject* saved = c.rootObject;
      c.rootObject = root;
      fixup(c);
      c.rootObject = saved;
    });
  inner.fixups_.clear();
}

void LoadContext::ResolveFixups() {
  // The queue is moved out first, so a fixup that queues another cannot disturb this loop; the new
  // one stays pending for a later call.
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) f(*this);
}

SceneObject* ResolveObjectPath(SceneObject* base, SceneObject* root, std::string_view path, std::string* error) {
  if (path.empty() || path == ".") {
    if (!base && error) *error = "no object to start from";
    return base;
  }
  if (path.front() == '/') {
    std::string_view rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    SceneObject* top = nullptr;
    // The given root is tried before the world's roots, so a template's own "/A/B" stays inside it
    // even when the scene also has a root "A".
    if (root && root->name == first) top = root;
    // The current world is only the fallback; a base object's own world takes precedence.
    World* w = World::CurrentOrNull();
    if (!top && base) w = &base->world();
    if (!top && w) top = w->FindRoot(first);
    if (!top) {
      if (error) *error = "no root object '" + std::string(first) + "'";
      return nullptr;
    }
    if (slash == std::string_view::npos) return top;
    SceneObject* o = top->Find(rest.substr(slash + 1));
    if (!o && error) *error = "no object at '" + std::string(path) + "'";
    return o;
  }
  if (!base) {
    if (error) *error = "a relative path needs an object to start from";
    return nullptr;
  }
  SceneObject* o = base->Find(path);
  if (!o && error) *error = "no object at '" + std::string(path) + "' from " + base->Path();
  return o;
}

bool SceneReferenceMayWait(const LoadContext& ctx, const std::string& path) {
  if (!LoadContext::sceneRootsOptional || path.empty() || path.front() != '/') return false;
  size_t slash = path.find('/', 1);
  // Takes the first name only: "/A/B" gives "A". A path into the template's own root may not wait,
  // so a broken one is still reported.
  std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  return !ctx.rootObject || ctx.rootObject->name != first;
}

std::string ObjectPathOf(const SceneObject* o) { return o ? o->Path() : std::string(); }

std::string ComponentPathOf(const Component* c) {
  return c ? c->object().Path() + ":" + c->Type().name : std::string();
}

// Returns the first match in component order. An empty type name leaves the choice to `accept`
// alone; `o` must not be null.
Component* FindComponentOn(SceneObject* o, std::string_view typeName, const std::function<bool(Component*)>& accept) {
  for (auto& c : o->components())
    if (accept(c.get()) && (typeName.empty() || c->Type().IsA(typeName))) return c.get();
  return nullptr;
}

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Walks the JSON's keys rather than the type's fields, so a field absent from the JSON keeps the
// value it already had.
void LoadFields(const TypeInfo& type, void* obj, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skipKeys) {
  for (auto& [key, value] : j.items()) {
    bool skip = false;
    for (auto k : skipKeys) skip = skip || k == key;
    if (skip) continue;
    // Entered before the look-up, so the unknown-field error also names the key in its path.
    LoadContext::Scope s(ctx, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      ctx.Error("unknown field '" + key + "' of " + type.name);
      continue;
    }
    f->load(obj, value, ctx);
  }
}

Json SaveFields(const TypeInfo& type, const void* obj) {
  Json o = Json::object();
  for (auto& f : type.fields) o[f.name] = f.save(obj);
  return o;
}

// `kind` is set even when reading fails, so callers must go by the result. None accepts any JSON,
// and Float takes whole numbers, but Int refuses 3.0 because it is stored as a float.
bool ArgFromJson(const Json& j, ArgKind kind, MethodArg& out, std::string* error) {
  out.kind = kind;
  auto fail = [&](const char* what) {
    if (error) *error = std::string("expected ") + what + " argument, got " + JsonTypeName(j);
    return false;
  };
  switch (kind) {
    case ArgKind::None: return true;
    case ArgKind::Int:
      if (!j.is_number_integer()) return fail("a whole-number");
      if (!JsonIntegerFits<int>(j)) {
        if (error) *error = "expected a whole-number argument that fits an int, got " + j.dump();
        return false;
      }
      out.i = j.get<int>();
      return true;
    case ArgKind::Float:
      if (!j.is_number()) return fail("a number");
      if (!JsonNumberFits<float>(j)) {
        if (error) *error = "number argument out of range: " + j.dump();
        return false;
      }
      out.f = j.get<float>();
      return true;
    case ArgKind::String:
      if (!j.is_string()) return fail("a string");
      out.s = j.get<std::string>();
      return true;
    case ArgKind::Bool:
      if (!j.is_boolean()) return fail("a true/false");
      out.b = j.get<bool>();
      return true;
  }
  return false;
}

namespace {
// Writes only as many floats as the list holds, so the caller's initial values serve as defaults:
// [1, 2] for a Vec3 leaves z at 0. A failure midway may leave `out` partly written, which is why
// callers copy it only on success.
bool NumberList(const Json& j, size_t minN, size_t maxN, float* out, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN) {
    ctx.Error(std::string("expected ") + what + ", got " + JsonTypeName(j));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + what + ", got a list with " + JsonTypeName(j[i]));
      return false;
    }
    if (!JsonNumberFits<float>(j[i])) {
      ctx.Error(std::string("expected ") + what + ", got a number out of range: " + j[i].dump());
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void Serializer<Vec2>::Load(Vec2& v, const Json& j, LoadContext& ctx) {
  float f[2] = {0, 0};
  if (NumberList(j, 2, 2, f, ctx, "[x, y]")) v = {f[0], f[1]};
}

void Serializer<Vec3>::Load(Vec3& v, const Json& j, LoadContext& ctx) {
  float f[3] = {0, 0, 0};
  if (NumberList(j, 2, 3, f, ctx, "[x, y] or [x, y, z]")) v = {f[0], f[1], f[2]};
}

void Serializer<Color>::Load(Color& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa", as art tools write them.
    std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Two digits make one channel: "#ff8000" gives 255, 128 and 0, each divided by 255, and alpha
    // stays 1 without a fourth pair. A wrong length or a non-hex digit falls through to the error,
    // leaving the colour unchanged.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hex(s[i + 1]), lo = i + 2 < s.size() ? hex(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
      }
    }
    ctx.Error("expected a colour [r, g, b, a] or \"#rrggbb\", got '" + s + "'");
    return;
  }
  float f[4] = {1, 1, 1, 1};
  if (NumberList(j, 3, 4, f, ctx, "a colour [r, g, b] or [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

}  // namespace tc
