/*
 * Records a run as a JSON file, reads such a file back, and finds where a repeated run departs
 * from it. ReplayRecorder needs Begin first, then Event and EndFrame as the run goes on, and Write
 * at the end; events and frames that come before Begin are ignored. ReadReplay checks and expands
 * the file, and ReplayOptions and FillStore turn the result into the options and saved values of a
 * new run. TakeCheckpoint serves both sides, so a change to what it digests or to the order of its
 * walk makes existing recordings differ.
 */
#include "app/replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "engine/core/world.h"
#include "engine/data/content.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

// ReadReplay accepts this number only, and its message spells the version out, so the two have to
// change together.
constexpr int kReplayVersion = 1;

// FNV-1a, 64 bits: stable across runs and machines, which is all a digest here needs.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  void Add(std::string_view s) {
    Add(s.data(), s.size());
    // The closing zero byte marks where a string ends. Without it, name "ab" with tag "c" would
    // digest the same as name "a" with tag "bc".
    Add("\0", 1);
  }
  void Add(float f) {
    uint32_t bits = 0;
    // Digests the exact bits, so a difference in the last place shows. It also means that 0.0 and
    // -0.0 count as different although they compare equal.
    std::memcpy(&bits, &f, sizeof bits);
    Add(&bits, sizeof bits);
  }
  std::string Hex() const {
    // Sixteen digits and the final zero. The padding keeps leading zeros, so the first eight
    // characters are the upper half of the number whatever its size.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
  }
};

// Covers the object's own state only: its transform is the local one and its children are left
// out, so moving a parent changes the parent's digest and not theirs. Component state counts as
// far as SaveFields writes it out, and the order of the components counts too.
std::string ObjectDigest(const SceneObject& o) {
  Digest d;
  d.Add(o.name);
  d.Add(o.tag);
  d.Add(&o.layer, sizeof o.layer);
  bool active = o.activeSelf();
  d.Add(&active, sizeof active);
  Vec3 p = o.localPosition(), s = o.localScale();
  for (float f : {p.x, p.y, p.z, o.localRotation(), s.x, s.y, s.z}) d.Add(f);
  for (const auto& c : o.components()) {
    d.Add(c->Type().name);
    bool on = c->IsEnabled();
    d.Add(&on, sizeof on);
    d.Add(SaveFields(c->Type(), c.get()).dump());
  }
  // Half the digest is plenty to tell one object's states apart, and keeps replays small.
  return d.Hex().substr(0, 8);
}

// Parents come before their children, and siblings in their stored order. FirstDifference compares
// two lists by index, so this order must be the same when recording and when replaying. The digest
// goes into the total before it is moved into the list.
void Walk(const SceneObject& o, ReplayCheckpoint& out, Digest& all) {
  std::string digest = ObjectDigest(o);
  all.Add(digest);
  out.objects.emplace_back(o.Path(), std::move(digest));
  for (const SceneObject* child : o.children()) Walk(*child, out, all);
}

}  // namespace

std::string ContentDigest(const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code overloads report trouble without throwing. A folder that does not exist ends
  // the loop at once and gives the digest of no files.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no defined order, so without the sort the same content could give
  // different digests.
  std::sort(files.begin(), files.end());
  Digest d;
  for (const fs::path& f : files) {
    // The path is relative and written with forward slashes, so a copy of the content in another
    // folder has the same digest, while a renamed file changes it.
    d.Add(fs::relative(f, dir, ec).generic_string());
    std::ifstream in(f, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    d.Add(bytes.str());
  }
  return d.Hex();
}

ReplayCheckpoint TakeCheckpoint(World& world, long frame) {
  ReplayCheckpoint c;
  c.frame = frame;
  Digest all;
  for (const SceneObject* root : world.roots()) Walk(*root, c, all);
  c.world = all.Hex();
  return c;
}

// An empty result means no difference. Recorded A, B, C against live A, C reports that object 1
// was B and is now C; recorded A, B against live A reports that B is missing.
std::string FirstDifference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& live) {
  if (recorded.world == live.world && recorded.objects.size() == live.objects.size()) return {};
  size_t n = std::min(recorded.objects.size(), live.objects.size());
  for (size_t i = 0; i < n; ++i) {
    if (recorded.objects[i].first != live.objects[i].first)
      return "object " + std::to_string(i) + " was '" + recorded.objects[i].first + "' and is now '" +
             live.objects[i].first + "'";
    if (recorded.objects[i].second != live.objects[i].second)
      return "the state of '" + live.objects[i].first + "' differs";
  }
  // All shared positions agree by now, so the first extra entry of the longer list is the
  // difference.
  if (recorded.objects.size() > n) return "'" + recorded.objects[n].first + "' is missing";
  if (live.objects.size() > n) return "'" + live.objects[n].first + "' was not there";
  // Reached when the objects agree one by one and only the stored world digest does not match
  // them.
  return "the world's digest differs";
}

bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error) {
  LoadContext ctx(path);
  auto json = Content::ReadJson(path, ctx);
  if (!json) {
    error = ctx.errors().front();
    return false;
  }
  const Json& j = *json;
  // Returns false in each case, so a check can report its problem and leave in one statement.
  auto bad = [&](const std::string& where, const std::string& what) {
    error = path + ": " + where + ": " + what;
    return false;
  };
  if (!j.is_object() || j.value("replay", 0) != kReplayVersion) return bad("/replay", "not a replay file of version 1");
  out = ReplayFile();
  out.path = path;
  if (!j.contains("seed") || !JsonIntegerFits<uint64_t>(j["seed"])) return bad("/seed", "expected a whole number from 0");
  out.seed = j["seed"].get<uint64_t>();
  for (const char* key : {"scene", "area", "content"})
    if (!j.contains(key) || !j[key].is_string()) return bad(std::string("/") + key, "expected a string");
  out.scene = j["scene"].get<std::string>();
  out.area = j["area"].get<std::string>();
  out.content = j["content"].get<std::string>();
  // Begin leaves the key out for stage 0, so a missing stage is valid and keeps the default.
  if (j.contains("stage")) {
    if (!JsonIntegerFits<int>(j["stage"]) || j["stage"].get<int>() < 0 || j["stage"].get<int>() > 5)
      return bad("/stage", "expected a stage number from 0 to 5");
    out.stage = j["stage"].get<int>();
  }
  for (const char* key : {"autopilot", "playAgain"})
    if (!j.contains(key) || !j[key].is_boolean()) return bad(std::string("/") + key, "expected true or false");
  out.autopilot = j["autopilot"].get<bool>();
  out.playAgain = j["playAgain"].get<bool>();
  if (!j.contains("save") || !j["save"].is_object()) return bad("/save", "expected an object of saved values");
  for (auto& [key, value] : j["save"].items()) {
    if (JsonIntegerFits<int>(value)) out.save[key] = value.get<int>();
    else if (value.is_string()) out.save[key] = value.get<std::string>();
    else return bad("/save/" + key, "expected an int or a string");
  }
  if (!j.contains("frameTimes") || !j["frameTimes"].is_array()) return bad("/frameTimes", "expected a list of [seconds, frames]");
  const Json& times = j["frameTimes"];
  for (size_t i = 0; i < times.size(); ++i) {
    const Json& run = times[i];
    // Each entry is a run of equal frames: [0.05, 3] stands for three frames of 0.05 s. The count
    // is known to be non-negative before it is read as size_t, and the total is checked before the
    // insert, so a short file cannot ask for an enormous list.
    if (!run.is_array() || run.size() != 2 || !JsonNumberFits<float>(run[0]) || run[0].get<double>() < 0 ||
        !JsonIntegerFits<long>(run[1]) || run[1].get<long>() < 0 ||
        out.frameTimes.size() + run[1].get<size_t>() > static_cast<size_t>(kMaxFrames))
      return bad("/frameTimes/" + std::to_string(i), "expected [seconds, frames] within 60000000 frames");
    out.frameTimes.insert(out.frameTimes.end(), run[1].get<size_t>(), run[0].get<float>());
  }
  if (!j.contains("events") || !j["events"].is_array()) return bad("/events", "expected a list of input events");
  // Only the list itself is checked here; the events pass through ReplayOptions as inline input.
  out.events = j["events"];
  if (!j.contains("checkpoints") || !j["checkpoints"].is_array()) return bad("/checkpoints", "expected a list");
  const Json& cps = j["checkpoints"];
  // Lives outside the loop because a checkpoint without "paths" uses those of the one before. If
  // the first checkpoint has none, it is valid only with an empty object list.
  std::vector<std::string> paths;
  for (size_t i = 0; i < cps.size(); ++i) {
    const Json& c = cps[i];
    std::string where = "/checkpoints/" + std::to_string(i);
    if (!c.is_object() || !c.contains("frame") || !JsonIntegerFits<long>(c["frame"]) || !c.contains("world") ||
        !c["world"].is_string() || !c.contains("objects") || !c["objects"].is_array())
      return bad(where, "expected {\"frame\", \"world\", \"objects\"}");
    // The object paths are written when they differ from the checkpoint before.
    if (c.contains("paths")) {
      if (!c["paths"].is_array() || !std::all_of(c["paths"].begin(), c["paths"].end(), [](const Json& p) { return p.is_string(); }))
        return bad(where + "/paths", "expected a list of object paths");
      paths = c["paths"].get<std::vector<std::string>>();
    }
    // Also keeps the loop below within bounds, since it indexes the digests by path.
    if (paths.size() != c["objects"].size()) return bad(where + "/objects", "expected one digest per object path");
    ReplayCheckpoint cp;
    cp.frame = c["frame"].get<long>();
    cp.world = c["world"].get<std::string>();
    for (size_t k = 0; k < paths.size(); ++k) {
      if (!c["objects"][k].is_string()) return bad(where + "/objects/" + std::to_string(k), "expected a digest");
      cp.objects.emplace_back(paths[k], c["objects"][k].get<std::string>());
    }
    out.checkpoints.push_back(std::move(cp));
  }
  return true;
}

