#pragma once
// Replays: a run's start (seed, scene, options, save, content digest), every input event with
// its frame, each frame's time, and digests of the world every 60 frames, so the same run can be
// played again headless or in a window and checked frame by frame.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "engine/core/reflect.h"
#include "engine/platform/settings_store.h"

namespace tc {

class World;

/// The world's state at the end of a frame: one digest for all, and one per object in
/// hierarchy order with its path, so a difference can be named.
struct ReplayCheckpoint {
  long frame = 0;
  std::string world;
  std::vector<std::pair<std::string, std::string>> objects;  // path, digest
};

/// A replay file as read.
struct ReplayFile {
  std::string path;
  uint64_t seed = 1;
  std::string scene;
  std::string area;
  /// Campaign stage (0: endless); replays recorded before stages existed have none.
  int stage = 0;
  bool autopilot = false;
  bool playAgain = false;
  std::string content;  // digest of the content folder it was recorded with
  SettingsStore::ValueMap save;  // the settings store when the run began
  std::vector<float> frameTimes;  // real seconds of each frame
  Json events = Json::array();  // input events, each with its "frame"
  std::vector<ReplayCheckpoint> checkpoints;
};

/// Frames between two checkpoints.
constexpr long kReplayCheckpointFrames = 60;

/// Digest of every file of a content folder (names and bytes), as 16 hex digits.
std::string ContentDigest(const std::string& dir);
/// The world's checkpoint after `frame` frames.
ReplayCheckpoint TakeCheckpoint(World& world, long frame);
/// What differs first between a recorded checkpoint and a live one; empty when they agree.
std::string FirstDifference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& live);

/// Reads a replay file; false with `error` naming the file and the place.
bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error);
/// The options a replay starts from: `base` with the recorded seed, scene and run options.
Options ReplayOptions(const Options& base, const ReplayFile& replay);
/// A memory store holding the save the replay began with.
void FillStore(SettingsStore& store, const SettingsStore::ValueMap& save);

/// Writes a run as it goes: Begin, then Event for each input event, EndFrame after each frame.
class ReplayRecorder {
 public:
  /// `o` must carry the seed actually used.
  void Begin(const Options& o, const SettingsStore& store, const std::string& contentDir);
  void Event(const Json& event, long frame);
  void EndFrame(World& world, long framesDone, float frameSeconds);
  bool Write(const std::string& path, std::string& error) const;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  Json file_ = Json::object();
  Json events_ = Json::array();
  std::vector<std::pair<float, long>> frameTimes_;  // runs of equal frame times
  Json checkpoints_ = Json::array();
  std::vector<std::string> lastPaths_;
  long frames_ = 0;
};

}  // namespace tc
