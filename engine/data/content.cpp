/*
 * Turns JSON files under a content root into templates, data assets, project settings and scenes
 * of live objects. SetRoot registers the look-ups by which Assets reaches FindTemplate and
 * FindData, and one shared state caches what they load. BuildObject walks a description
 * recursively, and a template that once built without complaint is afterwards built by
 * BuildPlanned from a prepared form. Errors and unresolved references gather in a LoadContext; the
 * outermost load resolves the references once its objects exist, and Report logs the errors. The
 * root must be set before anything is looked up, and layers must be known before objects name
 * them.
 */
#include "engine/data/content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/data/data_asset.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

// The single store behind the Content functions. Its maps own the templates and assets, while
// look-ups hand out raw pointers that last until SetRoot clears the maps. The std::less<>
// comparators allow a search by string_view without making a string.
struct ContentState {
  std::string root;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> data;
  // Names of data assets whose load is still under way further up the call stack; FindData uses it
  // to stop reference loops.
  std::set<std::string, std::less<>> dataLoading;
  std::map<std::string, std::string, std::less<>> scenes;  // scene name -> file
  struct KeptJson {
    std::string text;
    std::shared_ptr<const Json> json;
  };
  std::map<std::string, KeptJson, std::less<>> kept;  // path -> the text last parsed and its tree
  std::vector<std::string> reported;
};

// A function-local static is made on first use, so callers don't depend on the order in which
// globals are initialised.
ContentState& State() {
  static ContentState state;
  return state;
}

// Templates placed inside templates nest; a loop in them would never end.
constexpr int kMaxTemplateDepth = 16;
// Counts the placements now being built inside one another; BuildObject and BuildPlanned both
// raise and lower it. The check comes before the increment, so the sixteenth nested placement sees
// 15 and goes ahead, and the seventeenth sees 16 and is refused.
int gTemplateDepth = 0;

// A template's JSON with every look-up done: which class each component is, which field each
// key loads, the layer's number, the transform's values. Building from it makes the same calls
// in the same order as building from the JSON (the same objects, components, field loads,
// reference fixups and load-path scopes), only without finding anything by name again.
struct FieldPlan {
  // The key and value pointers lead into the template's own JSON, so a plan is valid only while
  // that tree is neither changed nor moved.
  const FieldInfo* field;
  const std::string* key;  // for the load path a reference records
  const Json* value;
  // Only makes the value a candidate: BuildPlanned still requires a load with no new error and no
  // new pending fixup before it keeps one.
  bool keepable = false;
  // The value the first build from this form loaded, copied into later copies while the assets
  // it may point at are the same.
  mutable std::shared_ptr<const void> kept;
  // Assets::Generation() at the time the value was kept. A different number now means the value
  // must be loaded again. Mutable, because plans are passed as const while they build.
  mutable uint64_t keptGeneration = 0;
};

struct ComponentPlan {
  const Registry::Entry* entry;
  std::vector<FieldPlan> fields;
  // Empty when the JSON has no such key, in which case SetEnabled isn't called at all; that
  // differs from a stored false.
  std::optional<bool> enabled;
};

// An empty optional or null pointer means the key was absent, so the build leaves alone whatever
// the new object or the placed template already has.
struct ObjectPlan {
  // Kept so that BuildPlanned can hand the same description back to BuildObject when templates
  // nest too deep.
  const Json* node = nullptr;
  const ObjectTemplate* placed = nullptr;  // the template this node places, if any
  std::string name = "Object";
  bool setsName = false;
  const std::string* tag = nullptr;
  std::optional<int> layer;
  std::optional<Vec3> position;
  std::optional<float> rotation;
  std::optional<Vec2> scale2;  // [x, y] keeps the object's own z scale
  std::optional<Vec3> scale3;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
  const Json* set = nullptr;
  std::optional<bool> active;
};

// Templates read from the content folder keep their prepared form. Others (made in code) may
// have their JSON changed between builds, so they are always built from it.
class ContentTemplate : public ObjectTemplate {
 public:
  // Null until a build from the JSON has finished without errors and Prepare has accepted the
  // description.
  std::unique_ptr<ObjectPlan> plan;
  // Remembers that Prepare refused this template, so that later builds don't try it again each
  // time.
  bool unplannable = false;
};

// While this is false, existing plans are neither used nor dropped; they serve again once it is
// turned back on.
bool gBuildPlans = true;
size_t gPlannedBuilds = 0;

std::pair<int, int> LineColumn(const std::string& text, size_t offset) {
  int line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// Serves the cached template or reads templates/<name>.json and caches it. Failures aren't cached,
// so a later look-up tries the file again.
Asset* FindTemplate(std::string_view name, std::string* error) {
  auto& s = State();
  if (auto it = s.templates.find(name); it != s.templates.end()) return it->second.get();
  std::string path = Content::PathOf("templates/" + std::string(name) + ".json");
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // With an error_code, exists() doesn't throw; a set code means the check itself failed, a
    // clear one that there is no such file.
    if (error) *error = ec ? "cannot look for template file " + path + ": " + ec.message() : "no template file " + path;
    return nullptr;
  }
  // Only the JSON is read here and nothing is built, so a template that contains itself loads
  // normally; the depth count catches the loop at build time.
  LoadContext ctx(path);
  auto json = Content::ReadJson(path, ctx);
  if (!json || !json->is_object()) {
    if (json) ctx.Error("a template holds one object description");
    Content::Report(ctx);
    if (error) *error = "template file " + path + " could not be read";
    return nullptr;
  }
  // The derived type is what lets BuildTemplateRoot recognise this template as one that may carry
  // a plan.
  auto t = std::make_unique<ContentTemplate>();
  t->assetName = std::string(name);
  t->root = std::move(*json);
  t->file = path;
  // Taken before the move, since the unique_ptr gives up its pointer to the map.
  ObjectTemplate* raw = t.get();
  s.templates.emplace(std::string(name), std::move(t));
  return raw;
}

