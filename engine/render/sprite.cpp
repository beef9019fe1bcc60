#include "engine/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/sprite_raster.h"
#include "engine/render/tessellate.h"

namespace tc {

/// The making of one sprite's pixels by an art worker, from a copy of its art, so the worker
/// never reads the sprite itself. Whoever changes the state from queued runs it: a worker, or
/// the main thread when it needs the pixels before a worker got to them.
struct SpritePixelsJob {
  enum State { kQueued, kRunning, kDone, kCancelled };
  Sprite art;
  std::atomic<int> state{kQueued};
  SDL_Surface* result = nullptr;  // written before state turns kDone
  std::mutex m;
  std::condition_variable done;

  bool Claim() {
    int queued = kQueued;
    return state.compare_exchange_strong(queued, kRunning);
  }
  void Finish(SDL_Surface* made) {
    std::lock_guard<std::mutex> lock(m);
    result = made;
    state.store(kDone, std::memory_order_release);
    done.notify_all();
  }
  void WaitDone() {
    std::unique_lock<std::mutex> lock(m);
    done.wait(lock, [this] { return state.load(std::memory_order_acquire) == kDone; });
  }
};

namespace {
// Every change of any sprite's pixels gets a new number, so textures made from older pixels
// (or from a freed sprite at the same address) are never mistaken for current ones.
// Atomic: a job's copy of the art may be destroyed on an art worker.
std::atomic<int> gNextVersion{1};
// Largest side of a sprite texture in pixels; bigger art is drawn at a lower density.
constexpr float kMaxTexturePixels = 4096;

/// Threads that make sprite pixels in the background, first queued first made; each sprite on
/// one thread, as sprites are small and many.
class ArtWorkers {
 public:
  static ArtWorkers& Get() {
    static ArtWorkers workers;
    return workers;
  }
  void Add(std::shared_ptr<SpritePixelsJob> job) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (threads_.empty()) {
        const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
      }
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  ~ArtWorkers() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  ArtWorkers() = default;
  void Loop() {
    for (;;) {
      std::shared_ptr<SpritePixelsJob> job;
      {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      if (job->Claim()) job->Finish(RasterizeSprite(job->art, false));
    }
  }
  std::mutex m_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<SpritePixelsJob>> queue_;
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

}  // namespace

Sprite::Sprite() = default;
Sprite::~Sprite() { DropSurface(); }

int Sprite::PixelWidth() const { return std::max(1, static_cast<int>(std::ceil(size.x * pixelsPerUnit - 1e-3f))); }
int Sprite::PixelHeight() const { return std::max(1, static_cast<int>(std::ceil(size.y * pixelsPerUnit - 1e-3f))); }

SDL_Surface* Sprite::Surface() const {
  if (surface_ || surfaceFailed_) return surface_;
  surface_ = job_ ? TakeFromJob() : RasterizeSprite(*this, true);
  surfaceFailed_ = surface_ == nullptr;
  if (surfaceFailed_) Log::ErrorOnce("raster:" + assetName, "cannot rasterise sprite '" + assetName + "': " + SDL_GetError());
  return surface_;
}

SDL_Surface* Sprite::TakeFromJob() const {
  std::shared_ptr<SpritePixelsJob> job = std::move(job_);
  if (job->Claim()) return RasterizeSprite(*this, true);
  job->WaitDone();
  return job->result;
}

void Sprite::PrepareSurface() const {
  if (surface_ || surfaceFailed_ || job_) return;
  job_ = std::make_shared<SpritePixelsJob>();
  Sprite& art = job_->art;
  art.atlas = atlas;
  art.name = name;
  art.assetName = assetName;
  art.size = size;
  art.pivot = pivot;
  art.pixelsPerUnit = pixelsPerUnit;
  art.shapes = shapes;
  ArtWorkers::Get().Add(job_);
}

bool Sprite::IsSurfaceReady() const {
  return surface_ || surfaceFailed_ || (job_ && job_->state.load(std::memory_order_acquire) == SpritePixelsJob::kDone);
}

void Sprite::DropSurface() {
  if (std::shared_ptr<SpritePixelsJob> job = std::move(job_)) {
    // A job not begun is called off; one under way is waited for and its pixels freed.
    int queued = SpritePixelsJob::kQueued;
    if (!job->state.compare_exchange_strong(queued, SpritePixelsJob::kCancelled)) {
      job->WaitDone();
      if (job->result) SDL_FreeSurface(job->result);
    }
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  surfaceFailed_ = false;
  version = gNextVersion++;
}

void BuildSprite(Sprite& sprite, const SpriteArt& art, const ArtAtlas& atlas, LoadContext& ctx) {
  sprite.pixelsPerUnit = art.pixelsPerUnit > 0 ? art.pixelsPerUnit : atlas.pixelsPerUnit;
  if (sprite.pixelsPerUnit <= 0) sprite.pixelsPerUnit = 128;
  sprite.shapes.clear();
  {
    LoadContext::Scope scope(ctx, "shapes");
    for (size_t i = 0; i < art.shapes.size(); ++i) {
      LoadContext::Scope item(ctx, i);
      ArtShape s = art.shapes[i];
      if (s.outline.r < 0) s.outline = atlas.outline;
      if (s.outlineWidth < 0) s.outlineWidth = atlas.outlineWidth;
      bool ok = true;
      auto fail = [&](const char* why) {
        ok = false;
        ctx.Error(why);
      };
      switch (s.type) {
        case ShapeType::Polygon:
          if (s.points.size() < 3) fail("a Polygon needs at least three points");
          break;
        case ShapeType::Stroke:
          if (s.points.empty()) fail("a Stroke needs at least one point");
          if (s.width <= 0) fail("a Stroke needs a width above 0");
          break;
        case ShapeType::Circle:
          if (s.radius <= 0) fail("a Circle needs a radius above 0");
          break;
        case ShapeType::Ellipse:
          if (s.radii.x <= 0 || s.radii.y <= 0) fail("an Ellipse needs radii above 0");
          break;
        case ShapeType::Rect:
          if (s.size.x <= 0 || s.size.y <= 0) fail("a Rect needs a size above 0");
          break;
      }
      if (ok) sprite.shapes.push_back(std::move(s));
    }
  }

  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  if (art.boundsMin != art.boundsMax) {
    lo = {std::min(art.boundsMin.x, art.boundsMax.x), std::min(art.boundsMin.y, art.boundsMax.y)};
    hi = {std::max(art.boundsMin.x, art.boundsMax.x), std::max(art.boundsMin.y, art.boundsMax.y)};
  } else {
    for (const ArtShape& s : sprite.shapes) {
      float pad = std::max(s.outlineWidth, 0.0f) + (s.type == ShapeType::Stroke ? s.width * 0.5f : 0.0f);
      for (Vec2 p : ShapeBoundary(s, 32)) {
        lo = {std::min(lo.x, p.x - pad), std::min(lo.y, p.y - pad)};
        hi = {std::max(hi.x, p.x + pad), std::max(hi.y, p.y + pad)};
      }
    }
    if (lo.x > hi.x) lo = {-0.5f, -0.5f}, hi = {0.5f, 0.5f};
    // One texel of margin keeps the smoothed edge inside the texture.
    float margin = 1.0f / sprite.pixelsPerUnit;
    lo -= Vec2{margin, margin};
    hi += Vec2{margin, margin};
  }
  sprite.size = {std::max(hi.x - lo.x, 1e-4f), std::max(hi.y - lo.y, 1e-4f)};
  sprite.pivot = {-lo.x / sprite.size.x, -lo.y / sprite.size.y};
  float longest = std::max(sprite.size.x, sprite.size.y) * sprite.pixelsPerUnit;
  if (longest > kMaxTexturePixels) sprite.pixelsPerUnit *= kMaxTexturePixels / longest;
  sprite.DropSurface();
}

}  // namespace tc
