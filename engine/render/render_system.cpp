/*
 * Keeps lists of renderers, masks and cameras and draws frames from them, through an SDL renderer
 * or through our own rasteriser into a surface. SetTarget picks the route; Render refreshes the
 * frame surface and sprite textures, calls DrawFrame, then copies the frame out if there is one.
 * DrawFrame culls and sorts the world renderers, sends those with a mask rule through an offscreen
 * pass, and draws screen-space ones on top. The lists hold plain pointers that the system does not
 * own, so an object must be removed before it dies.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_mask.h"

namespace tc {
namespace {

constexpr Color kNoCameraBackground{0.1f, 0.1f, 0.12f, 1};
constexpr float kNoCameraHalfHeight = 5;  // world units
constexpr double kPrewarmSeconds = 0.004;  // of a frame spent turning made sprite pixels into textures


struct DrawItem {
  Renderer* renderer;
  int layer;
  int order;
  uint64_t seq;
};

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem::~RenderSystem() {
  resources_.reset();
  ReleaseFrame();
}

bool RenderSystem::DrawsDirect() const { return resources_ && resources_->direct(); }

// The resources go before the frame surface they may draw into. Zeroing both prewarm counters
// makes the next Render offer the loaded sprites to the new resources.
void RenderSystem::DropTarget(int logicalW, int logicalH) {
  resources_.reset();
  ReleaseFrame();
  prewarmedCount_ = 0;
  unprewarmed_ = 0;
  target_ = nullptr;
  logicalW_ = std::max(logicalW, 1);
  logicalH_ = std::max(logicalH, 1);
}

// A software renderer gets a frame surface through MakeFrame; for other renderers, or when that
// frame cannot be made, drawing goes through the renderer itself.
void RenderSystem::SetTarget(SDL_Renderer* renderer, int logicalW, int logicalH) {
  DropTarget(logicalW, logicalH);
  target_ = renderer;
  if (!target_) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && MakeFrame()) return;
  resources_ = std::make_unique<RenderResources>(target_);
}

// Expects both frame pointers to be null, so callers release the old frame first. On failure
// nothing stays allocated, but resources_ is left as it was and the caller has to replace it.
bool RenderSystem::MakeFrame() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (frame_) frameTexture_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!frameTexture_) {
    Log::WarningOnce("software-frame", std::string("drawing through SDL's software renderer: ") + SDL_GetError());
    ReleaseFrame();
    return false;
  }
  // The frame is opaque and replaces what is there.
  SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
  // A new size keeps the sprite images made so far (a window dragged wider makes many sizes).
  if (resources_ && resources_->direct()) {
    resources_->SetDirectTarget(frame_);
  } else {
    resources_ = std::make_unique<RenderResources>(frame_);
    prewarmedCount_ = 0;
  }
  return true;
}

// Nulling the pointers makes a second call harmless and tells Render that there is no frame to
// show.
void RenderSystem::ReleaseFrame() {
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  if (frame_) SDL_FreeSurface(frame_);
  frameTexture_ = nullptr;
  frame_ = nullptr;
}

void RenderSystem::ShowFrame() {
  SDL_UpdateTexture(frameTexture_, nullptr, frame_->pixels, frame_->pitch);
  // The frame is already letterboxed at the output size: copy it without the logical scaling,
  // then put that back, since SDL maps the pointer through it.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(target_, &lw, &lh);
  SDL_RenderSetLogicalSize(target_, 0, 0);
  SDL_RenderCopy(target_, frameTexture_, nullptr, nullptr);
  if (lw > 0 && lh > 0) SDL_RenderSetLogicalSize(target_, lw, lh);
}

void RenderSystem::SetTarget(SDL_Surface* surface, int logicalW, int logicalH) {
  DropTarget(logicalW, logicalH);
  if (surface) resources_ = std::make_unique<RenderResources>(surface);
}

void RenderSystem::Render() {
  if (!resources_) return;
  if (frame_) {
    // A resized window has a new output size; the frame follows it.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    if (w != frame_->w || h != frame_->h) {
      ReleaseFrame();
      if (!MakeFrame()) {
        // The old resources still refer to the freed surface, so they must be replaced before
        // drawing. With frame_ null, ShowFrame is skipped from here on.
        resources_ = std::make_unique<RenderResources>(target_);
        prewarmedCount_ = 0;
      }
    }
  }
  // Sprites whose pixels were made since the last frame (loaded, or finished by an art worker)
  // get their textures before drawing starts, a few milliseconds' worth a frame.
  if (size_t n = SpriteLibrary::LoadedCount(); n != prewarmedCount_ || unprewarmed_ > 0) {
    // Runs when the sprite count has changed or an earlier call left sprites over, so a large
    // batch spreads across frames: the time limit ends one call and unprewarmed_ brings on the
    // next.
    unprewarmed_ = resources_->Prewarm(SpriteLibrary::Loaded(), kPrewarmSeconds);
    prewarmedCount_ = n;
  }
  DrawFrame(*resources_, logicalW_, logicalH_);
  if (frame_) ShowFrame();
}

// Adding a renderer twice keeps its first entry and number. The numbers only rise, so they record
// the order of adding, which breaks sorting ties.
void RenderSystem::Add(Renderer* r) {
  for (auto& e : renderers_)
    if (e.renderer == r) return;
  renderers_.push_back({r, nextSeq_++});
}

void RenderSystem::Remove(Renderer* r) {
  std::erase_if(renderers_, [r](const Entry& e) { return e.renderer == r; });
}

void RenderSystem::AddMask(SpriteMask* m) {
  if (std::find(masks_.begin(), masks_.end(), m) == masks_.end()) masks_.push_back(m);
}
void RenderSystem::RemoveMask(SpriteMask* m) { std::erase(masks_, m); }

void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

// A tagged camera wins even when an untagged one was added earlier; otherwise the first usable
// camera serves, and null means there is none. Disabled cameras and those marked for destruction
// are passed over.
Camera* RenderSystem::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->IsActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
    // As a view: lengths first (every animator asks each frame).
    if (std::string_view(c->object().tag) == std::string_view("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// Works on the resources passed in, not on resources_, so a world without a target can still be
// drawn, as RenderToSurface does.
void RenderSystem::DrawFrame(RenderResources& res, int logicalW, int logicalH) {
  SDL_Renderer* r = res.renderer();
  Painter painter(res, logicalW, logicalH);
  stats_ = {};

  Camera* cam = MainCamera();
  Color bg = cam ? ClampColor(cam->backgroundColor) : kNoCameraBackground;
  if (res.direct()) {
    const SDL_Surface* t = res.directTarget();
    // Compares the aspect ratios by cross multiplication, free of rounding: 1920 x 1080 for a
    // logical 1280 x 720 gives 1382400 on both sides, so no bars; 1000 x 1000 gives 720000 against
    // 1280000 and gets them.
    if (static_cast<long>(t->w) * logicalH == static_cast<long>(t->h) * logicalW) {
      // No bars: the background covers every pixel, so it is the clear colour (one pass, not two).
      res.rasterizer().Clear(ChannelByte(bg.r), ChannelByte(bg.g), ChannelByte(bg.b), 255);
    } else {
      res.rasterizer().Clear(0, 0, 0, 255);  // the letterbox bars
      painter.SetTransform({});
      painter.FillRect({0, 0}, {static_cast<float>(logicalW), static_cast<float>(logicalH)}, {bg.r, bg.g, bg.b, 1});
    }
  } else {
    SDL_SetRenderDrawColor(r, ChannelByte(bg.r), ChannelByte(bg.g), ChannelByte(bg.b), 255);
    SDL_RenderClear(r);
  }

  const Affine2 view = cam ? cam->DrawViewMatrix(logicalW, logicalH)
                           : Painter::WorldToScreen({0, 0}, 0, kNoCameraHalfHeight, logicalW, logicalH);
  // Limits this wide cull nothing in practice. They stay so without a camera or with a rotated
  // one, whose view is not an upright rectangle in world space.
  Vec2 viewMin{-1e30f, -1e30f}, viewMax{1e30f, 1e30f};
  if (cam && std::fabs(cam->object().rotation()) < 1e-3f) cam->DrawBounds(logicalW, logicalH, viewMin, viewMax);

  std::vector<DrawItem> world, screen;
  world.reserve(renderers_.size());
  for (const Entry& e : renderers_) {
    Renderer* rd = e.renderer;
    if (!rd->IsActiveAndEnabled() || rd->IsMarkedForDestroy()) continue;
    DrawItem item{rd, rd->SortingLayerIndex(), rd->orderInLayer, e.seq};
    if (rd->Space() == RenderSpace::Screen) {
      screen.push_back(item);
      continue;
    }
    Vec2 lo, hi;
    if (rd->WorldBounds(lo, hi) &&
        (hi.x < viewMin.x || lo.x > viewMax.x || hi.y < viewMin.y || lo.y > viewMax.y)) {
      ++stats_.culled;
      continue;
    }
    world.push_back(item);
  }
  // Layer outranks order, so layer 0 with order 5 is drawn before layer 1 with order -3. The
  // unique number settles the rest, which keeps equal items from swapping between frames although
  // std::sort is not stable.
  auto byKey = [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  };
  std::sort(world.begin(), world.end(), byKey);
  std::sort(screen.begin(), screen.end(), byKey);

  bool anyMask = false;
  for (SpriteMask* m : masks_) anyMask = anyMask || (m->IsActiveAndEnabled() && m->sprite);

  std::vector<Renderer*> run;
  for (size_t i = 0; i < world.size();) {
    Renderer* rd = world[i].renderer;
    MaskInteraction mi = rd->maskInteraction;
    if (mi == MaskInteraction::None || (mi == MaskInteraction::VisibleOutsideMask && !anyMask)) {
      painter.SetTransform(view);
      rd->Draw(painter);
      ++stats_.drawn;
      ++i;
      continue;
    }
    // Neighbours in draw order with the same rule share one offscreen pass.
    run.clear();
    while (i < world.size() && world[i].renderer->maskInteraction == mi) run.push_back(world[i++].renderer);
    stats_.masked += static_cast<int>(run.size());
    if (!anyMask) continue;  // inside no mask at all: nothing shows
    painter.SetTransform(view);
    DrawMaskedRun(painter, run, mi == MaskInteraction::VisibleInsideMask);
  }

  // Screen-space items skip both culling and masks. The transform is set anew for each, so one
  // renderer's changes to it cannot reach the next.
  for (const DrawItem& item : screen) {
    painter.SetTransform(Painter::CanvasToScreen(logicalW, logicalH));
    item.renderer->Draw(painter);
    ++stats_.drawn;
  }
  stats_.triangles = painter.triangles;
  stats_.calls = painter.calls;
  if (res.direct()) res.rasterizer().Flush();
  res.EndFrame();
}

// Draws the run and the masks into two offscreen textures, reads both back, scales the run's alpha
// by the mask coverage and blends the result over the previous target. The painter must arrive
// with the view transform set, since it is read from there.
void RenderSystem::DrawMaskedRun(Painter& painter, const std::vector<Renderer*>& run, bool inside) {
  RenderResources& res = painter.resources();
  SDL_Renderer* r = res.renderer();
  const int w = painter.width(), h = painter.height();
  const Affine2 view = painter.transform();

  // The pass only needs the screen box of what the run draws.
  SDL_Rect box{0, 0, w, h};
  {
    // Starting inside out lets the first bounds replace both corners. A single renderer without
    // bounds makes the whole logical area the box.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    bool known = true;
    for (Renderer* rd : run) {
      Vec2 a, b;
      if (!rd->WorldBounds(a, b)) {
        known = false;
        break;
      }
      Vec2 mn, mx;
      QuadBounds(view, a, b, mn, mx);
      lo = {std::min(lo.x, mn.x), std::min(lo.y, mn.y)};
      hi = {std::max(hi.x, mx.x), std::max(hi.y, mx.y)};
    }
    if (known) {
      // Rounds outward with a pixel to spare, then clips to the screen: x from 10.4 to 20.2 gives
      // x0 = 9 and x1 = 22, a box 13 wide. A run far off screen yields a zero or negative size and
      // is dropped below.
      int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
      int x1 = std::min(w, static_cast<int>(std::ceil(hi.x)) + 1), y1 = std::min(h, static_cast<int>(std::ceil(hi.y)) + 1);
      box = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  if (box.w <= 0 || box.h <= 0) return;
  if (res.direct()) {
    const Affine2& px = painter.pixelTransform();
    Vec2 a = px.Apply({static_cast<float>(box.x), static_cast<float>(box.y)});
    Vec2 b = px.Apply({static_cast<float>(box.x + box.w), static_cast<float>(box.y + box.h)});
    DrawMaskedRunDirect(painter, run, inside, static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                        static_cast<int>(std::ceil(b.x)), static_cast<int>(std::ceil(b.y)));
    return;
  }

  SDL_Texture* content = res.Scratch(0, w, h);
  SDL_Texture* cover = res.Scratch(1, w, h);
  if (!content || !cover) {
    Log::ErrorOnce("mask-targets", std::string("sprite masks need render targets: ") + SDL_GetError());
    return;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  std::vector<Uint8> contentPx(static_cast<size_t>(box.w) * box.h * 4), coverPx(contentPx.size());

  SDL_SetRenderTarget(r, content);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  for (Renderer* rd : run) {
    painter.SetTransform(view);
    rd->Draw(painter);
  }
  SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_RGBA32, contentPx.data(), box.w * 4);

  SDL_SetRenderTarget(r, cover);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  painter.SetTransform(view);
  for (SpriteMask* m : masks_)
    if (m->IsActiveAndEnabled() && m->sprite) painter.DrawSprite(*m->sprite, m->ModelMatrix(), Color::White());
  SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_RGBA32, coverPx.data(), box.w * 4);
  SDL_SetRenderTarget(r, previous);

  // Offscreen drawing onto clear pixels leaves premultiplied colour; scale alpha by the mask's
  // coverage and go back to straight colour for the final blend.
  for (size_t i = 0; i < contentPx.size(); i += 4) {
    int a = contentPx[i + 3];
    int m = inside ? coverPx[i + 3] : 255 - coverPx[i + 3];
    if (a == 0 || m == 0) {
      contentPx[i + 3] = 0;
      continue;
    }
    // Alpha is not zero here, so the division is defined. Alpha 128 with colour 64 and mask 128
    // gives colour 64 * 255 / 128 = 127 and alpha (128 * 128 + 127) / 255 = 64. The cap handles
    // colour that rounding left above its alpha.
    for (int c = 0; c < 3; ++c) contentPx[i + c] = static_cast<Uint8>(std::min(255, contentPx[i + c] * 255 / a));
    contentPx[i + 3] = static_cast<Uint8>((a * m + 127) / 255);
  }
  // One screen-sized streaming texture serves boxes of every size.
  SDL_Texture* out = res.Streaming(w, h);
  if (!out) return;
  const SDL_Rect src{0, 0, box.w, box.h};
  SDL_UpdateTexture(out, &src, contentPx.data(), box.w * 4);
  SDL_RenderCopy(r, out, &src, &box);
  painter.SetTransform(view);
}

// Takes the box in target pixels and points the rasteriser at two scratch images in turn, then
// blends by hand. A pixel has the same x and y in both images and on the screen, so the images
// must be at least as large as the target.
void RenderSystem::DrawMaskedRunDirect(Painter& painter, const std::vector<Renderer*>& run, bool inside, int x0,
                                       int y0, int x1, int y1) {
  RenderResources& res = painter.resources();
  SurfaceRasterizer& ras = res.rasterizer();
  const PixelTarget screen = ras.target();
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, screen.w), y1 = std::min(y1, screen.h);
  if (x0 >= x1 || y0 >= y1) return;
  PixelImage& content = res.ScratchImage(0);
  PixelImage& cover = res.ScratchImage(1);
  // Clears just the box; pixels outside it may be stale but are not read below.
  for (PixelImage* img : {&content, &cover})
    for (int y = y0; y < y1; ++y) std::fill_n(img->pixels.begin() + static_cast<long>(y) * img->w + x0, x1 - x0, 0u);
  const Affine2 view = painter.transform();
  ras.SetTarget(PixelTarget::Of(content));
  for (Renderer* rd : run) {
    painter.SetTransform(view);
    rd->Draw(painter);
  }
  ras.SetTarget(PixelTarget::Of(cover));
  painter.SetTransform(view);
  for (SpriteMask* m : masks_)
    if (m->IsActiveAndEnabled() && m->sprite) painter.DrawSprite(*m->sprite, m->ModelMatrix(), Color::White());
  ras.SetTarget(screen);
  painter.SetTransform(view);
  // Both offscreen images hold premultiplied colour: scale the content by the coverage and lay it over.
  for (int y = y0; y < y1; ++y) {
    const uint32_t* c = content.pixels.data() + static_cast<size_t>(y) * content.w;
    const uint32_t* m = cover.pixels.data() + static_cast<size_t>(y) * cover.w;
    uint8_t* d = screen.pixels + static_cast<long>(y) * screen.pitch;
    for (int x = x0; x < x1; ++x) {
      uint32_t px = c[x];
      if (!px) continue;
      uint32_t k = m[x] >> 24;
      if (!inside) k = 255 - k;
      if (!k) continue;
      uint32_t s[4] = {px & 0xFF, (px >> 8) & 0xFF, (px >> 16) & 0xFF, px >> 24};
      // Colour and alpha shrink alike because the pixel is premultiplied: white at alpha 200 with
      // coverage 128 becomes (200 * 128 + 127) / 255 = 100 in each channel. Over a white screen
      // keep is 155, and 100 + 155 brings back 255.
      for (uint32_t& ch : s) ch = (ch * k + 127) / 255;
      uint8_t* p = d + x * 4;
      uint32_t keep = 255 - s[3];
      for (int ch = 0; ch < 4; ++ch) p[ch] = static_cast<uint8_t>(std::min<uint32_t>(255, s[ch] + (p[ch] * keep + 127) / 255));
    }
  }
}

}  // namespace tc