// Works like FindTemplate, but the asset's fields are loaded at once, and that can lead back here
// for other assets before this one is in the cache.
Asset* FindData(std::string_view name, std::string* error) {
  auto& s = State();
  if (auto it = s.data.find(name); it != s.data.end()) return it->second.get();
  // If a refers to b and b to a, both names are in the set when a is asked for again. It isn't in
  // the cache yet, so without this test the loads would recurse without end.
  if (s.dataLoading.count(name)) {
    if (error) *error = "data asset '" + std::string(name) + "' refers to itself through its references";
    return nullptr;
  }
  std::string path = Content::PathOf("data/" + std::string(name) + ".json");
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (error) *error = ec ? "cannot look for data file " + path + ": " + ec.message() : "no data file " + path;
    return nullptr;
  }
  LoadContext ctx(path);
  auto json = Content::ReadJson(path, ctx);
  if (!json) {
    Content::Report(ctx);
    if (error) *error = "data file " + path + " could not be read";
    return nullptr;
  }
  // Marked just for the length of the load and unmarked before the result is looked at, so a
  // failed load doesn't leave the name blocked.
  s.dataLoading.insert(std::string(name));
  std::unique_ptr<Asset> asset = LoadDataAsset(*json, name, ctx);
  s.dataLoading.erase(std::string(name));
  // Reported before the null test, so complaints are logged both for an asset that came out null
  // and for one that loaded with bad fields.
  Content::Report(ctx);
  if (!asset) {
    if (error) *error = "data file " + path + " names no known data class";
    return nullptr;
  }
  Asset* raw = asset.get();
  s.data.emplace(std::string(name), std::move(asset));
  return raw;
}

}  // namespace

// Returns null only when the class can't be determined. Errors in single fields stay in ctx and
// the asset is still returned, so callers must look at ctx as well as at the pointer.
std::unique_ptr<Asset> LoadDataAsset(const Json& json, std::string_view name, LoadContext& ctx) {
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    ctx.Error("expected an object with a \"type\" naming the data class");
    return nullptr;
  }
  std::string typeName = json["type"].get<std::string>();
  const Registry::Entry* e = Registry::Find(typeName);
  // A registered name isn't enough: component classes share the registry, and only an entry with
  // makeAsset can be created here.
  if (!e || !e->makeAsset) {
    LoadContext::Scope sc(ctx, "type");
    ctx.Error("unknown data class '" + typeName + "'");
    return nullptr;
  }
  std::unique_ptr<Asset> asset = e->makeAsset();
  asset->assetName = std::string(name);
  LoadFields(*e->type, asset.get(), json, ctx, {"type"});
  ctx.ResolveFixups();
  return asset;
}

