// Play in a window: the window's events feed the input service, the world draws into the
// window's renderer, the sound plays through the audio device.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/input_script.h"
#include "app/replay.h"
#include "app/run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/input.h"
#include "engine/platform/open_link.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/sqlite_settings_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"

namespace tc {
namespace {

// The first of these scenes that exists opens the game.
std::string StartScene(const Options& o) {
  if (!o.scene.empty()) return o.scene;
  auto names = SceneNames();
  for (const char* candidate : {"Entrance", "Endless", "Sandbox", "Demo"})
    if (std::find(names.begin(), names.end(), candidate) != names.end()) {
      if (std::string(candidate) != "Entrance") Log::Warning("no \"Entrance\" scene; starting in \"{}\"", candidate);
      return candidate;
    }
  return "Entrance";
}

}  // namespace

int RunWindowed(const Options& given, const WindowFrameHook& afterFrame) {
  // A replay in a window plays the recorded input at the recorded frame times; the window's own
  // input only closes it.
  ReplayFile replay;
  const bool replaying = !given.replayFile.empty();
  if (replaying) {
    std::string error;
    if (!ReadReplay(given.replayFile, replay, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  Options o = replaying ? ReplayOptions(given, replay) : given;
  if (!o.seedGiven) {
    o.seed = static_cast<uint64_t>(std::time(nullptr));
    o.seedGiven = true;
  }
  // A recording names the scene it began in, whichever the game chose.
  o.scene = StartScene(o);
  Random::Seed(o.seed);
  Time::Reset();
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  GameWindow window(wo);
  if (!window.Open("Thunderclaw")) {
    std::fprintf(stderr, "no display to open a window on; try: thunderclaw --headless --scene Demo\n");
    return 2;
  }
  // A replay never touches the player's save: it starts from the one it recorded, in memory.
  std::unique_ptr<SqliteSettingsStore> file;
  MemorySettingsStore memory;
  if (replaying) FillStore(memory, replay.save);
  else file = std::make_unique<SqliteSettingsStore>(o.saveFile.empty() ? SqliteSettingsStore::DefaultPath("settings.db") : o.saveFile);
  SettingsStore& store = replaying ? static_cast<SettingsStore&>(memory) : *file;
  Services::SetSettings(&store);
  OpenLink::Install(std::make_unique<SdlOpenLink>());
  ReplayRecorder recorder;
  if (!o.recordFile.empty()) recorder.Begin(o, store, Content::Root());
  InputScript script;
  if (replaying) {
    std::string error;
    if (!script.LoadJson(*o.inputEvents, o.inputSource, error, o.inputPointer)) {
      std::fprintf(stderr, "%s", error.c_str());
      Services::SetSettings(nullptr);
      return 2;
    }
  }

  int code = 0;
  {
    // Where the window's own input goes while a replay plays (made first: the game's world must
    // be the current one).
    World inputSink;
    Input& sinkInput = inputSink.System<Input>();
    long frames = 0;
    World world;
    world.headless = false;
    PrepareWorld(world, o);
    Input& input = world.System<Input>();
    if (recorder.active()) input.recorder = [&recorder, &frames](const Json& e) { recorder.Event(e, frames); };
    RenderSystem& render = world.System<RenderSystem>();
    const ProjectSettings& project = ProjectSettings::Current();
    render.SetTarget(window.renderer(), project.logicalWidth, project.logicalHeight);
    AudioSystem& audio = world.System<AudioSystem>();
    audio.OpenDevice();
    // Muted first, then the run pauses itself; the sound waits for the player's resume.
    window.OnFocusChanged.Add([&audio, &recorder, &frames, replaying](bool focused) {
      audio.SetFocused(focused);
      if (replaying) return;  // the recording carries the focus changes it saw
      recorder.Event({{"focus", focused}}, frames);
      Services::FocusChanged().Raise(focused);
    });
    window.OnRenderReset.Add([&render, &window, &project] {
      render.SetTarget(static_cast<SDL_Renderer*>(nullptr), project.logicalWidth, project.logicalHeight);
      render.SetTarget(window.renderer(), project.logicalWidth, project.logicalHeight);
    });
    // Fullscreen follows the setting, and F11 or Alt+Enter keep the setting up to date.
    window.SetFullscreen(PlayerSettings::Current().fullscreen);
    const auto fullscreenSetting = PlayerSettings::OnChanged().Add([&window] {
      if (window.IsFullscreen() != PlayerSettings::Current().fullscreen)
        window.SetFullscreen(PlayerSettings::Current().fullscreen);
    });
    window.OnFullscreenChanged.Add([](bool on) {
      if (PlayerSettings::Current().fullscreen == on) return;
      PlayerSettings::Current().fullscreen = on;
      PlayerSettings::Changed();
    });
    if (!world.LoadSceneNow(o.scene)) code = 2;
    // With --seconds (wall-clock time) or --frames the window closes itself: soak, CI and
    // start-up measurements.
    const auto start = std::chrono::steady_clock::now();
    auto timeUp = [&] {
      if (o.frames >= 0) return frames >= o.frames;
      return o.secondsGiven &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds;
    };
    while (code == 0 && !timeUp() && window.PollEvents(replaying ? sinkInput : input)) {
      float frameSeconds = window.frameSeconds();
      if (replaying) {
        if (frames >= static_cast<long>(replay.frameTimes.size())) break;
        script.Apply(world, 0, frames);
        frameSeconds = replay.frameTimes[static_cast<size_t>(frames)];
      }
      world.RunFrame(frameSeconds);
      window.Present();
      recorder.EndFrame(world, frames + 1, frameSeconds);
      // The first frame made the pixels of what it shows; art workers make the rest now, so
      // no template rasterises mid-run when it first appears.
      if (++frames == 1) {
        Log::Info("first frame presented");  // start-up benchmarks wait for this line
        SpriteLibrary::PrepareAll();
      }
      if (afterFrame && !afterFrame(world, window)) break;
    }
    Log::Info("the window showed {} frames in {:.1f} s", frames,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    PlayerSettings::OnChanged().Remove(fullscreenSetting);
    render.SetTarget(static_cast<SDL_Renderer*>(nullptr), project.logicalWidth, project.logicalHeight);
    audio.CloseDevice();
  }
  if (file && !file->FlushWaiting()) Log::Error("the last save could not be written to {}", file->path());
  Services::SetSettings(nullptr);
  if (recorder.active()) {
    std::string error;
    if (!recorder.Write(o.recordFile, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      if (code == 0) code = 2;
    } else {
      std::fprintf(stderr, "recorded %s\n", o.recordFile.c_str());
    }
  }
  return code;
}

}  // namespace tc
