#include "engine/render/surface_rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>

namespace tc {
namespace {

// The per-pixel helpers below must inline into the row loops: called, they cost a third of a frame.
#define TC_PIXEL_INLINE [[gnu::always_inline]] inline

// x / 255 for x in 0..65025, rounded.
TC_PIXEL_INLINE uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

TC_PIXEL_INLINE uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// a + (b - a) * w / 256 per channel, two channels at a time: red and blue, then green and alpha.
TC_PIXEL_INLINE uint32_t Lerp2(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t rbA = a & 0x00FF00FF, gaA = (a >> 8) & 0x00FF00FF;
  uint32_t rbB = b & 0x00FF00FF, gaB = (b >> 8) & 0x00FF00FF;
  uint32_t rb = (rbA * (256 - w) + rbB * w) >> 8;
  uint32_t ga = (gaA * (256 - w) + gaB * w) >> 8;
  return (rb & 0x00FF00FF) | ((ga & 0x00FF00FF) << 8);
}

// Bilinear sample of a padded premultiplied image at texel coordinates in 16.16 fixed point;
// the caller keeps the coordinates within the image and its border.
TC_PIXEL_INLINE uint32_t Sample(const uint32_t* base, int stride, int32_t fx, int32_t fy) {
  fx += 1 << 15;  // texel centres, and the one-texel border
  fy += 1 << 15;
  const uint32_t* p = base + (fy >> 16) * stride + (fx >> 16);
  uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
  if ((p00 | p10 | p01 | p11) == 0) return 0;
  if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
  const uint32_t ax = static_cast<uint32_t>(fx & 0xFFFF) >> 8, ay = static_cast<uint32_t>(fy & 0xFFFF) >> 8;
  return Lerp2(Lerp2(p00, p10, ax), Lerp2(p01, p11, ax), ay);
}

// Premultiplied "over": src + dst * (1 - src alpha), two channels at a time. Never overflows
// because a premultiplied channel is at most its alpha.
TC_PIXEL_INLINE uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t k = 256 - (src >> 24);
  uint32_t rb = ((dst & 0x00FF00FF) * k >> 8) & 0x00FF00FF;
  uint32_t ga = (((dst >> 8) & 0x00FF00FF) * k) & 0xFF00FF00;
  return src + (rb | ga);
}

TC_PIXEL_INLINE uint32_t AddSaturate(uint32_t src, uint32_t dst) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= std::min<uint32_t>(255, ((src >> s) & 0xFF) + ((dst >> s) & 0xFF)) << s;
  return out;
}

inline void Put(uint32_t* d, uint32_t src, bool additive) {
  if (additive) *d = AddSaturate(src, *d);
  else if ((src >> 24) == 255) *d = src;
  else *d = Over(src, *d);
}

// A straight colour (0..255 floats) as a premultiplied pixel.
inline uint32_t Premultiply(float r, float g, float b, float a) {
  uint32_t A = static_cast<uint32_t>(std::clamp(a, 0.0f, 255.0f));
  return Pack(Div255(static_cast<uint32_t>(std::clamp(r, 0.0f, 255.0f)) * A),
              Div255(static_cast<uint32_t>(std::clamp(g, 0.0f, 255.0f)) * A),
              Div255(static_cast<uint32_t>(std::clamp(b, 0.0f, 255.0f)) * A), A);
}

// A premultiplied texel tinted by a straight colour (0..255 each).
TC_PIXEL_INLINE uint32_t Modulate(uint32_t t, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  uint32_t r = t & 0xFF, g = (t >> 8) & 0xFF, b = (t >> 16) & 0xFF, a = t >> 24;
  return Pack(Div255(Div255(r * tr) * ta), Div255(Div255(g * tg) * ta), Div255(Div255(b * tb) * ta), Div255(a * ta));
}

// ---- Textured spans ----
// One row of a textured triangle, specialised by blend and tint so the per-pixel loop carries
// no mode tests. Every path computes exactly what Sample, Modulate and Put give per pixel.

struct TexSpan {
  uint32_t* d;
  int n;
  const uint32_t* base;
  int stride;
  int32_t fu, fv, du, dv;
  int32_t uMin, uMax, vMin, vMax;
};