namespace {

// Rebuilds the name index from scratch, parsing each scene file for its name. When two files give
// the same name, the one later in ListJson's sorted order wins.
void IndexScenes() {
  auto& s = State();
  s.scenes.clear();
  for (const std::string& rel : Content::ListJson("scenes")) {
    std::string path = Content::PathOf("scenes/" + rel + ".json");
    // For "world/one" the fallback is "one", without the folder. The context below is never
    // reported: a broken file is still indexed under its file name, and LoadScene reports its
    // errors when it is asked for.
    std::string name = fs::path(rel).filename().string();
    // A scene may carry its own display name; the file name is the fallback.
    LoadContext ctx(path);
    if (auto json = Content::ReadJson(path, ctx); json && json->is_object() && json->contains("name") &&
                                                  (*json)["name"].is_string())
      name = (*json)["name"].get<std::string>();
    s.scenes[name] = path;
  }
}

// Each value starts from what the object has now and is written back through its setter. Absent
// keys make no call, so a placed template keeps its own transform.
void ApplyTransform(SceneObject* o, const Json& node, LoadContext& ctx) {
  if (auto it = node.find("position"); it != node.end()) {
    LoadContext::Scope sc(ctx, "position");
    Vec3 p = o->localPosition();
    Serializer<Vec3>::Load(p, *it, ctx);
    o->SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    LoadContext::Scope sc(ctx, "rotation");
    float r = o->localRotation();
    Serializer<float>::Load(r, *it, ctx);
    o->SetLocalRotation(r);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    LoadContext::Scope sc(ctx, "scale");
    Vec3 sc3 = o->localScale();
    // Two numbers set x and y only: [2, 3] on an object with scale (1, 1, 5) gives (2, 3, 5).
    if (it->is_array() && it->size() == 2) {
      Vec2 s2;
      Serializer<Vec2>::Load(s2, *it, ctx);
      sc3 = {s2.x, s2.y, sc3.z};
    } else {
      Serializer<Vec3>::Load(sc3, *it, ctx);
    }
    o->SetLocalScale(sc3);
  }
}

// Runs after the object exists or its template has been placed, so the keys given here override
// the template's values and the rest stay.
void ApplyHeader(SceneObject* o, const Json& node, LoadContext& ctx) {
  if (auto it = node.find("name"); it != node.end()) {
    LoadContext::Scope sc(ctx, "name");
    Serializer<std::string>::Load(o->name, *it, ctx);
  }
  if (auto it = node.find("tag"); it != node.end()) {
    LoadContext::Scope sc(ctx, "tag");
    Serializer<std::string>::Load(o->tag, *it, ctx);
  }
  if (auto it = node.find("layer"); it != node.end()) {
    LoadContext::Scope sc(ctx, "layer");
    if (!it->is_string()) {
      ctx.Error(std::string("expected a layer name, got ") + JsonTypeName(*it));
    } else {
      // Names are looked up in the current project settings, so those must be loaded first. An
      // unknown name is reported and leaves the layer as it was.
      int index = ProjectSettings::Current().LayerIndex(it->get<std::string>());
      if (index < 0) ctx.Error("unknown layer '" + it->get<std::string>() + "'");
      else o->layer = index;
    }
  }
  ApplyTransform(o, node, ctx);
}

void LoadComponent(SceneObject* o, const Json& cj, LoadContext& ctx) {
  if (!cj.is_object()) return ctx.Error(std::string("expected a component object, got ") + JsonTypeName(cj));
  auto t = cj.find("type");
  if (t == cj.end() || !t->is_string()) return ctx.Error("a component needs a \"type\"");
  std::string typeName = t->get<std::string>();
  const Registry::Entry* e = Registry::Find(typeName);
  if (!e || !e->makeComponent) {
    LoadContext::Scope sc(ctx, "type");
    return ctx.Error("unknown component type '" + typeName + "'");
  }
  // The component is attached before its fields load, so it stays on the object even when some of
  // them fail.
  Component* c = o->AddComponent(e->makeComponent());
  SceneObject* before = ctx.currentObject;
  // Tells field loads which object they belong to. The earlier value is saved and put back,
  // because loads can nest.
  ctx.currentObject = o;
  LoadFields(*e->type, c, cj, ctx, {"type", "enabled"});
  ctx.currentObject = before;
  // Done after the fields, so SetEnabled acts on a component that already has its loaded values.
  if (auto en = cj.find("enabled"); en != cj.end()) {
    LoadContext::Scope sc(ctx, "enabled");
    bool on = true;
    Serializer<bool>::Load(on, *en, ctx);
    c->SetEnabled(on);
  }
}

// "set": {"Child/Path:Type.field": value} overrides fields of a placed template.
void ApplyOverrides(SceneObject* root, const Json& set, LoadContext& ctx) {
  // Each key stands alone: a bad one is reported under its own path and skipped, and the others
  // still apply.
  if (!set.is_object()) return ctx.Error(std::string("expected an object of overrides, got ") + JsonTypeName(set));
  for (auto& [key, value] : set.items()) {
    LoadContext::Scope sc(ctx, key);
    // "Arm/Hand:Sprite.color" splits into the path "Arm/Hand", the type "Sprite" and the field
    // "color". Without a colon the path is empty and the root itself is the target. The dot is
    // sought only after the colon, so dots in the path do no harm.
    std::string objPath, rest = key;
    if (auto colon = key.find(':'); colon != std::string::npos) {
      objPath = key.substr(0, colon);
      rest = key.substr(colon + 1);
    }
    auto dot = rest.find('.');
    if (dot == std::string::npos) {
      ctx.Error("an override is \"[Path:]Type.field\"");
      continue;
    }
    std::string typeName = rest.substr(0, dot), field = rest.substr(dot + 1);
    SceneObject* target = objPath.empty() ? root : root->Find(objPath);
    if (!target) {
      ctx.Error("no object '" + objPath + "' in " + root->Path());
      continue;
    }
    // The predicate accepts any component, so the type name alone decides the match.
    Component* c = FindComponentOn(target, typeName, [](Component*) { return true; });
    if (!c) {
      ctx.Error("no " + typeName + " on " + target->Path());
      continue;
    }
    // Tested before the field look-up, since it goes through SetEnabled, just as in LoadComponent.
    if (field == "enabled") {
      bool on = true;
      Serializer<bool>::Load(on, value, ctx);
      c->SetEnabled(on);
      continue;
    }
    const FieldInfo* f = c->Type().FindField(field);
    if (!f) {
      ctx.Error("unknown field '" + field + "' of " + c->Type().name);
      continue;
    }
    SceneObject* before = ctx.currentObject;
    // The object that holds the component, not the root, so the value loads as if it stood in that
    // component's own description.
    ctx.currentObject = target;
    f->load(c, value, ctx);
    ctx.currentObject = before;
  }
}

// BuildObject reports keys outside this set, and Prepare refuses them. A new key has to be added
// here and handled in BuildObject, Prepare and BuildPlanned alike. "comment" is accepted and has
// no effect.
const std::set<std::string, std::less<>>& ObjectKeys() {
  static const std::set<std::string, std::less<>> keys = {"name",     "tag",   "layer",      "active",   "position",
                                                          "rotation", "scale", "components", "children", "template",
                                                          "set",      "comment"};
  return keys;
}

// Whether a transform value reads cleanly, and its value.
template <class T>
bool ReadsCleanly(const Json& j, T& out) {
  // A throwaway context, so that a failed trial doesn't add errors to the load in progress.
  LoadContext check;
  Serializer<T>::Load(out, j, check);
  return check.ok();
}

// Fills `plan` from an object description that has just built without a complaint. False when
// anything in it would need the JSON build (then the template is always built from its JSON).
bool Prepare(const Json& node, ObjectPlan& plan) {
  // A false return can leave the plan half filled; the caller then has to throw it away.
  if (!node.is_object()) return false;
  plan.node = &node;
  for (auto& [key, value] : node.items())
    if (!ObjectKeys().count(key)) return false;
  if (auto t = node.find("template"); t != node.end()) {
    if (!t->is_string()) return false;
    // Resolved once, so later builds go straight to the template without a look-up by name.
    plan.placed = Assets::Find<ObjectTemplate>(t->get_ref<const std::string&>());
    if (!plan.placed) return false;
  }
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) return false;
    plan.setsName = true;
    plan.name = it->get<std::string>();
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (!it->is_string()) return false;
    // Points at the string inside the JSON instead of copying it.
    plan.tag = &it->get_ref<const std::string&>();
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (!it->is_string()) return false;
    const int index = ProjectSettings::Current().LayerIndex(it->get_ref<const std::string&>());
    if (index < 0) return false;
    plan.layer = index;
  }
  if (auto it = node.find("position"); it != node.end()) {
    Vec3 p;
    if (!ReadsCleanly(*it, p)) return false;
    plan.position = p;
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    float r = 0;
    if (!ReadsCleanly(*it, r)) return false;
    plan.rotation = r;
  }
  if (auto it = node.find("scale"); it != node.end()) {
    if (it->is_array() && it->size() == 2) {
      Vec2 s2;
      if (!ReadsCleanly(*it, s2)) return false;
      plan.scale2 = s2;
    } else {
      Vec3 s3;
      if (!ReadsCleanly(*it, s3)) return false;
      plan.scale3 = s3;
    }
  }
  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array()) return false;
    for (const Json& cj : *comps) {
      if (!cj.is_object()) return false;
      auto t = cj.find("type");
      if (t == cj.end() || !t->is_string()) return false;
      ComponentPlan& cp = plan.components.emplace_back();
      cp.entry = Registry::Find(t->get_ref<const std::string&>());
      if (!cp.entry || !cp.entry->makeComponent) return false;
      for (auto& [key, value] : cj.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          // Anything but a plain true or false is left to the JSON build and its serializer.
          if (!value.is_boolean()) return false;
          cp.enabled = value.get<bool>();
          continue;
        }
        const FieldInfo* f = cp.entry->type->FindField(key);
        if (!f) return false;
        cp.fields.push_back({f, &key, &value, f->keepable && f->keepable(0), nullptr, 0});
      }
    }
  }
  if (auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) return false;
    // Sized once before the recursion, so the references to single children stay valid while they
    // are filled.
    plan.children.resize(kids->size());
    for (size_t i = 0; i < kids->size(); ++i)
      if (!Prepare((*kids)[i], plan.children[i])) return false;
  }
  if (auto set = node.find("set"); set != node.end()) {
    if (!set->is_object()) return false;
    // Stays as JSON, because the objects and components it names exist only in a built copy;
    // ApplyOverrides looks them up on each build.
    plan.set = &*set;
  }
  if (auto active = node.find("active"); active != node.end()) {
    if (!active->is_boolean()) return false;
    plan.active = active->get<bool>();
  }
  return true;
}

