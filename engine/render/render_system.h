#pragma once
// Draws the world: every visible renderer through the main camera, then screen-space renderers.
#include <memory>
#include <vector>

#include "engine/core/world.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tc {

class Renderer;
class SpriteMask;
class Camera;
class Painter;
class RenderResources;

/// The rendering service of a world. Without a target (headless) it keeps its lists and draws
/// nothing. With one, Render() clears and draws the frame; whoever owns the window presents it.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  /// Draws into `renderer` from now on, in a logical `logicalW` x `logicalH` pixel space (the
  /// window's letterboxing maps it to the screen). Null stops drawing. Call SetTarget(nullptr, ...)
  /// before destroying the SDL renderer: its textures are freed here. A software renderer (a
  /// window without a GPU) is drawn through our own rasteriser into a frame of its output size,
  /// which is then copied in one piece: SDL's software triangles are many times slower.
  void SetTarget(SDL_Renderer* renderer, int logicalW, int logicalH);
  /// Draws straight into `surface` (RGBA32) instead, scaled and letterboxed from the logical
  /// size: the fast way to draw without a GPU (a window's surface, an offscreen picture).
  void SetTarget(SDL_Surface* surface, int logicalW, int logicalH);
  SDL_Renderer* target() const { return target_; }
  bool HasTarget() const { return resources_ != nullptr; }
  /// True when frames are drawn by our rasteriser (a surface target, or a software renderer).
  bool DrawsDirect() const;
  int logicalWidth() const { return logicalW_; }
  int logicalHeight() const { return logicalH_; }

  void Render() override;
  /// Late among systems, so others finish their Render work first.
  int Order() const override { return 100; }

  /// Draws the current world with `resources`'s renderer now, without presenting.
  void DrawFrame(RenderResources& resources, int logicalW, int logicalH);

  void Add(Renderer* r);
  void Remove(Renderer* r);
  void AddMask(SpriteMask* m);
  void RemoveMask(SpriteMask* m);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  Camera* MainCamera() const;
  size_t RendererCount() const { return renderers_.size(); }

  /// What the last drawn frame held.
  struct Stats {
    int drawn = 0;
    int culled = 0;
    int masked = 0;
    long triangles = 0;
    long calls = 0;
  };
  const Stats& lastStats() const { return stats_; }

 private:
  struct Entry {
    Renderer* renderer;
    uint64_t seq;
  };
  /// For a software renderer: the frame surface and its texture at the renderer's output size;
  /// false (nothing made) when SDL cannot make them.
  /// Forgets the current target, its resources and frame, and takes the new logical size.
  void DropTarget(int logicalW, int logicalH);
  bool MakeFrame();
  void ReleaseFrame();
  /// Copies the drawn frame onto the software renderer, one pixel per output pixel.
  void ShowFrame();
  void DrawMaskedRun(Painter& painter, const std::vector<Renderer*>& run, bool inside);
  void DrawMaskedRunDirect(Painter& painter, const std::vector<Renderer*>& run, bool inside, int x0, int y0, int x1,
                           int y1);

  World& world_;
  SDL_Renderer* target_ = nullptr;
  int logicalW_ = 1280, logicalH_ = 720;
  std::unique_ptr<RenderResources> resources_;
  SDL_Surface* frame_ = nullptr;         // software renderer: what our rasteriser draws into
  SDL_Texture* frameTexture_ = nullptr;  // and how it reaches the renderer
  size_t prewarmedCount_ = 0;
  size_t unprewarmed_ = 0;  // loaded sprites still without textures here
  std::vector<Entry> renderers_;
  std::vector<SpriteMask*> masks_;
  std::vector<Camera*> cameras_;
  uint64_t nextSeq_ = 1;
  Stats stats_;
};

}  // namespace tc