struct WhiteTint {
  uint32_t operator()(uint32_t t) { return t; }
  void Step() {}
};

// One tint for the whole triangle: texels repeat a lot along a row (magnified art, flat areas),
// so the last result is kept.
struct FlatTint {
  uint32_t r, g, b, a;
  uint32_t lastIn = 0, lastOut = 0;  // Modulate(0) is 0
  uint32_t operator()(uint32_t t) {
    if (t != lastIn) {
      lastIn = t;
      lastOut = Modulate(t, r, g, b, a);
    }
    return lastOut;
  }
  void Step() {}
};

// The same tint worked out for every texel: what the fast paths are checked against.
struct PlainTint {
  uint32_t r, g, b, a;
  uint32_t operator()(uint32_t t) const { return Modulate(t, r, g, b, a); }
  void Step() {}
};

// Per-vertex colours, stepped along the row.
struct GradientTint {
  float r, g, b, a, dr, dg, db, da;
  uint32_t operator()(uint32_t t) {
    if (!t) return 0;
    return Modulate(t, static_cast<uint32_t>(std::clamp(r, 0.0f, 255.0f)), static_cast<uint32_t>(std::clamp(g, 0.0f, 255.0f)),
                    static_cast<uint32_t>(std::clamp(b, 0.0f, 255.0f)), static_cast<uint32_t>(std::clamp(a, 0.0f, 255.0f)));
  }
  void Step() { r += dr, g += dg, b += db, a += da; }
};

template <bool Additive>
TC_PIXEL_INLINE void PutPixel(uint32_t* d, uint32_t src) {
  if constexpr (Additive) *d = AddSaturate(src, *d);
  else if ((src >> 24) == 255) *d = src;
  else *d = Over(src, *d);
}

template <bool Additive, class Tint>
void DrawTexSpan(const TexSpan& s, Tint tint, bool fast) {
  uint32_t* d = s.d;
  int32_t fu = s.fu;
  if (s.dv != 0 || !fast) {
    int32_t fv = s.fv;
    for (int i = 0; i < s.n; ++i, fu += s.du, fv += s.dv, tint.Step()) {
      uint32_t t = tint(Sample(s.base, s.stride, std::clamp(fu, s.uMin, s.uMax), std::clamp(fv, s.vMin, s.vMax)));
      if (t) PutPixel<Additive>(d + i, t);
    }
    return;
  }
  // The row runs along the texture's rows (an unrotated draw): the two texel rows and the
  // vertical weight hold for the whole span, and a 2 x 2 block is read once for as many pixels
  // as it covers.
  const int32_t fy = std::clamp(s.fv, s.vMin, s.vMax) + (1 << 15);
  const uint32_t* row0 = s.base + static_cast<long>(fy >> 16) * s.stride;
  const uint32_t* row1 = row0 + s.stride;
  const uint32_t ay = static_cast<uint32_t>(fy & 0xFFFF) >> 8;
  int32_t lastX = INT32_MIN;
  uint32_t p00 = 0, p10 = 0, p01 = 0, p11 = 0;
  // 0: clear, 1: one colour, 2: mixed
  int kind = 0;
  for (int i = 0; i < s.n; ++i, fu += s.du, tint.Step()) {
    const int32_t fx = std::clamp(fu, s.uMin, s.uMax) + (1 << 15);
    const int32_t tx = fx >> 16;
    if (tx != lastX) {
      lastX = tx;
      p00 = row0[tx], p10 = row0[tx + 1], p01 = row1[tx], p11 = row1[tx + 1];
      kind = (p00 | p10 | p01 | p11) == 0 ? 0 : (p00 == p10 && p00 == p01 && p00 == p11) ? 1 : 2;
    }
    if (kind == 0) continue;
    uint32_t t = p00;
    if (kind == 2) t = Lerp2(Lerp2(p00, p10, static_cast<uint32_t>(fx & 0xFFFF) >> 8),
                             Lerp2(p01, p11, static_cast<uint32_t>(fx & 0xFFFF) >> 8), ay);
    t = tint(t);
    if (t) PutPixel<Additive>(d + i, t);
  }
}

