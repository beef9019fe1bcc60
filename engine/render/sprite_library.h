#pragma once
// The sprite kind of the asset database: atlases in content/art/<atlas>.json, loaded on first use.
#include <string>
#include <string_view>
#include <vector>

namespace tc {

class Sprite;
struct SpriteArt;
struct ArtAtlas;

/// Every sprite, looked up as "atlas/name". Atlases load when one of their sprites is first
/// asked for; "builtin/..." sprites (white, circle, soft, ring) exist without any file.
class SpriteLibrary {
 public:
  /// Points the library at `artDir` and forgets loaded atlases.
  static void SetRoot(const std::string& artDir);
  static const std::string& Root();
  /// The sprite "atlas/name", or null with `error` set.
  static Sprite* Find(std::string_view fullName, std::string* error = nullptr);
  /// Every sprite name of every atlas file (loads them all).
  static std::vector<std::string> Names();
  /// Loads every atlas file now.
  static void LoadAll();
  /// Loads every atlas and has the art workers make the pixels of every sprite not made yet,
  /// in the background (a window, once its first frame is up), so no template rasterises
  /// mid-run; a sprite needed before its worker is done is made or waited for where it is used.
  static void PrepareAll();
  /// Every sprite loaded so far.
  static std::vector<Sprite*> Loaded();
  /// How many sprites are loaded (cheap; renderers compare it to know when to make textures).
  static size_t LoadedCount();
  /// Adds or replaces a sprite made in code (tests, generated art).
  static Sprite* Add(const std::string& atlas, const std::string& name, const SpriteArt& art, const ArtAtlas& defaults);
  /// Drops every atlas (sprites handed out before become invalid; only for tests and reloads).
  static void Clear();
};

}  // namespace tc