// What shapes play comes from the replay; the rest, such as the content folder, headless mode and
// --record, stays as given in base.
Options ReplayOptions(const Options& base, const ReplayFile& replay) {
  Options o = base;
  o.seed = replay.seed;
  o.seedGiven = true;
  o.scene = replay.scene;
  o.area = replay.area;
  o.stage = replay.stage;
  o.autopilot = replay.autopilot;
  o.playAgain = replay.playAgain;
  // One frame per recorded frame time; a frame count takes precedence over seconds.
  o.frames = static_cast<long>(replay.frameTimes.size());
  o.inputFile.clear();
  o.inputEvents = replay.events;
  o.inputSource = replay.path;
  o.inputPointer = "/events";
  // The replay carries its own saved values, so the command line's save file and settings must not
  // be mixed in.
  o.saveFile.clear();
  o.saveSets.clear();
  return o;
}

// Clears nothing first: keys that the replay lacks keep their values, so the store should start
// out empty.
void FillStore(SettingsStore& store, const SettingsStore::ValueMap& save) {
  for (auto& [key, value] : save) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    else store.SetString(key, std::get<std::string>(value));
  }
  store.Flush();
}

void ReplayRecorder::Begin(const Options& o, const SettingsStore& store, const std::string& contentDir) {
  active_ = true;
  file_ = {{"replay", kReplayVersion}, {"seed", o.seed},          {"scene", o.scene},
           {"area", o.area},           {"autopilot", o.autopilot}, {"playAgain", o.playAgain},
           {"content", ContentDigest(contentDir)}};
  Json save = Json::object();
  // Copies the store as it is now, so Begin has to run before play changes a saved value.
  for (auto& [key, value] : store.Entries()) {
    if (const int* i = std::get_if<int>(&value)) save[key] = *i;
    else save[key] = std::get<std::string>(value);
  }
  if (o.stage != 0) file_["stage"] = o.stage;
  file_["save"] = save;
}

void ReplayRecorder::Event(const Json& event, long frame) {
  if (!active_) return;
  Json e = event;
  // LoadJson refuses an event that has both "at" and "frame", so the time has to go when the frame
  // is set.
  e.erase("at");
  e["frame"] = frame;
  events_.push_back(std::move(e));
}

void ReplayRecorder::EndFrame(World& world, long framesDone, float frameSeconds) {
  if (!active_) return;
  frames_ = framesDone;
  // Equal neighbours are counted together: 0.02, 0.02, 0.05 becomes [0.02, 2], [0.05, 1]. The
  // comparison is exact because a replay must get back the very same frame times.
  if (!frameTimes_.empty() && frameTimes_.back().first == frameSeconds) ++frameTimes_.back().second;
  else frameTimes_.emplace_back(frameSeconds, 1);
  // Frame times are needed for each frame, so they are stored before this return; checkpoints are
  // taken only at multiples of the interval.
  if (framesDone % kReplayCheckpointFrames != 0) return;
  ReplayCheckpoint c = TakeCheckpoint(world, framesDone);
  Json objects = Json::array();
  std::vector<std::string> paths;
  for (auto& [path, digest] : c.objects) {
    paths.push_back(path);
    objects.push_back(digest);
  }
  Json checkpoint = {{"frame", c.frame}, {"world", c.world}, {"objects", std::move(objects)}};
  // Left out when unchanged, which ReadReplay makes up for by carrying the previous paths over.
  // The comparison has to come before lastPaths_ is replaced.
  if (paths != lastPaths_) checkpoint["paths"] = paths;
  lastPaths_ = std::move(paths);
  checkpoints_.push_back(std::move(checkpoint));
}

bool ReplayRecorder::Write(const std::string& path, std::string& error) const {
  Json out = file_;
  Json times = Json::array();
  for (auto& [seconds, count] : frameTimes_) times.push_back(Json::array({seconds, count}));
  // ReadReplay does not use this total; it counts frames from frameTimes.
  out["frames"] = frames_;
  out["frameTimes"] = times;
  out["events"] = events_;
  out["checkpoints"] = checkpoints_;
  // Replaces an existing file. A failed open leaves the stream in a failed state, the writes below
  // then do nothing, and the good() test reports it.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // One line per event and checkpoint: small, and a diff of two recordings still reads.
  file << "{";
  bool first = true;
  for (auto& [key, value] : out.items()) {
    file << (first ? "\n" : ",\n") << Json(key).dump() << ": ";
    first = false;
    if (value.is_array() && (key == "events" || key == "checkpoints")) {
      file << "[";
      for (size_t i = 0; i < value.size(); ++i) file << (i ? ",\n  " : "\n  ") << value[i].dump();
      file << "\n]";
    } else {
      file << value.dump();
    }
  }
  file << "\n}\n";
  if (!file.good()) {
    error = "could not write the replay to " + path;
    return false;
  }
  return true;
}

}  // namespace tc
