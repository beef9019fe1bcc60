/*
 * Owns the sprites in one process-wide map from atlas name to entry, and hands out plain pointers
 * into it. Find splits a full name and goes through LoadAtlas, which reads an atlas on its first
 * request and remembers the outcome, good or bad. File sprites, built-in ones and new ones from
 * Add are all made by AddTo, which leaves geometry and checks to BuildSprite. The state has no
 * lock, so calls must not overlap between threads; background work is limited to the pixel jobs
 * that PrepareAll queues.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/render/sprite.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

constexpr const char* kBuiltinAtlas = "builtin";
constexpr const char* kSortingFile = "sorting_layers";

// `loaded` means a load was tried, not that it worked. `exists` and `readable` tell Find whether
// the file was missing, was there but unusable, or merely lacks the sprite. The sprites sit behind
// unique_ptr so their addresses hold while the map grows.
struct AtlasEntry {
  bool loaded = false;
  bool readable = false;
  bool exists = false;
  std::string file;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
};

struct LibraryState {
  std::string root;
  // The transparent comparator std::less<> lets Find search with a string_view.
  std::map<std::string, AtlasEntry, std::less<>> atlases;
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

void AddTo(AtlasEntry& entry, const std::string& atlas, const std::string& name, const SpriteArt& art,
           const ArtAtlas& defaults, LoadContext& ctx) {
  auto s = std::make_unique<Sprite>();
  s->atlas = atlas;
  s->name = name;
  s->assetName = atlas + "/" + name;
  BuildSprite(*s, art, defaults, ctx);
  // Assigning over a taken name would delete a sprite others may point to, so callers pass names
  // not yet in the entry.
  entry.sprites[name] = std::move(s);
}

// Plain white shapes that effects and interface panels use without an art file.
void FillBuiltins(AtlasEntry& entry) {
  LoadContext ctx("builtin sprites");
  ArtAtlas defaults;
  // The shapes below leave their outline width negative, which takes the atlas's value; 0 here
  // keeps them free of outlines.
  defaults.outlineWidth = 0;
  auto add = [&](const char* name, std::vector<ArtShape> shapes, float ppu, float half) {
    SpriteArt art;
    art.shapes = std::move(shapes);
    art.pixelsPerUnit = ppu;
    // Fixed bounds skip the one-texel margin BuildSprite adds to fitted art, so "white" covers its
    // 8 x 8 texture right to the edge.
    art.boundsMin = {-half, -half};
    art.boundsMax = {half, half};
    AddTo(entry, kBuiltinAtlas, name, art, defaults, ctx);
  };
  ArtShape square;
  square.type = ShapeType::Rect;
  square.size = {1, 1};
  add("white", {square}, 8, 0.5f);
  ArtShape disc;
  disc.type = ShapeType::Circle;
  disc.radius = 0.48f;
  add("circle", {disc}, 64, 0.5f);
  std::vector<ArtShape> glow;
  // Six stacked discs with radii from 0.5 down to 0.125 fake a radial fade: the rim has one layer
  // at alpha 0.22, while the centre has all six, about 1 - 0.78^6 = 0.77.
  for (int i = 0; i < 6; ++i) {
    ArtShape ring = disc;
    ring.radius = 0.5f - 0.075f * static_cast<float>(i);
    ring.fill = {1, 1, 1, 0.22f};
    glow.push_back(ring);
  }
  add("soft", glow, 64, 0.5f);
  ArtShape ring;
  ring.type = ShapeType::Stroke;
  for (int i = 0; i < 48; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / 48.0f;
    ring.points.push_back({0.45f * std::cos(t), 0.45f * std::sin(t)});
  }
  ring.closed = true;
  // Half the width on either side of radius 0.45 reaches 0.49, just inside the 0.5 bounds.
  ring.width = 0.08f;
  add("ring", {ring}, 64, 0.5f);
  ArtShape panel = square;
  panel.corner = 0.2f;
  add("roundrect", {panel}, 64, 0.5f);
  entry.loaded = entry.readable = true;
}

AtlasEntry& LoadAtlas(const std::string& atlas) {
  auto& s = State();
  AtlasEntry& entry = s.atlases[atlas];
  if (entry.loaded) return entry;
  // Set before any reading, so a missing or broken file is tried once and not again on every
  // lookup.
  entry.loaded = true;
  if (atlas == kBuiltinAtlas) {
    FillBuiltins(entry);
    return entry;
  }
  entry.file = (fs::path(s.root) / (atlas + ".json")).string();
  std::error_code ec;
  if (!fs::exists(entry.file, ec)) return entry;
  entry.exists = true;
  LoadContext ctx(entry.file);
  auto json = Content::ReadJson(entry.file, ctx);
  if (!json || !json->is_object()) {
    if (json) ctx.Error("an atlas file holds an object with \"sprites\"");
    Content::Report(ctx);
    return entry;
  }
  entry.readable = true;
  ArtAtlas data;
  LoadFields(TypeOf<ArtAtlas>(), &data, *json, ctx);
  {
    LoadContext::Scope sprites(ctx, "sprites");
    // A sprite with faulty shapes is still added, without those shapes; its errors carry the
    // sprite's name through the scope.
    for (auto& [name, art] : data.sprites) {
      LoadContext::Scope one(ctx, name);
      AddTo(entry, atlas, name, art, data, ctx);
    }
  }
  Content::Report(ctx);
  return entry;
}

std::vector<std::string> AtlasNames() {
  std::vector<std::string> out;
  const std::string& root = State().root;
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The path below the root without its extension is the atlas name, with forward slashes on
    // every platform: "units/knight.json" gives "units/knight".
    std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
    if (rel != kSortingFile) out.push_back(rel);
  }
  // Directory iteration has no set order; sorting makes Names and the loading order repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void SpriteLibrary::SetRoot(const std::string& artDir) {
  auto& s = State();
  s.root = artDir;
  // Sprites handed out earlier stay valid: an atlas is only read again if never loaded.
}

const std::string& SpriteLibrary::Root() { return State().root; }

Sprite* SpriteLibrary::Find(std::string_view fullName, std::string* error) {
  // Splitting at the last slash lets atlases sit in subfolders: "units/knight/idle" is sprite
  // "idle" of atlas "units/knight".
  size_t slash = fullName.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == fullName.size()) {
    if (error) *error = "a sprite is named \"atlas/name\", not '" + std::string(fullName) + "'";
    return nullptr;
  }
  std::string_view atlasName = fullName.substr(0, slash);
  std::string_view name = fullName.substr(slash + 1);
  // Every sprite field of every spawn looks its sprite up here: a loaded atlas is found by
  // the name's view, with no string made.
  auto& atlases = State().atlases;
  auto loaded = atlases.find(atlasName);
  AtlasEntry& entry = loaded != atlases.end() && loaded->second.loaded ? loaded->second : LoadAtlas(std::string(atlasName));
  if (auto it = entry.sprites.find(name); it != entry.sprites.end()) return it->second.get();
  if (error) {
    const std::string atlas(atlasName);
    if (!entry.readable && !entry.exists) *error = "no atlas '" + atlas + "'";
    else if (!entry.readable) *error = "atlas file " + entry.file + " could not be read";
    else *error = "atlas '" + atlas + "' has no sprite '" + std::string(name) + "'";
  }
  return nullptr;
}

std::vector<std::string> SpriteLibrary::Names() {
  std::vector<std::string> out;
  std::vector<std::string> atlases = AtlasNames();
  atlases.insert(atlases.begin(), kBuiltinAtlas);
  for (const std::string& a : atlases)
    for (auto& [name, sprite] : LoadAtlas(a).sprites) out.push_back(sprite->assetName);
  return out;
}

void SpriteLibrary::LoadAll() {
  LoadAtlas(kBuiltinAtlas);
  for (const std::string& a : AtlasNames()) LoadAtlas(a);
}

void SpriteLibrary::PrepareAll() {
  // What the scene loaded first (it is what the next frames show), then the other atlases.
  for (Sprite* s : Loaded()) s->PrepareSurface();
  LoadAll();
  // Covers the first batch again, but PrepareSurface skips sprites whose pixels are made or
  // queued.
  for (Sprite* s : Loaded()) s->PrepareSurface();
}

// Ordered by atlas, then by sprite name. The pointers are borrowed and last until Clear.
std::vector<Sprite*> SpriteLibrary::Loaded() {
  std::vector<Sprite*> out;
  for (auto& [atlas, entry] : State().atlases)
    for (auto& [name, sprite] : entry.sprites) out.push_back(sprite.get());
  return out;
}

// Replacing a sprite through Add leaves this count unchanged; the sprite's version shows that
// change.
size_t SpriteLibrary::LoadedCount() {
  size_t n = 0;
  for (auto& [atlas, entry] : State().atlases) n += entry.sprites.size();
  return n;
}

Sprite* SpriteLibrary::Add(const std::string& atlas, const std::string& name, const SpriteArt& art,
                           const ArtAtlas& defaults) {
  AtlasEntry& entry = State().atlases[atlas];
  // Marks the atlas as loaded, so a file of the same name not read before this call stays unread
  // until Clear.
  entry.loaded = entry.readable = true;
  LoadContext ctx("sprite " + atlas + "/" + name);
  // Replace in place so that renderers holding the sprite see the new art.
  if (auto it = entry.sprites.find(name); it != entry.sprites.end()) {
    // BuildSprite ends by dropping the old pixels and giving the sprite a new version, which tells
    // renderers to remake their textures.
    BuildSprite(*it->second, art, defaults, ctx);
    Content::Report(ctx);
    return it->second.get();
  }
  AddTo(entry, atlas, name, art, defaults, ctx);
  Content::Report(ctx);
  return entry.sprites[name].get();
}

void SpriteLibrary::Clear() {
  // Destroys the sprites, waiting for any pixel job already running on one. The root is kept, so
  // later lookups read the files afresh.
  State().atlases.clear();
  Assets::Dropped();
}

}  // namespace tc