// Declared early because it and BuildPlanned call each other for templates within templates.
SceneObject* BuildTemplateRoot(World& world, const ObjectTemplate& tmpl, SceneObject* parent, LoadContext& ctx);

// BuildObject's steps, in its order, from a prepared description.
SceneObject* BuildPlanned(World& world, const ObjectPlan& plan, SceneObject* parent, LoadContext& ctx) {
  SceneObject* o = nullptr;
  if (plan.placed) {
    // Too deep: the JSON build says so in its own words.
    if (gTemplateDepth >= kMaxTemplateDepth) return BuildObject(world, *plan.node, parent, ctx);
    ObjectTemplate& tmpl = const_cast<ObjectTemplate&>(*plan.placed);
    ++gTemplateDepth;
    // A context of its own, so errors inside the placed template name that template's file and not
    // the one that places it.
    LoadContext inner(tmpl.file);
    o = BuildTemplateRoot(world, tmpl, parent, inner);
    ctx.AdoptFixups(inner, o);
    if (!tmpl.errorsReported) {
      Content::Report(inner);
      tmpl.errorsReported = !LoadContext::sceneRootsOptional;
    }
    --gTemplateDepth;
    if (!o) return nullptr;
    // Without a name of its own, the placed copy keeps the one its template gave it.
    if (plan.setsName) o->name = plan.name;
  } else {
    o = world.CreateObject(plan.name, parent);
  }
  if (plan.tag) o->tag = *plan.tag;
  if (plan.layer) o->layer = *plan.layer;
  if (plan.position) o->SetLocalPosition(*plan.position);
  if (plan.rotation) o->SetLocalRotation(*plan.rotation);
  if (plan.scale2) o->SetLocalScale({plan.scale2->x, plan.scale2->y, o->localScale().z});
  else if (plan.scale3) o->SetLocalScale(*plan.scale3);

  if (!plan.components.empty()) {
    // The load path is kept as the JSON build keeps it: references record it for their messages.
    LoadContext::Scope sc(ctx, "components");
    for (size_t i = 0; i < plan.components.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      const ComponentPlan& cp = plan.components[i];
      Component* c = o->AddComponent(cp.entry->makeComponent());
      SceneObject* before = ctx.currentObject;
      ctx.currentObject = o;
      for (const FieldPlan& f : cp.fields) {
        // A value kept by an earlier build is copied straight in, with no parsing, as long as the
        // asset generation hasn't moved on.
        if (f.kept && f.keptGeneration == Assets::Generation()) {
          f.field->put(f.field->at(c), f.kept.get());
          continue;
        }
        LoadContext::Scope sf(ctx, *f.key);
        // Counted before the load, because ctx may already hold entries from other fields. A new
        // pending fixup means the value isn't final yet and belongs to this copy alone, so it must
        // not be shared.
        const size_t errorsBefore = ctx.errors().size(), fixupsBefore = ctx.PendingFixups();
        f.field->load(c, *f.value, ctx);
        if (f.keepable && ctx.errors().size() == errorsBefore && ctx.PendingFixups() == fixupsBefore) {
          f.kept = f.field->keep(f.field->at(c));
          f.keptGeneration = Assets::Generation();
        }
      }
      ctx.currentObject = before;
      if (cp.enabled) c->SetEnabled(*cp.enabled);
    }
  }
  if (!plan.children.empty()) {
    LoadContext::Scope sc(ctx, "children");
    for (size_t i = 0; i < plan.children.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      // The result is ignored on purpose of the format: a child that can't be built has left its
      // error, and its siblings still build.
      BuildPlanned(world, plan.children[i], o, ctx);
    }
  }
  // Follows components and children, since overrides may name either; before that there would be
  // nothing to find.
  if (plan.set) {
    LoadContext::Scope sc(ctx, "set");
    ApplyOverrides(o, *plan.set, ctx);
  }
  if (plan.active) o->SetActive(*plan.active);
  return o;
}