// Rows per strip; strips are dealt to workers in turn so busy and quiet parts of the screen
// spread evenly.
constexpr int kStripShift = 4;

/// A few threads that each run one share of a job and wait for the next.
class WorkerPool {
 public:
  explicit WorkerPool(int workers) {
    for (int i = 1; i < workers; ++i) threads_.emplace_back([this, i] { Loop(i); });
    count_ = workers;
  }
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
      ++generation_;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int count() const { return count_; }
  /// Runs job(share, count) for every share, share 0 on the calling thread; returns when all are done.
  void Run(const std::function<void(int, int)>& job) {
    {
      std::lock_guard<std::mutex> lock(m_);
      job_ = &job;
      pending_ = count_ - 1;
      ++generation_;
    }
    wake_.notify_all();
    job(0, count_);
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
  }

 private:
  void Loop(int share) {
    uint64_t seen = 0;
    for (;;) {
      const std::function<void(int, int)>* job;
      {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        if (quit_) return;
        job = job_;
      }
      (*job)(share, count_);
      {
        std::lock_guard<std::mutex> lock(m_);
        if (--pending_ == 0) done_.notify_one();
      }
    }
  }
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  const std::function<void(int, int)>* job_ = nullptr;
  uint64_t generation_ = 0;
  int pending_ = 0;
  int count_ = 1;
  bool quit_ = false;
};

bool gFastPaths = true;
int gWorkers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
std::unique_ptr<WorkerPool> gPool;

WorkerPool& Pool() {
  if (!gPool || gPool->count() != gWorkers) {
    gPool.reset();
    gPool = std::make_unique<WorkerPool>(gWorkers);
  }
  return *gPool;
}

}  // namespace

void SurfaceRasterizer::SetFastPaths(bool on) { gFastPaths = on; }
bool SurfaceRasterizer::FastPaths() { return gFastPaths; }

void SurfaceRasterizer::SetWorkerCount(int workers) { gWorkers = std::clamp(workers, 1, 16); }
int SurfaceRasterizer::WorkerCount() { return gWorkers; }

SurfaceRasterizer::SurfaceRasterizer(bool shareRows) : shareRows_(shareRows) {}

// What is still queued is dropped: its target and textures may be gone by now.
SurfaceRasterizer::~SurfaceRasterizer() = default;

void SurfaceRasterizer::SetTarget(const PixelTarget& t) {
  Flush();
  target_ = t;
}

void SurfaceRasterizer::Flush() {
  if (commands_.empty()) return;
  if (target_.pixels) {
    if (!shareRows_ || gWorkers <= 1) Run(0, 1);
    else Pool().Run([this](int share, int shares) { Run(share, shares); });
  }
  commands_.clear();
  verts_.clear();
}

void SurfaceRasterizer::Run(int strip, int strips) const {
  for (const Command& c : commands_) {
    if (c.clear) {
      for (int y = 0; y < target_.h; ++y) {
        if (((y >> kStripShift) % strips) != strip) continue;
        auto* row = reinterpret_cast<uint32_t*>(target_.pixels + static_cast<long>(y) * target_.pitch);
        std::fill(row, row + target_.w, c.clearColor);
      }
      continue;
    }
    const SDL_Vertex* v = verts_.data() + c.first;
    for (uint32_t i = 0; i + 2 < c.count; i += 3) Triangle(v[i], v[i + 1], v[i + 2], c.texture, c.additive, strip, strips);
  }
}

PixelImage PixelImage::FromSurface(SDL_Surface* s) {
  PixelImage img;
  if (!s) return img;
  img.w = s->w;
  img.h = s->h;
  img.pad = 1;
  img.pixels.assign(static_cast<size_t>(img.stride()) * (s->h + 2), 0);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<long>(y) * s->pitch;
    uint32_t* out = img.pixels.data() + static_cast<size_t>(y + 1) * img.stride() + 1;
    for (int x = 0; x < s->w; ++x, p += 4) {
      uint32_t a = p[3];
      out[x] = a == 0 ? 0 : Pack(Div255(p[0] * a), Div255(p[1] * a), Div255(p[2] * a), a);
    }
  }
  SDL_UnlockSurface(s);
  return img;
}

