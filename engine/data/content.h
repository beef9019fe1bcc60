#pragma once
// The content folder: reading its JSON files, project settings, templates, scenes and data.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace tc {

class World;
class SceneObject;

/// Where content lives and how its files are read.
class Content {
 public:
  /// Points every loader at `dir` and installs the template, data and scene providers.
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  /// Path of a file under the content root.
  static std::string PathOf(std::string_view relative);

  /// Reads a JSON file (comments allowed). On failure records an error naming the file and
  /// the line and column, and returns nothing.
  static std::optional<Json> ReadJson(const std::string& path, LoadContext& ctx);
  /// ReadJson for files read again and again (a scene built anew for each run): the parsed tree
  /// is kept by path and handed out again while the file's text is unchanged. Null on failure.
  static std::shared_ptr<const Json> ReadJsonKept(const std::string& path, LoadContext& ctx);
  /// Parses JSON text as ReadJson does; errors go to `ctx`, whose file names the source.
  static std::optional<Json> ParseJson(const std::string& text, LoadContext& ctx);
  /// Deepest nesting of lists and objects a file may have; the readers walk trees recursively.
  static constexpr int kMaxJsonDepth = 64;
  /// Every .json file under `relativeDir`, as names relative to it without the extension.
  static std::vector<std::string> ListJson(std::string_view relativeDir);

  /// Reads content/project.json into ProjectSettings::Current(). Errors are logged.
  static bool LoadProjectSettings();

  /// Templates read from the content folder are built from a prepared form (their JSON with
  /// every name looked up) after their first build without errors; the same objects, in the same
  /// order. Off: always from the JSON (tests and benchmarks compare the two).
  static void SetBuildPlans(bool on);
  /// How many template copies were built from a prepared form so far.
  static size_t PlannedBuilds();

  /// Logs every error of a load and remembers them for content checks.
  static void Report(const LoadContext& ctx);
  static const std::vector<std::string>& ReportedErrors();
  static void ClearReported();
};

/// A stored hierarchy of scene objects ("template" assets, content/templates/<name>.json).
class ObjectTemplate : public Asset {
 public:
  static constexpr const char* kAssetKind = "template";
  Json root;
  std::string file;
  bool errorsReported = false;
};

/// Creates a copy of `tmpl` under `parent` (null: a root) at a world position and rotation.
/// Its components hear Created once the whole copy exists and is loaded.
SceneObject* Instantiate(const ObjectTemplate& tmpl, Vec3 position, float rotation = 0,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(const AssetRef<ObjectTemplate>& tmpl, Vec3 position, float rotation = 0,
                         SceneObject* parent = nullptr);
/// Builds one object description (scene or template node) under `parent`.
SceneObject* BuildObject(World& world, const Json& node, SceneObject* parent, LoadContext& ctx);

/// Loads a scene's objects into the world (the world's scene loader calls this).
bool LoadScene(World& world, const std::string& name);
/// Builds the objects of a scene file's JSON into the world; errors go to `ctx`.
void BuildScene(World& world, const Json& scene, LoadContext& ctx);
/// Makes the data asset a data file's JSON describes (its "type" names the class); null with an
/// error in `ctx` when it names none.
std::unique_ptr<Asset> LoadDataAsset(const Json& json, std::string_view name, LoadContext& ctx);
/// Names of every scene in the content folder.
std::vector<std::string> SceneNames();

}  // namespace tc