// Builds a template's root into `ctx` (a context of the template's own file): from its prepared
// form once one exists, else from its JSON, preparing the form when that build was clean.
SceneObject* BuildTemplateRoot(World& world, const ObjectTemplate& tmpl, SceneObject* parent, LoadContext& ctx) {
  // Null when plans are off or the template was made in code. The cast removes const because the
  // plan is a cache that leaves the description itself unchanged.
  auto* kept = gBuildPlans ? dynamic_cast<ContentTemplate*>(const_cast<ObjectTemplate*>(&tmpl)) : nullptr;
  if (kept && kept->plan) {
    ++gPlannedBuilds;
    return BuildPlanned(world, *kept->plan, parent, ctx);
  }
  // ctx can arrive with errors already in it, so a clean build is one that adds none, not one that
  // leaves the list empty.
  const size_t errorsBefore = ctx.errors().size();
  SceneObject* o = BuildObject(world, tmpl.root, parent, ctx);
  if (kept && !kept->unplannable && o && ctx.errors().size() == errorsBefore) {
    auto plan = std::make_unique<ObjectPlan>();
    if (Prepare(tmpl.root, *plan)) kept->plan = std::move(plan);
    else kept->unplannable = true;
  }
  return o;
}

}  // namespace

void Content::SetBuildPlans(bool on) { gBuildPlans = on; }
size_t Content::PlannedBuilds() { return gPlannedBuilds; }

// Drops all cached content, which ends the life of templates and assets handed out earlier, so no
// pointer to them may be used afterwards. The root is set first because IndexScenes builds its
// paths from it.
void Content::SetRoot(const std::string& dir) {
  auto& s = State();
  s.root = dir;
  s.templates.clear();
  s.data.clear();
  s.kept.clear();
  Assets::SetProvider("template", FindTemplate, [] { return ListJson("templates"); });
  Assets::SetProvider("data", FindData, [] { return ListJson("data"); });
  IndexScenes();
}

const std::string& Content::Root() { return State().root; }

std::string Content::PathOf(std::string_view relative) { return (fs::path(State().root) / relative).string(); }

namespace {

bool ReadText(const std::string& path, std::string& text, LoadContext& ctx) {
  // Binary mode turns off newline translation, so byte offsets in parse errors and the comparison
  // in ReadJsonKept refer to the file's exact bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ctx.Error("cannot open the file");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  text = std::move(ss).str();
  return true;
}

}  // namespace

std::optional<Json> Content::ReadJson(const std::string& path, LoadContext& ctx) {
  std::string text;
  if (!ReadText(path, text, ctx)) return std::nullopt;
  return ParseJson(text, ctx);
}

