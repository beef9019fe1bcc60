// Draw cost without a GPU: 2,000 sprites per frame at the logical 1280 x 720, the way a busy run
// scene draws them (sorted, culled, textured quads). Each case runs on both software paths: our
// direct rasteriser (what the game uses without a GPU) and SDL's software renderer (SDL_RenderGeometry).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "bench/run_scene.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_rasterizer.h"

namespace tc {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Sprites of the size a unit's pieces have, from the Sandbox art.
const char* kSprites[] = {"sandbox/rex_torso", "sandbox/rex_head", "sandbox/rex_thigh", "sandbox/coin",
                          "sandbox/rex_tail1", "sandbox/spark",    "sandbox/rex_foot",  "sandbox/bush"};

struct Scene {
  World world;
  std::vector<SceneObject*> objects;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<RenderResources> resources;

  /// `count` sprites spread over `spanX` world units (the view is about 17.8 x 10), each
  /// scaled by `scale`.
  Scene(int count, float spanX, bool masked, bool direct, float scale = 1) {
    RegisterRenderAssets(TC_CONTENT_DIR);
    ProjectSettings::Current().logicalWidth = kWidth;
    ProjectSettings::Current().logicalHeight = kHeight;
    Random::Seed(5);
    world.CreateObject("Camera")->AddComponent<Camera>();
    for (int i = 0; i < count; ++i) {
      SceneObject* o = world.CreateObject("S" + std::to_string(i));
      o->SetLocalPosition({Random::Range(-spanX / 2, spanX / 2), Random::Range(-4.5f, 4.5f), 0});
      o->SetLocalRotation(Random::Range(-30.0f, 30.0f));
      o->SetLocalScale({scale, scale, 1});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->SetSprite(SpriteLibrary::Find(kSprites[i % 8]));
      r->orderInLayer = Random::Range(0, 20);
      r->flipX = i % 3 == 0;
      if (masked && i % 10 == 0) r->maskInteraction = MaskInteraction::VisibleInsideMask;
      objects.push_back(o);
    }
    if (masked) world.CreateObject("Mask")->AddComponent<SpriteMask>()->sprite =
                    AssetRef<Sprite>(SpriteLibrary::Find("sandbox/rex_torso"));
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (direct) {
      resources = std::make_unique<RenderResources>(surface);
    } else {
      renderer = SDL_CreateSoftwareRenderer(surface);
      resources = std::make_unique<RenderResources>(renderer);
    }
    resources->Prewarm(SpriteLibrary::Loaded());
  }
  ~Scene() {
    resources.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    world.System<RenderSystem>().DrawFrame(*resources, kWidth, kHeight);
    if (renderer) SDL_RenderFlush(renderer);
  }
};

void Report(benchmark::State& state, Scene& s) {
  const auto& st = s.world.System<RenderSystem>().lastStats();
  state.counters["drawn"] = st.drawn;
  state.counters["culled"] = st.culled;
  state.counters["triangles"] = static_cast<double>(st.triangles);
}

// All 2,000 on screen, standing still.
void BM_Draw2000Sprites(benchmark::State& state) {
  Scene s(2000, 17, false, state.range(0) == 1);
  for (auto _ : state) s.Draw();
  Report(state, s);
}
BENCHMARK(BM_Draw2000Sprites)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// All on screen and every one moving, so each frame recomputes world matrices.
void BM_Draw2000MovingSprites(benchmark::State& state) {
  Scene s(2000, 17, false, state.range(0) == 1);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    for (SceneObject* o : s.objects) o->SetLocalRotation(o->localRotation() + 1);
    s.Draw();
  }
  Report(state, s);
}
BENCHMARK(BM_Draw2000MovingSprites)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Sprites a few pixels across: what each sprite costs apart from filling its pixels (sorting,
// transforms, vertices, the SDL call).
void BM_Draw2000TinySprites(benchmark::State& state) {
  Scene s(2000, 17, false, state.range(0) == 1, 0.05f);
  for (auto _ : state) s.Draw();
  Report(state, s);
}
BENCHMARK(BM_Draw2000TinySprites)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A long level: 2,000 sprites over 100 units, most of them outside the view and culled.
void BM_Draw2000SpritesMostlyOffscreen(benchmark::State& state) {
  Scene s(2000, 100, false, state.range(0) == 1);
  for (auto _ : state) s.Draw();
  Report(state, s);
}
BENCHMARK(BM_Draw2000SpritesMostlyOffscreen)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One in ten confined by a sprite mask: the offscreen pass with its pixel read-back.
void BM_Draw2000SpritesSomeMasked(benchmark::State& state) {
  Scene s(2000, 17, true, state.range(0) == 1);
  for (auto _ : state) s.Draw();
  Report(state, s);
}
BENCHMARK(BM_Draw2000SpritesSomeMasked)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Loads the Sandbox scene into `world` and plays half a second of it, so the roar's breath and
// the fire are out; false (the benchmark skipped) without the scene.
bool LoadSandbox(World& world, benchmark::State& state) {
  Content::SetRoot(TC_CONTENT_DIR);
  Content::LoadProjectSettings();
  RegisterRenderAssets(TC_CONTENT_DIR);
  Time::Reset();
  world.SetSceneLoader(LoadScene);
  if (!world.LoadSceneNow("Sandbox")) {
    state.SkipWithError("no Sandbox scene");
    return false;
  }
  for (int i = 0; i < 27; ++i) world.RunFrame(1.0f / 60);
  return true;
}

// The Sandbox scene as the game draws it: scenery, the rex with its masked shine, particles, the
// interface, half a second in.
void BM_DrawSandboxFrame(benchmark::State& state) {
  World world;
  if (!LoadSandbox(world, state)) return;
  const ProjectSettings& ps = ProjectSettings::Current();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, ps.logicalWidth, ps.logicalHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = state.range(0) == 1 ? nullptr : SDL_CreateSoftwareRenderer(surface);
  {
    std::unique_ptr<RenderResources> res = renderer ? std::make_unique<RenderResources>(renderer)
                                                    : std::make_unique<RenderResources>(surface);
    res->Prewarm(SpriteLibrary::Loaded());
    for (auto _ : state) {
      world.System<RenderSystem>().DrawFrame(*res, ps.logicalWidth, ps.logicalHeight);
      if (renderer) SDL_RenderFlush(renderer);
    }
    const auto& st = world.System<RenderSystem>().lastStats();
    state.counters["drawn"] = st.drawn;
    state.counters["triangles"] = static_cast<double>(st.triangles);
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawSandboxFrame)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The Sandbox frame in a window without a GPU: SDL's software renderer on the window's XRGB
// surface, which the render system draws through our rasteriser and copies in one piece.
// Arg is the window's height (16:9), so the copy's share shows at the logical size and above it.
void BM_DrawSandboxFrameInSoftwareWindow(benchmark::State& state) {
  World world;
  if (!LoadSandbox(world, state)) return;
  const ProjectSettings& ps = ProjectSettings::Current();
  const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  SDL_RenderSetLogicalSize(renderer, ps.logicalWidth, ps.logicalHeight);
  RenderSystem& rs = world.System<RenderSystem>();
  rs.SetTarget(renderer, ps.logicalWidth, ps.logicalHeight);
  if (!rs.DrawsDirect()) state.SkipWithError("the software renderer is not drawn directly");
  for (auto _ : state) {
    rs.Render();
    SDL_RenderFlush(renderer);
  }
  state.counters["drawn"] = rs.lastStats().drawn;
  rs.SetTarget(static_cast<SDL_Renderer*>(nullptr), ps.logicalWidth, ps.logicalHeight);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_DrawSandboxFrameInSoftwareWindow)->ArgName("height")->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

// A frame of the run as the screenshot path draws it (the render system into a 1280 x 720
// surface through our rasteriser): the "Endless" scene headless with the autopilot running for
// a minute of game time, so terrain, enemies, effects and the HUD are there (units: 0), or
// topped up to 300 live units in and ahead of the view two seconds in (units: 300). Only the
// drawing is timed; the world stands still between draws. Workers 1 draws on one thread (the
// whole work, steadier on a busy machine); 0 is the default pool.
void BM_DrawRunFrame(benchmark::State& state) {
  SetUpContent(TC_CONTENT_DIR);
  const int units = static_cast<int>(state.range(0));
  Options options;
  options.autopilot = units == 0;
  bench::RunScene scene(options, units);
  scene.Run(units == 0 ? 3600 : 120);
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  World& world = *scene.world;
  const ProjectSettings& ps = ProjectSettings::Current();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  {
    RenderResources res(surface);
    RenderSystem& rs = world.System<RenderSystem>();
    // The first frame makes the pixels of what it draws; the rasteriser's fast paths must give
    // the picture its plain per-texel path gives.
    SurfaceRasterizer::SetFastPaths(false);
    rs.DrawFrame(res, ps.logicalWidth, ps.logicalHeight);
    std::vector<uint8_t> plain(static_cast<const uint8_t*>(surface->pixels),
                               static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * kHeight);
    SurfaceRasterizer::SetFastPaths(true);
    rs.DrawFrame(res, ps.logicalWidth, ps.logicalHeight);
    const auto* fast = static_cast<const uint32_t*>(surface->pixels);
    long differing = 0;
    for (size_t i = 0; i < plain.size() / 4; ++i) differing += std::memcmp(&plain[i * 4], &fast[i], 4) != 0;
    if (const char* dir = std::getenv("TC_BENCH_FRAMES"))
      WritePng(surface, std::string(dir) + "/run_frame_" + std::to_string(units) + ".png");
    const int workers = SurfaceRasterizer::WorkerCount();
    if (state.range(1) > 0) SurfaceRasterizer::SetWorkerCount(static_cast<int>(state.range(1)));
    for (auto _ : state) rs.DrawFrame(res, ps.logicalWidth, ps.logicalHeight);
    SurfaceRasterizer::SetWorkerCount(workers);
    state.counters["fast_path_differing_px"] = static_cast<double>(differing);
    const auto& st = rs.lastStats();
    state.counters["drawn"] = st.drawn;
    state.counters["culled"] = st.culled;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["live_units"] = bench::LiveUnits(world);
  }
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawRunFrame)
    ->ArgNames({"units", "workers"})
    ->Args({0, 0})
    ->Args({300, 0})
    ->Args({0, 1})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

// What a window's first frame spends making the pixels of every atlas in content/art.
void BM_RasteriseAllArt(benchmark::State& state) {
  RegisterRenderAssets(TC_CONTENT_DIR);
  SpriteLibrary::LoadAll();
  std::vector<Sprite*> all = SpriteLibrary::Loaded();
  double pixels = 0;
  for (Sprite* s : all) pixels += static_cast<double>(s->PixelWidth()) * s->PixelHeight();
  for (auto _ : state) {
    for (Sprite* s : all) s->DropSurface();
    for (Sprite* s : all) benchmark::DoNotOptimize(s->Surface());
  }
  state.counters["sprites"] = static_cast<double>(all.size());
  state.counters["megapixels"] = pixels / 1e6;
}
BENCHMARK(BM_RasteriseAllArt)->Unit(benchmark::kMillisecond);

// The same art made by the art workers, as a window does after its first frame (all handed to
// them at once, then each taken in turn): the wall time until the whole art is there.
void BM_RasteriseAllArtOnArtWorkers(benchmark::State& state) {
  RegisterRenderAssets(TC_CONTENT_DIR);
  SpriteLibrary::LoadAll();
  std::vector<Sprite*> all = SpriteLibrary::Loaded();
  for (auto _ : state) {
    for (Sprite* s : all) s->DropSurface();
    for (Sprite* s : all) s->PrepareSurface();
    for (Sprite* s : all) benchmark::DoNotOptimize(s->Surface());
  }
  state.counters["sprites"] = static_cast<double>(all.size());
}
BENCHMARK(BM_RasteriseAllArtOnArtWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Headless: a frame of the world with 2,000 renderers and no target costs the render system nothing.
void BM_Headless2000SpritesFrame(benchmark::State& state) {
  Scene s(2000, 17, false, true);
  for (auto _ : state) s.world.RunFrame(1.0f / 60);
}
BENCHMARK(BM_Headless2000SpritesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
