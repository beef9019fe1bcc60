// Offscreen frames read back pixel by pixel: masks, sorting, flips, opacity, lines and trails,
// and the camera.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_rasterizer.h"
#include "engine/render/trail_renderer.h"
#include "render_test_support.h"

namespace tc {
namespace {

using test::PixelAt;

// 64 x 64 logical pixels over 10 x 10 world units: 6.4 pixels per unit, origin at (32, 32).
// Every case runs on both drawing paths: straight into the surface, and through SDL's renderer.
class RenderPixels : public ::testing::TestWithParam<RasterPath> {
 protected:
  RenderPixels() : size_(64, 64) {}
  void SetUp() override {
    camera_ = test::AddCamera(world_, 5);
    square_ = test::MakeShapeSprite("square", ShapeType::Rect, Color::White());
    disc_ = test::MakeShapeSprite("disc", ShapeType::Circle, Color::White(), {4, 4});
  }
  SpriteRenderer* AddSprite(const char* name, Sprite* s, Color c, Vec3 pos = {}, float scale = 1) {
    SceneObject* o = world_.CreateObject(name);
    o->SetLocalPosition(pos);
    o->SetLocalScale({scale, scale, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    r->color = c;
    return r;
  }
  // The returned surface belongs to the fixture and is freed by the next call, so a test must not
  // keep the pointer across frames. Pixels from PixelAt are copies and may be kept.
  SDL_Surface* Frame() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = RenderToSurface(world_, 64, 64, 1, GetParam());
    return surface_;
  }
  ~RenderPixels() override {
    if (surface_) SDL_FreeSurface(surface_);
  }

  // Declared before the world, so the logical size is set before the world is built and restored
  // only after it is gone.
  test::LogicalSize size_;
  World world_;
  Camera* camera_ = nullptr;
  Sprite* square_ = nullptr;
  Sprite* disc_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

TEST_P(RenderPixels, MaskConfinesADrawToItsShape) {
  // A red square nine units wide, confined to a disc of radius 2 at the centre.
  SpriteRenderer* flash = AddSprite("Flash", square_, {1, 0, 0, 1}, {}, 9);
  flash->maskInteraction = MaskInteraction::VisibleInsideMask;
  SceneObject* maskObj = world_.CreateObject("Mask");
  auto* mask = maskObj->AddComponent<SpriteMask>();
  mask->sprite = AssetRef<Sprite>(disc_);

  struct Probe {
    int x, y;
    bool red;
  };
  // Centre and 1.5 units out lie in the disc; 3 units out and the corners do not.
  const Probe inside[] = {{32, 32, true}, {32 + 9, 32, true}, {32, 32 - 9, true},
                          {32 + 19, 32, false}, {32, 32 + 19, false}, {3, 3, false}};
  // At 6.4 pixels per unit, a probe 9 pixels out is at 1.4 units, inside the radius of 2, and one
  // 19 pixels out is at about 3 units, outside it.
  SDL_Surface* s = Frame();
  ASSERT_NE(s, nullptr);
  for (const Probe& p : inside) {
    auto px = PixelAt(s, p.x, p.y);
    EXPECT_EQ(px.r > 200, p.red) << "inside-mask at " << p.x << "," << p.y << " r=" << px.r;
    // The background is black and the sprite pure red, so green must stay dark at every probe,
    // masked or not.
    EXPECT_LT(px.g, 10);
  }

  flash->maskInteraction = MaskInteraction::VisibleOutsideMask;
  s = Frame();
  EXPECT_LT(PixelAt(s, 32, 32).r, 10) << "outside-mask leaves the disc empty";
  // At about 3 units this pixel is past the disc's radius of 2 but within the square's half width
  // of 4.5; pixel 1 below is about 4.8 units out, beyond both.
  EXPECT_GT(PixelAt(s, 32 + 19, 32).r, 200) << "and draws the rest of the square";
  EXPECT_LT(PixelAt(s, 1, 1).r, 10) << "but nothing beyond the square";

  // Without any active mask, inside-mask drawing shows nothing and outside-mask shows all.
  mask->SetEnabled(false);
  flash->maskInteraction = MaskInteraction::VisibleInsideMask;
  EXPECT_LT(PixelAt(Frame(), 32, 32).r, 10);
  flash->maskInteraction = MaskInteraction::VisibleOutsideMask;
  EXPECT_GT(PixelAt(Frame(), 32, 32).r, 200);
}

TEST_P(RenderPixels, MaskLeavesUnmaskedRenderersAlone) {
  AddSprite("Back", square_, {0, 0, 1, 1}, {}, 9);
  SpriteRenderer* flash = AddSprite("Flash", square_, {1, 0, 0, 1}, {}, 9);
  // Both squares fill the same area, so the order puts red on top and any blue left showing is due
  // to the mask.
  flash->orderInLayer = 1;
  flash->maskInteraction = MaskInteraction::VisibleInsideMask;
  world_.CreateObject("Mask")->AddComponent<SpriteMask>()->sprite = AssetRef<Sprite>(disc_);
  SDL_Surface* s = Frame();
  auto centre = PixelAt(s, 32, 32), ring = PixelAt(s, 32 + 19, 32);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.b, 10) << "the masked sprite covers what is behind it inside the mask";
  EXPECT_GT(ring.b, 200) << "the blue square behind shows outside the mask";
  // Only the red sprite has a mask interaction; the blue one must not be counted.
  EXPECT_EQ(world_.System<RenderSystem>().lastStats().masked, 1);
}

TEST_P(RenderPixels, SortingLayerThenOrderThenCreation) {
  SpriteRenderer* red = AddSprite("Red", square_, {1, 0, 0, 1}, {}, 4);
  SpriteRenderer* blue = AddSprite("Blue", square_, {0, 0, 1, 1}, {}, 4);
  // The two squares cover exactly the same area, so the colour of the centre pixel alone tells
  // which was drawn last.
  EXPECT_GT(PixelAt(Frame(), 32, 32).b, 200) << "same order: the later one is on top";
  red->orderInLayer = 5;
  EXPECT_GT(PixelAt(Frame(), 32, 32).r, 200) << "higher order is on top";
  blue->sortingLayer = "Foreground";
  EXPECT_GT(PixelAt(Frame(), 32, 32).b, 200) << "a later layer beats any order";
  // The capture has to exist before the frame below, which is rendered only for the warning it
  // logs.
  LogCapture log;
  red->sortingLayer = "NoSuchLayer";
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown sorting layer 'NoSuchLayer'"));
}

TEST_P(RenderPixels, FlipsAndNegativeScaleMirrorAboutThePivot) {
  // A 2 x 1 bar whose pivot is its left end: it reaches right of the object.
  ArtShape bar;
  bar.type = ShapeType::Rect;
  bar.center = {1, 0};
  bar.size = {2, 1};
  bar.outlineWidth = 0;
  SpriteArt art;
  art.shapes = {bar};
  art.pixelsPerUnit = 32;
  // A left bound of 0 puts the object's origin on the bar's left edge. Two units are 12.8 pixels,
  // so the bar is lit from x = 32 to about 45, or from 19 to 32 when mirrored; the probes at 40
  // and 24 fall well inside those spans.
  art.boundsMin = {0, -0.5f};
  art.boundsMax = {2, 0.5f};
  Sprite* s = SpriteLibrary::Add("test", "bar", art, ArtAtlas{});
  SpriteRenderer* r = AddSprite("Bar", s, Color::White());
  const int right = 32 + 8, left = 32 - 8;  // 1.25 units either side
  // Each call renders a new frame, so it sees the flip or scale set just before it.
  auto lit = [&](int x) { return PixelAt(Frame(), x, 32).r > 200; };
  EXPECT_TRUE(lit(right));
  EXPECT_FALSE(lit(left));
  r->flipX = true;
  EXPECT_FALSE(lit(right));
  EXPECT_TRUE(lit(left));
  // The flip is taken back first so that the negative scale is tested alone.
  r->flipX = false;
  r->object().SetLocalScale({-1, 1, 1});
  EXPECT_FALSE(lit(right));
  EXPECT_TRUE(lit(left));
}

TEST_P(RenderPixels, OpacityAndColourAreLimitedToOne) {
  SpriteRenderer* r = AddSprite("Square", square_, {1, 1, 1, 0.5f}, {}, 4);
  // White at 0.5 over black is 127.5 of 255; the tolerance covers rounding on either path.
  int half = PixelAt(Frame(), 32, 32).r;
  EXPECT_NEAR(half, 128, 3) << "half opacity over black";
  // Values above 1 may be assigned to the field; drawing has to treat them as 1 instead of letting
  // them wrap or overflow a channel.
  r->color = {3, 3, 3, 7};
  auto full = PixelAt(Frame(), 32, 32);
  EXPECT_EQ(full.r, 255);
  r->color = {1, 1, 1, -2};
  EXPECT_EQ(PixelAt(Frame(), 32, 32).r, 0) << "negative opacity draws nothing";
  // Unlike the assignments above, SetAlpha limits the stored value itself, so the field reads 1
  // and not 4.
  r->SetAlpha(4);
  EXPECT_FLOAT_EQ(r->color.a, 1);
}

TEST_P(RenderPixels, CameraMapsWorldToScreenAndCullsWhatIsOutside) {
  EXPECT_EQ(camera_->WorldToScreen({0, 0}, 64, 64), (Vec2{32, 32}));
  EXPECT_EQ(camera_->WorldToScreen({0, 5}, 64, 64), (Vec2{32, 0})) << "y goes up in the world, down on screen";
  camera_->object().SetPosition({10, 0, 0});
  EXPECT_EQ(camera_->WorldToScreen({10, 0}, 64, 64), (Vec2{32, 32}));
  // The bottom left corner of the screen: the view is 10 units wide and centred on x = 10, so its
  // left edge is 10 - 5 = 5 and its bottom edge is -5.
  Vec2 back = camera_->ScreenToWorld({0, 64}, 64, 64);
  EXPECT_NEAR(back.x, 5, 1e-4f);
  EXPECT_NEAR(back.y, -5, 1e-4f);

  AddSprite("Near", square_, {1, 0, 0, 1}, {10, 0, 0}, 2);
  // The view now spans x = 5 to 15, so this sprite at -20 is far outside and must be counted as
  // culled, not drawn.
  AddSprite("Far", square_, {0, 1, 0, 1}, {-20, 0, 0}, 2);
  SDL_Surface* s = Frame();
  EXPECT_GT(PixelAt(s, 32, 32).r, 200);
  EXPECT_EQ(world_.System<RenderSystem>().lastStats().culled, 1);
  EXPECT_EQ(world_.System<RenderSystem>().lastStats().drawn, 1);
  camera_->backgroundColor = {0, 0, 1, 1};
  // The near sprite covers about pixels 26 to 38, so the corner shows only the background.
  EXPECT_GT(PixelAt(Frame(), 1, 1).b, 250);
}

TEST_P(RenderPixels, LineAndTrailWidthsAndColoursRunFromStartToEnd) {
  // Points at x = -4, -3 and 4: the middle of the length is x = 0, not the middle point.
  auto* line = world_.CreateObject("Laser")->AddComponent<LineRenderer>();
  line->positions = {{-4, 0, 0}, {-3, 0, 0}, {4, 0, 0}};
  line->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
  line->startWidth = 2;
  line->endWidth = 0.5f;
  SDL_Surface* s = Frame();
  auto mid = PixelAt(s, 32, 32);
  // Blending by point index would fail here: x = 0 is 3/7 along the second segment, so t would be
  // 0.5 + 0.5 * 3/7 = 0.71 and red about 73. By length t is 0.5 and red about 128.
  EXPECT_NEAR(mid.r, 128, 16) << "half way along the length is half way in colour";
  EXPECT_NEAR(mid.b, 128, 16);
  // Four pixels below the axis is about 0.65 units. Near the start the half width is about 0.95,
  // so the pixel is covered; near the end it is about 0.3, so the same offset at x = 54 must be
  // empty.
  EXPECT_GT(PixelAt(s, 10, 36).r, 200) << "wide and red near the start";
  auto end = PixelAt(s, 54, 32);
  EXPECT_GT(end.b, 200) << "blue near the end";
  EXPECT_LT(end.r, 40);
  EXPECT_LT(PixelAt(s, 54, 36).b, 10) << "and narrow there";
  // The line lies along the same path as the trail below and would otherwise show in its probes.
  line->SetEnabled(false);

  // A trail's newest point has the start values, its oldest nearly the end ones.
  Time::Reset();
  SceneObject* comet = world_.CreateObject("Comet");
  comet->SetPosition({-4, 0, 0});
  auto* trail = comet->AddComponent<TrailRenderer>();
  // A time of 0.6 s is 36 frames and the loop runs 33, so no point expires, and the oldest reaches
  // 32/36, about 0.9 of its life. That is why the tail is checked for nearly the end colour, with
  // loose limits.
  trail->time = 0.6f;
  trail->minVertexDistance = 0.05f;
  trail->startWidth = 1;
  trail->endWidth = 0.2f;
  trail->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
  for (int i = 0; i <= 32; ++i) {
    // Each step is 8/32 = 0.25 units, above minVertexDistance, so every frame adds a point between
    // x = -4 and 4.
    comet->SetPosition({-4 + 8.0f * static_cast<float>(i) / 32, 0, 0});
    world_.RunFrame(1.0f / 60);
  }
  s = Frame();
  auto head = PixelAt(s, 54, 32), tail = PixelAt(s, 10, 32);
  EXPECT_GT(head.r, 180) << "head " << head.r << "," << head.b;
  EXPECT_LT(head.b, 60);
  EXPECT_GT(tail.b, 150) << "tail " << tail.r << "," << tail.b;
  EXPECT_LT(tail.r, 100);
  // Two pixels below the axis is between 0.3 and 0.4 units: inside the head's half width of 0.5,
  // outside the tail's of little more than 0.1.
  EXPECT_GT(PixelAt(s, 54, 34).r, 180) << "the head is wide";
  EXPECT_LT(PixelAt(s, 10, 34).b + PixelAt(s, 10, 34).r, 10) << "the tail is thin";
}

TEST_P(RenderPixels, HeadlessWorldDrawsNothingButKeepsItsRenderers) {
  AddSprite("Square", square_, Color::White());
  auto& rs = world_.System<RenderSystem>();
  // No target was set, so the frame runs the world without drawing; the renderer must still be
  // registered for a target that may come later.
  world_.RunFrame(1.0f / 60);
  EXPECT_EQ(rs.target(), nullptr);
  EXPECT_EQ(rs.RendererCount(), 1u);
  EXPECT_EQ(rs.lastStats().drawn, 0);
  EXPECT_EQ(Camera::Main(world_), camera_);
}

// Runs every TEST_P above once per path, and the lambda puts the path's name in the test's name,
// so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Paths, RenderPixels, ::testing::Values(RasterPath::Direct, RasterPath::SdlRenderer),
                         [](const ::testing::TestParamInfo<RasterPath>& p) {
                           return p.param == RasterPath::Direct ? "Direct" : "SdlRenderer";
                         });

TEST(RenderPaths, DirectAndSdlFramesAgree) {
  // The same scene through both paths: the pictures match to within rounding.
  test::LogicalSize size(64, 64);
  World world;
  test::AddCamera(world, 5)->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  Sprite* disc = test::MakeShapeSprite("agree_disc", ShapeType::Circle, {1, 0.5f, 0, 1}, {4, 4});
  SceneObject* o = world.CreateObject("Disc");
  o->SetLocalRotation(30);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(disc);
  r->color = {1, 1, 1, 0.7f};
  SDL_Surface* a = RenderToSurface(world, 64, 64, 1, RasterPath::Direct);
  SDL_Surface* b = RenderToSurface(world, 64, 64, 1, RasterPath::SdlRenderer);
  ASSERT_TRUE(a && b);
  int worst = 0, differing = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      auto pa = PixelAt(a, x, y), pb = PixelAt(b, x, y);
      int d = std::max({std::abs(pa.r - pb.r), std::abs(pa.g - pb.g), std::abs(pa.b - pb.b)});
      worst = std::max(worst, d);
      // The comparison adds 1 for each pixel whose worst channel is off by more than 8. Fewer than
      // 64 of the 4096 may be, which is room for the disc's rim but not for a shifted or
      // miscoloured picture.
      differing += d > 8;
    }
  // Interiors agree closely; only edge pixels may differ, where the paths sample differently.
  EXPECT_LT(differing, 64) << "worst difference " << worst;
  EXPECT_NEAR(PixelAt(a, 32, 32).r, PixelAt(b, 32, 32).r, 3);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

/// The largest channel difference between two pictures of the same size, any formats.
int WorstDifference(SDL_Surface* a, SDL_Surface* b) {
  // PixelAt reads bytes in the order r, g, b, a, so both pictures are converted to that layout
  // first; the ARGB screen below would otherwise be read with its channels mixed up.
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
  // 999 marks a failed conversion or unequal sizes. A real difference is at most 255, so the mark
  // fails the callers' limit, and it also keeps the loop from touching a null surface.
  int worst = ca && cb && ca->w == cb->w && ca->h == cb->h ? 0 : 999;
  for (int y = 0; worst < 999 && y < ca->h; ++y)
    for (int x = 0; x < ca->w; ++x) {
      auto pa = PixelAt(ca, x, y), pb = PixelAt(cb, x, y);
      worst = std::max({worst, std::abs(pa.r - pb.r), std::abs(pa.g - pb.g), std::abs(pa.b - pb.b)});
    }
  // SDL_FreeSurface accepts null, so a failed conversion needs no case of its own.
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  return worst;
}

/// A rotated translucent disc and a masked square: both kinds of draw a frame has.
void AddAgreementScene(World& world) {
  test::AddCamera(world, 5)->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  Sprite* disc = test::MakeShapeSprite("window_disc", ShapeType::Circle, {1, 0.5f, 0, 1}, {4, 4});
  Sprite* square = test::MakeShapeSprite("window_square", ShapeType::Rect, {0, 1, 0, 1}, {1, 1});
  SceneObject* o = world.CreateObject("Disc");
  o->SetLocalRotation(30);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(disc);
  r->color = {1, 1, 1, 0.7f};
  SceneObject* s = world.CreateObject("Masked");
  s->SetLocalScale({6, 6, 1});
  auto* m = s->AddComponent<SpriteRenderer>();
  m->SetSprite(square);
  m->maskInteraction = MaskInteraction::VisibleInsideMask;
  // The square has to lie above the disc: the mask uses the same disc sprite, so the two overlap
  // and the order decides the colour.
  m->orderInLayer = 1;
  world.CreateObject("Mask")->AddComponent<SpriteMask>()->sprite = AssetRef<Sprite>(disc);
}

TEST(RenderPaths, ASoftwareRendererIsDrawnByOurRasteriserAndKeepsItsLogicalSize) {
  // A window-like ARGB screen wider than the logical square: bars left and right.
  test::LogicalSize size(64, 64);
  World world;
  AddAgreementScene(world);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  ASSERT_TRUE(screen && r);
  // The 64 x 64 square is scaled by 1.5 to 96 x 96 on the 128 x 96 screen, leaving bars of 16
  // pixels left and right.
  SDL_RenderSetLogicalSize(r, 64, 64);
  auto& rs = world.System<RenderSystem>();
  rs.SetTarget(r, 64, 64);
  EXPECT_TRUE(rs.DrawsDirect());
  EXPECT_EQ(rs.target(), r);
  rs.Render();
  // SDL may queue drawing commands, and the test reads the surface itself, not through the
  // renderer, so anything queued has to be carried out first.
  SDL_RenderFlush(r);
  SDL_Surface* want = RenderToSurface(world, 128, 96, 1, RasterPath::Direct);
  EXPECT_LE(WorstDifference(screen, want), 1) << "the same picture as an offscreen frame of that size";
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(r, &lw, &lh);
  EXPECT_EQ(lw, 64) << "the pointer mapping SDL does through the logical size is kept";
  EXPECT_EQ(lh, 64);
  EXPECT_EQ(rs.lastStats().masked, 1);
  // The target is dropped before its renderer is destroyed, because the world and its render
  // system live on to the end of the test.
  rs.SetTarget(static_cast<SDL_Renderer*>(nullptr), 64, 64);
  EXPECT_FALSE(rs.HasTarget());
  SDL_FreeSurface(want);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
}

TEST(RenderPaths, ASoftwareWindowsFrameFollowsItsSize) {
  // SDL chooses its video driver when the subsystem starts, so the variable has to be set before
  // that. The dummy driver needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  test::LogicalSize size(64, 64);
  World world;
  AddAgreementScene(world);
  SDL_Window* window = SDL_CreateWindow("frame", 0, 0, 200, 100, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  // A machine without such a renderer skips the test; the window and the subsystem are released
  // here because GTEST_SKIP returns at once.
  if (!r) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no software renderer for a window: " << SDL_GetError();
  }
  SDL_RenderSetLogicalSize(r, 64, 64);
  auto& rs = world.System<RenderSystem>();
  rs.SetTarget(r, 64, 64);
  EXPECT_TRUE(rs.DrawsDirect());
  // One wide, one tall and one square window, for bars at the sides (50 pixels each at 200 x 100),
  // above and below (30 each at 90 x 150), and none. The same target is kept throughout, so Render
  // has to notice each new size itself.
  for (SDL_Point wh : {SDL_Point{200, 100}, SDL_Point{90, 150}, SDL_Point{300, 300}}) {
    SDL_SetWindowSize(window, wh.x, wh.y);
    SDL_PumpEvents();
    rs.Render();
    int w = 0, h = 0;
    // The size is asked of the renderer, so the comparison uses what is really drawn to, even if
    // the window did not take the size requested.
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // With a logical size SDL reads only the letterboxed part.
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch);
    // Put back before the next round, whose Render must again meet a renderer with a logical size.
    SDL_RenderSetLogicalSize(r, 64, 64);
    SDL_Surface* want = RenderToSurface(world, w, h, 1, RasterPath::Direct);
    EXPECT_LE(WorstDifference(shown, want), 1) << w << "x" << h;
    SDL_FreeSurface(want);
    SDL_FreeSurface(shown);
  }
  rs.SetTarget(static_cast<SDL_Renderer*>(nullptr), 64, 64);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderPaths, WorkerCountDoesNotChangeThePicture) {
  // Overlapping translucent, rotated and additive draws: each pixel must see them in order
  // however the rows are shared out.
  test::LogicalSize size(97, 61);
  World world;
  test::AddCamera(world, 3);
  Sprite* disc = test::MakeShapeSprite("workers_disc", ShapeType::Circle, {0.2f, 0.8f, 1, 1}, {2, 2});
  // The discs are 2 units wide and only about 0.17 apart, so many lie over each pixel. Their green
  // differs from one to the next, so blending them in another order would change the result.
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = world.CreateObject("D" + std::to_string(i));
    o->SetLocalPosition({-3 + 0.15f * static_cast<float>(i), 1.5f - 0.07f * static_cast<float>(i), 0});
    o->SetLocalRotation(9.0f * static_cast<float>(i));
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(disc);
    r->color = {1, 0.5f + 0.01f * static_cast<float>(i), 1, 0.35f};
  }
  const int before = SurfaceRasterizer::WorkerCount();
  SurfaceRasterizer::SetWorkerCount(1);
  SDL_Surface* one = RenderToSurface(world, 97, 61, 1, RasterPath::Direct);
  SurfaceRasterizer::SetWorkerCount(4);
  SDL_Surface* four = RenderToSurface(world, 97, 61, 1, RasterPath::Direct);
  // The count is shared by the whole process. It is restored before the ASSERT, which returns from
  // the test on failure and would leave four workers for later tests.
  SurfaceRasterizer::SetWorkerCount(before);
  ASSERT_TRUE(one && four);
  bool same = true;
  // Rows are compared one at a time over 97 * 4 bytes, since the pitch may be larger and the
  // padding after a row is not part of the picture.
  for (int y = 0; y < 61 && same; ++y)
    same = std::memcmp(static_cast<Uint8*>(one->pixels) + static_cast<long>(y) * one->pitch,
                       static_cast<Uint8*>(four->pixels) + static_cast<long>(y) * four->pitch, 97 * 4) == 0;
  EXPECT_TRUE(same);
  SDL_FreeSurface(one);
  SDL_FreeSurface(four);
}

}  // namespace
}  // namespace tc