// The result is shared, so a caller can go on using its tree after the cache entry has been
// replaced or cleared.
std::shared_ptr<const Json> Content::ReadJsonKept(const std::string& path, LoadContext& ctx) {
  std::string text;
  if (!ReadText(path, text, ctx)) return nullptr;
  // Reading the file is cheap next to parsing it; comparing the whole text (not a time stamp,
  // which may not change for an edit made within the same tick) catches every change.
  auto& kept = State().kept;
  if (auto it = kept.find(path); it != kept.end() && it->second.text == text) return it->second.json;
  std::optional<Json> json = ParseJson(text, ctx);
  if (!json) {
    // The old tree no longer matches the file, so it is dropped instead of being held for a text
    // that is gone.
    kept.erase(path);
    return nullptr;
  }
  auto tree = std::make_shared<const Json>(std::move(*json));
  kept[path] = {std::move(text), tree};
  return tree;
}

namespace {

// The parser's own tree builder, refusing nesting past a limit (every reader after it walks the
// tree recursively) and keeping the place of a failure instead of throwing it away.
class BoundedJsonBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit BoundedJsonBuilder(Json& root) : Base(root, /*allow_exceptions=*/false) {}

  // The base functions aren't virtual. sax_parse is a template over the handler's type, so these
  // hide the base versions and are called directly. Returning false stops the parse.
  bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
  bool end_object() { --depth_; return Base::end_object(); }
  bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
  bool end_array() { --depth_; return Base::end_array(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    failed = true;
    // 406 is the library's id for a number that overflows. Positions count from 1: a
    // five-character number ending at position 10 starts at 10 - 5 + 1 = 6.
    numberOverflow = e.id == 406;
    // A number too large is read whole before it is judged: point at its start.
    errorByte = numberOverflow && token.size() < position ? position - token.size() + 1 : position;
    message = e.what();
    // Keep the parser's own words after its "[json.exception...]" prefix.
    if (auto p = message.find("] "); p != std::string::npos) message = message.substr(p + 2);
    return false;
  }

  bool failed = false;
  bool tooDeep = false;
  bool numberOverflow = false;
  std::size_t errorByte = 0;
  std::string message;

 private:
  bool Enter() {
    // Raised before the comparison, so nesting exactly at the limit passes and one level more is
    // refused.
    if (++depth_ <= Content::kMaxJsonDepth) return true;
    // Stopping from a handler doesn't make the parser call parse_error, so this flag is the only
    // sign of the cause, and no position comes with it.
    tooDeep = true;
    return false;
  }
  int depth_ = 0;
};

// Where the nesting first passes the limit: brackets outside strings and comments.
size_t OffsetPastDepth(const std::string& text) {
  // Finds the place again by scanning the text, which the builder couldn't supply. Strings and
  // comments must be skipped as the parser skips them, or brackets inside them would shift the
  // count.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // Ends on the closing quote, which the outer loop then steps over. A backslash skips the
      // character after it, so an escaped quote doesn't end the string.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > Content::kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

std::optional<Json> Content::ParseJson(const std::string& text, LoadContext& ctx) {
  Json root;
  BoundedJsonBuilder builder(root);
  // Strict mode also rejects anything left over after the first value; comments in the text are
  // allowed.
  bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  if (ok && !builder.failed && !builder.tooDeep) return root;
  if (builder.tooDeep) {
    auto [line, col] = LineColumn(text, OffsetPastDepth(text));
    ctx.Error("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " + std::to_string(line) +
              ", column " + std::to_string(col));
  } else {
    // The builder's position counts from 1 and LineColumn takes an offset from 0, hence the
    // subtraction. Zero means no position was recorded and points at the start.
    auto [line, col] = LineColumn(text, builder.errorByte > 0 ? builder.errorByte - 1 : 0);
    ctx.Error(std::string(builder.numberOverflow ? "number out of range" : "malformed JSON") + " at line " +
              std::to_string(line) + ", column " + std::to_string(col) + ": " +
              (builder.message.empty() ? std::string("unreadable") : builder.message));
  }
  return std::nullopt;
}

std::vector<std::string> Content::ListJson(std::string_view relativeDir) {
  std::vector<std::string> out;
  fs::path dir = fs::path(State().root) / relativeDir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), dir);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order; sorting makes the result, and which of two equally
  // named scenes wins, repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Returns true only when there were no errors at all. On false, the settings that did load remain
// in force.
bool Content::LoadProjectSettings() {
  std::string path = PathOf("project.json");
  LoadContext ctx(path);
  auto json = ReadJson(path, ctx);
  ProjectSettings& p = ProjectSettings::Current();
  // Reset even when the file can't be read, so settings absent from it return to their defaults
  // instead of keeping earlier values.
  p = ProjectSettings();
  if (!json || !json->is_object()) {
    if (json) ctx.Error("expected an object");
    Report(ctx);
    return false;
  }
  // Layers first: the collision pairs name them, and JSON objects keep no key order.
  std::vector<std::pair<std::string, const Json*>> items;
  // The pointers lead into the parsed tree, which lives until the function returns.
  if (json->contains("layers")) items.emplace_back("layers", &(*json)["layers"]);
  for (auto& [key, value] : json->items())
    if (key != "layers") items.emplace_back(key, &value);
  for (auto& [key, valuePtr] : items) {
    const Json& value = *valuePtr;
    LoadContext::Scope sc(ctx, key);
    if (key == "layers") {
      std::vector<std::string> layers;
      Serializer<std::vector<std::string>>::Load(layers, value, ctx);
      if (layers.size() > static_cast<size_t>(ProjectSettings::kMaxLayers)) {
        ctx.Error("at most 16 layers; the rest are ignored");
        layers.resize(ProjectSettings::kMaxLayers);
      }
      // Keeps at least one layer in the list, whatever the file says.
      if (layers.empty()) layers.push_back("Default");
      p.layers = layers;
    } else if (key == "ignoreCollisions") {
      if (!value.is_array()) {
        ctx.Error("expected a list of [layer, layer] pairs");
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        LoadContext::Scope si(ctx, i);
        const Json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          ctx.Error("expected a pair of layer names");
          continue;
        }
        int a = p.LayerIndex(pair[0].get<std::string>()), b = p.LayerIndex(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
          ctx.Error("unknown layer in pair [" + pair[0].get<std::string>() + ", " + pair[1].get<std::string>() + "]");
          continue;
        }
        p.SetCollides(a, b, false);
      }
    } else if (key == "oneWayLayers") {
      std::vector<std::string> names;
      Serializer<std::vector<std::string>>::Load(names, value, ctx);
      // One bit per layer index: layers 1 and 3 give binary 1010, which is 10. An unknown name is
      // reported and sets no bit.
      p.oneWayLayers = 0;
      for (size_t i = 0; i < names.size(); ++i) {
        const int layer = p.LayerIndex(names[i]);
        if (layer < 0) {
          LoadContext::Scope si(ctx, i);
          ctx.Error("unknown layer '" + names[i] + "'");
          continue;
        }
        p.oneWayLayers = static_cast<uint16_t>(p.oneWayLayers | (1u << layer));
      }
    } else if (key == "gravity") {
      Serializer<Vec2>::Load(p.gravity, value, ctx);
    } else if (key == "queriesHitTriggers") {
      Serializer<bool>::Load(p.queriesHitTriggers, value, ctx);
    } else if (key == "logicalSize") {
      // Starts from the current size and passes through floats; the cast back drops fractions, so
      // 320.9 becomes 320.
      Vec2 size{static_cast<float>(p.logicalWidth), static_cast<float>(p.logicalHeight)};
      Serializer<Vec2>::Load(size, value, ctx);
      p.logicalWidth = static_cast<int>(size.x);
      p.logicalHeight = static_cast<int>(size.y);
    } else {
      ctx.Error("unknown project setting '" + key + "'");
    }
  }
  Report(ctx);
  return ctx.ok();
}

