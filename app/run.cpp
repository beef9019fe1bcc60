/*
 * Carries out the mode that the options ask for and returns its exit code. RunApp prepares the
 * content first, then tries content check, scenario, screenshot and headless run in that order
 * before falling back to the window. Screenshots and headless runs share RunHeadless, which seeds
 * the process-wide random numbers and clock, installs a settings store, steps a World frame by
 * frame with scripted input and gathers a JSON summary. The settings store has to be installed
 * before PrepareWorld reads the player's settings, and it must outlive the World. Scripted events
 * come back in through FeedInput, which PrepareWorld registers as the input hook.
 */
#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/input_script.h"
#include "app/replay.h"
#include "app/scenario.h"
#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/serialize.h"
#include "engine/core/summary.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/content_check.h"
#include "engine/audio/audio_assets.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/screenshot.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/sqlite_settings_store.h"
#include "game/units/unit_roster.h"
#include "game/save/save_set.h"
#include "game/save/save_store_lists.h"

namespace tc {
namespace {

// The data asset that configures the save store's entries (content/data/save_store.json).
constexpr const char* kSaveStoreLists = "save_store";

// Descends "a.b[2].c" into a saved field value.
bool Descend(Json& value, std::string_view rest, std::string& error) {
  // A step starts with its separator, so `rest` must begin with '.' or '['. For ".b[2].c" the
  // steps are b, 2 and c; an empty `rest` leaves the value as it is.
  size_t pos = 0;
  while (pos < rest.size()) {
    if (rest[pos] == '.') {
      ++pos;
      size_t end = rest.find_first_of(".[", pos);
      std::string key(rest.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
      if (!value.is_object() || !value.contains(key)) {
        error = "no field '" + key + "'";
        return false;
      }
      // The child lives inside `value`, so it is copied out before it replaces its parent.
      Json next = value[key];
      value = std::move(next);
      pos = end == std::string_view::npos ? rest.size() : end;
    } else if (rest[pos] == '[') {
      size_t close = rest.find(']', pos);
      if (close == std::string_view::npos) {
        error = "unclosed '['";
        return false;
      }
      std::string idx(rest.substr(pos + 1, close - pos - 1));
      size_t i = 0;
      try {
        // stoul throws when there is no number or it is too large. A negative index wraps round to
        // a huge value, which the size check below turns away.
        i = std::stoul(idx);
      } catch (...) {
        error = "bad index '" + idx + "'";
        return false;
      }
      if (!value.is_array() || i >= value.size()) {
        error = "no element " + idx;
        return false;
      }
      Json next = value[i];
      value = std::move(next);
      pos = close + 1;
    } else {
      error = "unexpected '" + std::string(1, rest[pos]) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadProbe(World& world, const std::string& path, Json& value, std::string& error) {
  // The split is at the first ':', so an object path cannot itself contain a colon.
  auto colon = path.find(':');
  if (colon == std::string::npos) {
    error = "a probe is ObjectPath:Component.field, not '" + path + "'";
    return false;
  }
  std::string objPath = path.substr(0, colon);
  std::string rest = path.substr(colon + 1);
  // A component name with nothing after it is refused, since a probe yields a field's value and
  // not a whole component.
  auto dot = rest.find_first_of(".[");
  if (dot == std::string::npos) {
    error = "a probe names a field: " + path;
    return false;
  }
  std::string typeName = rest.substr(0, dot);
  SceneObject* o = world.FindPath(objPath);
  if (!o) {
    error = "no object '" + objPath + "'";
    return false;
  }
  Component* c = FindComponentOn(o, typeName, [](Component*) { return true; });
  if (!c) {
    error = "no component " + typeName + " on " + o->Path();
    return false;
  }
  std::string fieldPath = rest.substr(dot);
  // The first step names a described field; the rest walks into its saved value.
  size_t end = fieldPath.find_first_of(".[", 1);
  // `fieldPath` still has its leading separator, which is why the search starts at 1. For
  // ".hp[0].x" `end` is 3, the field is "hp" and Descend gets "[0].x".
  std::string field = fieldPath.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  const FieldInfo* f = c->Type().FindField(field);
  if (!f) {
    // The enabled flag is a fallback for types that describe no field of that name; a described
    // field called "enabled" wins because it is looked up first.
    if (field == "enabled") {
      value = c->IsEnabled();
      return true;
    }
    error = "no field '" + field + "' on " + typeName;
    return false;
  }
  // The walk works on the saved JSON, so descending into it does not touch the component. After a
  // failed walk `value` holds whatever step was reached last.
  value = f->save(c);
  if (end != std::string::npos && !Descend(value, std::string_view(fieldPath).substr(end), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {

// A missing or malformed position gives a default Vec2 instead of an error; it must be an array of
// exactly two numbers.
Vec2 PosOf(const Json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2 || !j[key][0].is_number() || !j[key][1].is_number())
    return {};
  return {j[key][0].get<float>(), j[key][1].get<float>()};
}

// Scripted keys and pointers enter through the input service, exactly as a player's would.
void FeedInput(World& world, const std::string& kind, const Json& e) {
  // `kind` is also the name of the event's main entry, so the branches read their argument from
  // e[kind].
  Input& input = world.System<Input>();
  if (kind == "key") {
    if (!e["key"].is_string() || !Input::IsKeyName(e["key"].get<std::string>())) {
      Log::Error("input: unknown key {}", e["key"].dump());
      return;
    }
    // An event without "down" counts as a press, so a release has to say "down": false.
    if (e.value("down", true)) input.PressKey(e["key"].get<std::string>());
    else input.ReleaseKey(e["key"].get<std::string>());
  } else if (kind == "tap") {
    Vec2 p = PosOf(e, "tap");
    int id = e.value("id", Input::kMousePointer);
    // Down and up are sent back to back at the same point, so no frame runs between them.
    input.PointerDown(id, p);
    input.PointerUp(id, p);
  } else if (kind == "pointer") {
    // A phase that is not a string becomes empty and so ends in the error branch below instead of
    // throwing.
    std::string phase = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
    Vec2 p = PosOf(e, "pos");
    int id = e.value("id", Input::kMousePointer);
    if (phase == "down") input.PointerDown(id, p);
    else if (phase == "move") input.PointerMove(id, p);
    else if (phase == "up") input.PointerUp(id, p);
    else Log::Error("input: a pointer event is \"down\", \"move\" or \"up\", not {}", e["pointer"].dump());
  } else if (kind == "pad") {
    int pad = e["pad"].get<int>();
    // "button" is looked for before "axis", and an event with neither unplugs the pad.
    if (e.contains("button")) input.SetPadButton(pad, e["button"].get<std::string>(), e.value("down", true));
    else if (e.contains("axis")) input.SetPadAxis(pad, e["axis"].get<std::string>(), e.value("value", 0.0f));
    else input.RemovePad(pad);
  } else if (kind == "releaseAll") {
    input.ReleaseAll();
  } else if (kind == "focus") {
    // Focus is not an Input call: it is raised on the service's signal, where its listeners pick
    // it up.
    Services::FocusChanged().Raise(e["focus"].get<bool>());
  }
}

}  // namespace

void SetUpContent(const std::string& contentDir) {
  // The root comes first because loading the project settings takes no folder of its own.
  Content::SetRoot(contentDir);
  Content::LoadProjectSettings();
  RegisterRenderAssets(contentDir);
  RegisterAudioAssets(contentDir);
}

void ApplySettings(World& world) {
  const PlayerSettings& s = PlayerSettings::Current();
  world.System<Input>().SetCommands(s.Commands());
  AudioSystem& audio = world.System<AudioSystem>();
  // Volumes are kept as percentages and handed over as fractions: 80 becomes 0.8.
  audio.SetMasterVolume(static_cast<float>(s.masterVolume) / 100.0f);
  audio.SetMusicVolume(static_cast<float>(s.musicVolume) / 100.0f);
  audio.SetEffectsVolume(static_cast<float>(s.effectsVolume) / 100.0f);
}

void PrepareWorld(World& world, const Options& o) {
  world.SetSceneLoader(LoadScene);
  // The player's settings come from the same store as the save data, and a change made in a
  // settings panel reaches the input and the sound at once.
  PlayerSettings::Current().Load(Services::Settings());
  // A function-local static is initialised once per process, so preparing many worlds still adds a
  // single handler. The handler looks up the current world when a change arrives instead of
  // capturing `world`, which may be gone by then.
  static const bool kFollowsChanges = [] {
    PlayerSettings::OnChanged().Add([] {
      if (World* w = World::CurrentOrNull()) ApplySettings(*w);
    });
    return true;
  }();
  (void)kFollowsChanges;
  // The handler above answers later changes; this call brings the new world up to date now.
  ApplySettings(world);
  InputHooks::Set(FeedInput);
  LaunchOptions::autopilot = o.autopilot;
  LaunchOptions::playAgain = o.playAgain;
  LaunchOptions::area = o.area;
  // In the Arena with stage 3 given, `stage` is 0, `arenaStage` is 3 and there is no free duel.
  // Without a stage, `arenaStage` is -1 and the free duel is on. In other scenes `stage` passes
  // through, `arenaStage` is -1 and the free duel is off.
  const bool arena = o.scene == "Arena";
  LaunchOptions::stage = arena ? 0 : o.stage;
  LaunchOptions::arenaStage = arena && o.stageGiven ? o.stage : -1;
  LaunchOptions::arenaFreeDuel = arena && !o.stageGiven;
  LaunchOptions::arenaFighter = o.fighter;
  LaunchOptions::arenaAi = o.arenaAi;
  // A negative level means none was chosen and becomes 1, which is Medium in the scenario reader's
  // list. The opponent's level is passed on unchanged, negative or not.
  LaunchOptions::arenaLevel = o.level >= 0 ? o.level : 1;
  LaunchOptions::arenaOpponentLevel = o.opponentLevel;
}

bool RunHeadless(const Options& given, Json& summary, std::string& error, const std::function<void(World&)>& atEnd) {
  // A replay brings its own seed, scene, options, input, save and frame times.
  ReplayFile replay;
  // A replay that cannot be read returns here, before the random numbers, clock or services are
  // touched.
  if (!given.replayFile.empty() && !ReadReplay(given.replayFile, replay, error)) return false;
  // From here `o` describes the run itself, while `given` is still needed for the replay's file
  // name and the verify flag.
  const Options o = given.replayFile.empty() ? given : ReplayOptions(given, replay);
  const bool replaying = !given.replayFile.empty();
  if (replaying && replay.content != ContentDigest(Content::Root()))
    std::fprintf(stderr, "[warning] %s was recorded with other content; playing it on this content\n",
                 given.replayFile.c_str());
  Random::Seed(o.seed);
  Time::Reset();
  // Each run reports its own once-only warnings, so a second run in one process repeats the first.
  Log::ForgetOnceKeys();
  InputScript script;
  // Inline events and an input file go into the same script, the inline ones first.
  if (o.inputEvents && !script.LoadJson(*o.inputEvents, o.inputSource, error, o.inputPointer)) return false;
  if (!o.inputFile.empty() && !script.Load(o.inputFile, error)) return false;

  // Declared outside the World's scope below, so the store is still alive while the world is torn
  // down.
  std::unique_ptr<SettingsStore> store;
  if (!o.saveFile.empty()) store = std::make_unique<SqliteSettingsStore>(o.saveFile);
  else store = std::make_unique<MemorySettingsStore>();
  // The recorded save goes in before the --save-set values, so those can override it.
  if (replaying) FillStore(*store, replay.save);
  Services::SetSettings(store.get());
  if (!o.saveSets.empty()) {
    // Checked against the configured entries, so a typo cannot start a run from defaults.
    SaveStoreLists* lists = Assets::Find<SaveStoreLists>(kSaveStoreLists);
    // `why` ends up empty when the values were applied; otherwise it says what was missing or
    // refused.
    std::string why;
    if (!lists) why = std::string("the save store's lists '") + kSaveStoreLists + "' are missing";
    if (lists && ApplySaveSettings(*lists, o.saveSets, *store, why)) why.clear();
    if (!why.empty()) {
      error = "--save-set: " + why;
      // This return skips the common ending, so it has to detach the store itself before the store
      // is destroyed.
      Services::SetSettings(nullptr);
      return false;
    }
  }

  int errors = 0, warnings = 0;
  // The sink refers to local counters, so it must be removed before this function returns. Errors
  // and warnings are counted and printed whatever the options; info lines are printed in verbose
  // runs.
  int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++errors;
    if (level == LogLevel::Warning) ++warnings;
    if (level != LogLevel::Info || o.verbose)
      std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info",
                   static_cast<int>(text.size()), text.data());
  });

  ReplayRecorder recorder;
  if (!o.recordFile.empty()) {
    // Recording begins after the save values are in the store and before a world can change them,
    // so it captures the state the run starts from.
    recorder.Begin(o, *store, Content::Root());
    script.onFire = [&recorder](const Json& e) { recorder.Event(e, e["frame"].get<long>()); };
  }

  // The inner scope destroys the World before the sink is removed and the store detached, so
  // messages logged during teardown are still counted.
  bool ok = true;
  {
    World world;
    world.headless = true;
    world.takesFrameTime = replaying;
    PrepareWorld(world, o);
    if (!world.LoadSceneNow(o.scene)) {
      error = "cannot load scene '" + o.scene + "'";
      ok = false;
    } else {
      // A frame count of 0 or more wins over seconds. Seconds are rounded to the nearest frame:
      // 2.51 s is 150.6 frames, so 151 are run.
      long frames = o.frames >= 0 ? o.frames : static_cast<long>(o.seconds * 60.0 + 0.5);
      size_t peakObjects = 0;
      // A soak of several hours reports each hour on stderr: how long it took on the wall clock
      // and how many objects and units are alive, so growth or a slowdown shows while it runs.
      constexpr long kHourFrames = 3600L * 60;
      // Hourly reports start with runs of two game hours, 432000 frames, so shorter runs print
      // none.
      const bool soak = frames >= 2 * kHourFrames;
      auto hourStart = std::chrono::steady_clock::now();
      for (long f = 0; f < frames; ++f) {
        // Script time is worked out from the frame number instead of being summed up, so rounding
        // errors do not pile up over a long run. Input is applied before the frame that should see
        // it.
        script.Apply(world, static_cast<double>(f) * Time::kHeadlessFrameTime, f);
        if (!script.failure().empty()) {
          error = script.failure();
          ok = false;
          break;
        }
        const float frameSeconds = replaying ? replay.frameTimes[static_cast<size_t>(f)] : Time::kHeadlessFrameTime;
        world.RunFrame(frameSeconds);
        if (f == 0) Log::Info("first frame run");  // start-up benchmarks wait for this line
        peakObjects = std::max(peakObjects, world.ObjectCount());
        // Frames are counted from 1 once finished, so the pass with f = 59 ends frame 60.
        recorder.EndFrame(world, f + 1, frameSeconds);
        if (given.verifyReplay && (f + 1) % kReplayCheckpointFrames == 0) {
          // Checkpoints are matched by frame number; a frame the recording has no checkpoint for
          // is passed over.
          auto recorded = std::find_if(replay.checkpoints.begin(), replay.checkpoints.end(),
                                       [&](const ReplayCheckpoint& c) { return c.frame == f + 1; });
          if (recorded != replay.checkpoints.end()) {
            std::string diff = FirstDifference(*recorded, TakeCheckpoint(world, f + 1));
            if (!diff.empty()) {
              error = given.replayFile + ": the world differs from the recording at frame " + std::to_string(f + 1) +
                      ": " + diff + " (a change meant to alter play records it again: thunderclaw --headless --replay " +
                      given.replayFile + " --record " + given.replayFile + ")";
              // RunApp looks for this entry after a failure to tell a replay that differs (exit
              // code 1) from a run that could not be done (2).
              summary["replay"] = {{"verified", false}, {"differsAtFrame", f + 1}};
              ok = false;
              break;
            }
          }
        }
        if (soak && (f + 1) % kHourFrames == 0) {
          const auto now = std::chrono::steady_clock::now();
          std::fprintf(stderr, "soak hour %ld: %.1f s wall, %zu objects, %zu units\n", (f + 1) / kHourFrames,
                       std::chrono::duration<double>(now - hourStart).count(), world.ObjectCount(),
                       world.System<UnitRoster>().units().size());
          // Restarting the clock makes each line show the time of its own hour, not the total so
          // far.
          hourStart = now;
        }
      }
      summary["scene"] = world.sceneName();
      summary["seed"] = o.seed;
      summary["frames"] = frames;
      summary["seconds"] = static_cast<double>(frames) / 60.0;
      summary["gameTime"] = Time::time;
      summary["objects"] = world.ObjectCount();
      summary["peakObjects"] = peakObjects;
      Json probes = Json::object();
      // A bad probe does not stop the others: each failure adds its own line to `error`, and the
      // run counts as failed.
      for (const std::string& p : o.probes) {
        Json v;
        std::string err;
        if (!ReadProbe(world, p, v, err)) {
          error += (error.empty() ? "" : "\n") + ("probe " + p + ": " + err);
          ok = false;
          continue;
        }
        probes[p] = v;
      }
      summary["probes"] = probes;
      RunSummary::Collect(world, summary);
      // Called while the world still exists, and also when the loop stopped early or a probe
      // failed.
      if (atEnd) atEnd(world);
    }
  }
  Log::RemoveSink(sink);
  summary["log"] = {{"errors", errors}, {"warnings", warnings}};
  Services::SetSettings(nullptr);
  if (ok && given.verifyReplay)
    summary["replay"] = {{"verified", true}, {"checkpoints", replay.checkpoints.size()}};
  // The recording is written even after a failed run, and a write error is added after the earlier
  // ones.
  if (recorder.active()) {
    std::string writeError;
    if (!recorder.Write(o.recordFile, writeError)) {
      error += (error.empty() ? "" : "\n") + writeError;
      ok = false;
    }
  }
  return ok;
}

// The first mode that matches wins. Exit code 0 means success, 1 a check that failed, and 2 a run
// that could not be carried out; the window run returns its own code.
int RunApp(const Options& o) {
  // Help comes before the folder check, so it works without any content.
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  std::string content = o.contentDir.empty() ? std::string(TC_CONTENT_DIR) : o.contentDir;
  if (!std::filesystem::is_directory(content)) {
    std::fprintf(stderr, "no content folder at %s\n", content.c_str());
    return 2;
  }
  Log::SetConsoleLevel(o.verbose ? 2 : 1);
  SetUpContent(content);

  if (o.checkContent) {
    auto problems = CheckAllContent();
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", content.c_str());
    return problems.empty() ? 0 : 1;
  }
  if (!o.scenario.empty()) {
    std::string report;
    bool ok = RunScenario(o.scenario, report);
    // The details go to stderr and the one-line verdict to stdout.
    std::fputs(report.c_str(), stderr);
    std::printf("%s: %s\n", o.scenario.c_str(), ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
  }
  if (!o.screenshot.empty()) {
    Json summary = Json::object();
    std::string error;
    bool saved = false;
    // The picture has to be taken in the callback because the World is gone once RunHeadless
    // returns. `saved` is kept apart from `ok` so the message can tell a failed run from a file
    // that could not be written.
    bool ok = RunHeadless(o, summary, error, [&](World& world) {
      saved = SaveScreenshot(world, o.screenshot, o.width, o.height);
    });
    if (!ok || !saved) {
      std::fprintf(stderr, "%s\n", ok ? ("could not write " + o.screenshot).c_str() : error.c_str());
      return 2;
    }
    std::printf("wrote %s (%dx%d) after %.2f s of %s\n", o.screenshot.c_str(), o.width, o.height,
                summary.value("seconds", 0.0), o.scene.c_str());
    return 0;
  }
  if (o.headless) {
    Json summary = Json::object();
    std::string error;
    bool ok = RunHeadless(o, summary, error);
    if (!ok) {
      std::fprintf(stderr, "%s\n", error.c_str());
      // A replay that plays differently is a failed check, not a bad command line.
      return summary.contains("replay") ? 1 : 2;
    }
    // RunHeadless fills in the checkpoint count when verification succeeds, so the entry is there
    // at this point.
    if (o.verifyReplay)
      std::fprintf(stderr, "%s: the world matches the recording at all %zu checkpoints\n", o.replayFile.c_str(),
                   summary["replay"]["checkpoints"].get<size_t>());
    std::printf("%s\n", summary.dump(2).c_str());
    return 0;
  }
  return RunWindowed(o);
}

}  // namespace tc