PixelTarget PixelTarget::Of(SDL_Surface* s) { return {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch}; }

PixelTarget PixelTarget::Of(PixelImage& img) {
  return {reinterpret_cast<uint8_t*>(img.pixels.data() + static_cast<size_t>(img.pad) * img.stride() + img.pad), img.w,
          img.h, img.stride() * 4};
}

void SurfaceRasterizer::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Whatever was queued is covered anyway.
  commands_.clear();
  verts_.clear();
  Command c;
  c.clear = true;
  c.clearColor = Pack(r, g, b, a);
  commands_.push_back(c);
}

void SurfaceRasterizer::Triangles(const SDL_Vertex* v, int count, const PixelImage* texture, bool additive) {
  if (!target_.pixels || count < 3 || (texture && (texture->w <= 0 || texture->h <= 0))) return;
  Command c;
  c.first = static_cast<uint32_t>(verts_.size());
  c.count = static_cast<uint32_t>(count);
  c.texture = texture;
  c.additive = additive;
  verts_.insert(verts_.end(), v, v + count);
  commands_.push_back(c);
}

void SurfaceRasterizer::Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const PixelImage* tex,
                                 bool additive, int strip, int strips) const {
  const float ax = a.position.x, ay = a.position.y, bx = b.position.x, by = b.position.y, cx = c.position.x,
              cy = c.position.y;
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (!(std::fabs(area) > 1e-8f)) return;
  int y0 = std::max(0, static_cast<int>(std::ceil(std::min({ay, by, cy}) - 0.5f)));
  int y1 = std::min(target_.h - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}) - 0.5f)) - 1);
  if (y0 > y1) return;

  // Edge functions E(p) = A x + B y + C, oriented so the inside is positive.
  const float s = area > 0 ? 1.0f : -1.0f;
  struct Edge {
    float A, B, C;
  };
  auto edge = [s](float x0, float yA, float x1, float yB) {
    return Edge{-(yB - yA) * s, (x1 - x0) * s, ((yB - yA) * x0 - (x1 - x0) * yA) * s};
  };
  const Edge e[3] = {edge(bx, by, cx, cy), edge(cx, cy, ax, ay), edge(ax, ay, bx, by)};  // weights of a, b, c
  const float inv = 1.0f / std::fabs(area);

  // Attributes as planes in x and y: value = base + dx * x + dy * y.
  struct Plane {
    float dx, dy, base;
  };
  auto plane = [&](float va, float vb, float vc) {
    float dx = (e[0].A * va + e[1].A * vb + e[2].A * vc) * inv;
    float dy = (e[0].B * va + e[1].B * vb + e[2].B * vc) * inv;
    float base = (e[0].C * va + e[1].C * vb + e[2].C * vc) * inv;
    return Plane{dx, dy, base};
  };
  const bool flat = a.color.r == b.color.r && a.color.r == c.color.r && a.color.g == b.color.g &&
                    a.color.g == c.color.g && a.color.b == b.color.b && a.color.b == c.color.b &&
                    a.color.a == b.color.a && a.color.a == c.color.a;
  Plane col[4] = {};
  if (!flat) {
    col[0] = plane(a.color.r, b.color.r, c.color.r);
    col[1] = plane(a.color.g, b.color.g, c.color.g);
    col[2] = plane(a.color.b, b.color.b, c.color.b);
    col[3] = plane(a.color.a, b.color.a, c.color.a);
  }
  Plane pu{}, pv{};
  if (tex) {
    pu = plane(a.tex_coord.x * tex->w, b.tex_coord.x * tex->w, c.tex_coord.x * tex->w);
    pv = plane(a.tex_coord.y * tex->h, b.tex_coord.y * tex->h, c.tex_coord.y * tex->h);
  }

  const uint32_t flatColor = flat ? Premultiply(a.color.r, a.color.g, a.color.b, a.color.a) : 0;
  const bool white = flat && a.color.r == 255 && a.color.g == 255 && a.color.b == 255 && a.color.a == 255;
  const uint32_t* texBase = nullptr;
  int stride = 0;
  int32_t uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  if (tex) {
    // Sampling starts half a texel back, so -0.5 .. w - 0.5 stays within the image and its border.
    texBase = tex->pixels.data() + static_cast<size_t>(tex->pad - 1) * tex->stride() + (tex->pad - 1);
    stride = tex->stride();
    uMin = vMin = -(1 << 15);
    uMax = (tex->w << 16) - (1 << 15) - 1;
    vMax = (tex->h << 16) - (1 << 15) - 1;
  }
  for (int y = y0; y <= y1; ++y) {
    if (((y >> kStripShift) % strips) != strip) {
      // Jump to the first row of this worker's next strip.
      int next = ((y >> kStripShift) / strips * strips + strip) << kStripShift;
      if (next <= y) next += strips << kStripShift;
      y = next - 1;
      continue;
    }
    const float py = static_cast<float>(y) + 0.5f;
    float lo = -1e30f, hi = 1e30f;
    bool empty = false;
    for (const Edge& ed : e) {
      float k = ed.B * py + ed.C;
      if (ed.A > 0) lo = std::max(lo, -k / ed.A);
      else if (ed.A < 0) hi = std::min(hi, -k / ed.A);
      else if (k < 0) empty = true;
    }
    if (empty || lo >= hi) continue;
    // Half-open spans: a pixel centre on the boundary between two triangles goes to one.
    int x0 = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
    int x1 = std::min(target_.w, static_cast<int>(std::ceil(hi - 0.5f)));
    if (x0 >= x1) continue;
    uint32_t* d = reinterpret_cast<uint32_t*>(target_.pixels + static_cast<long>(y) * target_.pitch) + x0;
    const float px = static_cast<float>(x0) + 0.5f;
    float cr = a.color.r, cg = a.color.g, cb = a.color.b, ca = a.color.a;
    if (!flat) {
      cr = col[0].base + col[0].dx * px + col[0].dy * py;
      cg = col[1].base + col[1].dx * px + col[1].dy * py;
      cb = col[2].base + col[2].dx * px + col[2].dy * py;
      ca = col[3].base + col[3].dx * px + col[3].dy * py;
    }
    const int n = x1 - x0;
    if (!tex) {
      if (flat) {
        if (flatColor == 0) continue;
        if ((flatColor >> 24) == 255 && !additive) std::fill_n(d, n, flatColor);
        else
          for (int i = 0; i < n; ++i) Put(d + i, flatColor, additive);
        continue;
      }
      for (int i = 0; i < n; ++i) {
        if (uint32_t pm = Premultiply(cr, cg, cb, ca)) Put(d + i, pm, additive);
        cr += col[0].dx, cg += col[1].dx, cb += col[2].dx, ca += col[3].dx;
      }
      continue;
    }
    // Texture coordinates in 16.16 fixed point, stepped along the span and kept inside the border.
    const float u = pu.base + pu.dx * px + pu.dy * py, v = pv.base + pv.dx * px + pv.dy * py;
    TexSpan span{d, n, texBase, stride, static_cast<int32_t>(u * 65536.0f), static_cast<int32_t>(v * 65536.0f),
                 static_cast<int32_t>(pu.dx * 65536.0f), static_cast<int32_t>(pv.dx * 65536.0f), uMin, uMax, vMin, vMax};
    const bool fast = gFastPaths;
    if (white && fast) {
      if (additive) DrawTexSpan<true>(span, WhiteTint{}, fast);
      else DrawTexSpan<false>(span, WhiteTint{}, fast);
    } else if (flat && fast) {
      FlatTint tint{a.color.r, a.color.g, a.color.b, a.color.a};
      if (additive) DrawTexSpan<true>(span, tint, fast);
      else DrawTexSpan<false>(span, tint, fast);
    } else if (flat) {
      PlainTint tint{a.color.r, a.color.g, a.color.b, a.color.a};
      if (additive) DrawTexSpan<true>(span, tint, fast);
      else DrawTexSpan<false>(span, tint, fast);
    } else {
      GradientTint tint{cr, cg, cb, ca, col[0].dx, col[1].dx, col[2].dx, col[3].dx};
      if (additive) DrawTexSpan<true>(span, tint, fast);
      else DrawTexSpan<false>(span, tint, fast);
    }
  }
}

#undef TC_PIXEL_INLINE

}  // namespace tc