// Doesn't empty the context, so reporting the same one twice would log and record its errors
// twice.
void Content::Report(const LoadContext& ctx) {
  for (auto& e : ctx.errors()) {
    Log::Error(e);
    State().reported.push_back(e);
  }
}

const std::vector<std::string>& Content::ReportedErrors() { return State().reported; }
void Content::ClearReported() { State().reported.clear(); }

// Returns null only when no object could be made: a bad description, or a template that is
// unknown, too deep or itself fails to build. Later errors are recorded and the object stays with
// what did load. BuildPlanned repeats this order of steps, so a change here must be made there
// too.
SceneObject* BuildObject(World& world, const Json& node, SceneObject* parent, LoadContext& ctx) {
  if (!node.is_object()) {
    ctx.Error(std::string("expected an object description, got ") + JsonTypeName(node));
    return nullptr;
  }
  SceneObject* o = nullptr;
  if (auto t = node.find("template"); t != node.end()) {
    LoadContext::Scope sc(ctx, "template");
    if (!t->is_string()) {
      ctx.Error(std::string("expected a template name, got ") + JsonTypeName(*t));
      return nullptr;
    }
    std::string err;
    auto* tmpl = Assets::Find<ObjectTemplate>(t->get<std::string>(), &err);
    if (!tmpl) {
      ctx.Error("missing template '" + t->get<std::string>() + "': " + err);
      return nullptr;
    }
    if (gTemplateDepth >= kMaxTemplateDepth) {
      ctx.Error("templates nest too deep (a template that contains itself?)");
      return nullptr;
    }
    ++gTemplateDepth;
    LoadContext inner(tmpl->file);
    o = BuildTemplateRoot(world, *tmpl, parent, inner);
    // References inside the placed copy may name objects of the scene around it, which may
    // not exist yet: they resolve with the outer load.
    ctx.AdoptFixups(inner, o);
    if (!tmpl->errorsReported) {
      Content::Report(inner);
      // Stays false while sceneRootsOptional is set, so a check made in that mode doesn't silence
      // the first real use.
      tmpl->errorsReported = !LoadContext::sceneRootsOptional;
    }
    --gTemplateDepth;
    if (!o) return nullptr;
  } else {
    std::string name = "Object";
    // A name of another type is passed over here; ApplyHeader then reports it.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
    o = world.CreateObject(name, parent);
  }

  for (auto& [key, value] : node.items())
    if (!ObjectKeys().count(key)) {
      LoadContext::Scope sc(ctx, key);
      ctx.Error("unknown object key '" + key + "'");
    }
  ApplyHeader(o, node, ctx);

  if (auto comps = node.find("components"); comps != node.end()) {
    LoadContext::Scope sc(ctx, "components");
    if (!comps->is_array()) {
      ctx.Error("expected a list of components");
    } else {
      for (size_t i = 0; i < comps->size(); ++i) {
        LoadContext::Scope si(ctx, i);
        LoadComponent(o, (*comps)[i], ctx);
      }
    }
  }
  if (auto kids = node.find("children"); kids != node.end()) {
    LoadContext::Scope sc(ctx, "children");
    if (!kids->is_array()) {
      ctx.Error("expected a list of children");
    } else {
      for (size_t i = 0; i < kids->size(); ++i) {
        LoadContext::Scope si(ctx, i);
        BuildObject(world, (*kids)[i], o, ctx);
      }
    }
  }
  // Overrides come after the children are built, so their paths can reach objects at any level
  // below this one.
  if (auto set = node.find("set"); set != node.end()) {
    LoadContext::Scope sc(ctx, "set");
    ApplyOverrides(o, *set, ctx);
  }
  if (auto active = node.find("active"); active != node.end()) {
    LoadContext::Scope sc(ctx, "active");
    bool on = true;
    Serializer<bool>::Load(on, *active, ctx);
    o->SetActive(on);
  }
  return o;
}

// Builds in the parent's world, or in the current one without a parent. The position and rotation
// given here replace those in the template. Nothing may return between BeginBatch and EndBatch, or
// the batch would stay open.
SceneObject* Instantiate(const ObjectTemplate& tmpl, Vec3 position, float rotation, SceneObject* parent) {
  World& world = parent ? parent->world() : World::Current();
  world.BeginBatch();
  LoadContext ctx(tmpl.file);
  SceneObject* o = BuildTemplateRoot(world, tmpl, parent, ctx);
  if (o) {
    // Set before the fixups are resolved, so the context knows the root of this copy by then.
    ctx.rootObject = o;
    o->SetPosition(position);
    o->SetRotation(rotation);
  }
  ctx.ResolveFixups();
  if (!tmpl.errorsReported) {
    Content::Report(ctx);
    // A check of the template alone skips scene references; its first real use reports again.
    const_cast<ObjectTemplate&>(tmpl).errorsReported = !LoadContext::sceneRootsOptional;
  }
  world.EndBatch();
  return o;
}

SceneObject* Instantiate(const AssetRef<ObjectTemplate>& tmpl, Vec3 position, float rotation, SceneObject* parent) {
  // The log key contains the name, so each missing template is reported once however often it is
  // asked for.
  if (!tmpl) {
    Log::ErrorOnce("instantiate:" + tmpl.name(), "cannot instantiate a missing template '" + tmpl.name() + "'");
    return nullptr;
  }
  return Instantiate(*tmpl, position, rotation, parent);
}

// False means the scene wasn't found or read. Errors within its objects are reported, but the
// result is still true.
bool LoadScene(World& world, const std::string& name) {
  auto& s = State();
  auto it = s.scenes.find(name);
  if (it == s.scenes.end()) {
    IndexScenes();  // a scene file added since start-up
    it = s.scenes.find(name);
  }
  if (it == s.scenes.end()) {
    Log::Error("no scene named '{}' in {}", name, Content::PathOf("scenes"));
    return false;
  }
  LoadContext ctx(it->second);
  // Playing again loads the same scene for every run: its parsed tree is kept.
  std::shared_ptr<const Json> json = Content::ReadJsonKept(it->second, ctx);
  if (!json || !json->is_object()) {
    if (json) ctx.Error("expected a scene object");
    Content::Report(ctx);
    return false;
  }
  // The shared pointer held here keeps the tree alive for the whole build, whatever happens to the
  // cache meanwhile.
  BuildScene(world, *json, ctx);
  Content::Report(ctx);
  return true;
}

void BuildScene(World& world, const Json& scene, LoadContext& ctx) {
  // Tested before BeginBatch, so this early return leaves no batch open.
  if (!scene.is_object()) return ctx.Error("expected a scene object");
  world.BeginBatch();
  for (auto& [key, value] : scene.items()) {
    if (key == "name" || key == "comment") continue;
    LoadContext::Scope sc(ctx, key);
    if (key != "objects") {
      ctx.Error("unknown scene key '" + key + "'");
      continue;
    }
    if (!value.is_array()) {
      ctx.Error("expected a list of objects");
      continue;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      BuildObject(world, value[i], nullptr, ctx);
    }
  }
  // One context serves all the objects and is resolved after the last, so an object can refer to
  // one that comes later in the list. It happens inside the batch, before EndBatch.
  ctx.ResolveFixups();
  world.EndBatch();
}

// In alphabetical order, since the names are the keys of a sorted map. The index isn't refreshed
// here.
std::vector<std::string> SceneNames() {
  std::vector<std::string> out;
  for (auto& [n, f] : State().scenes) out.push_back(n);
  return out;
}

}  // namespace tc
