/*
 * Enters each renderer in its world's RenderSystem for its lifetime, caches its sorting layer
 * index, and computes the upright bounds of transformed rectangles.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"

namespace tc {

int Renderer::SortingLayerIndex() {
  // Looks the name up again only when it has changed.
  if (cachedLayerIndex_ < 0 || cachedLayerName_ != sortingLayer) {
    cachedLayerName_ = sortingLayer;
    cachedLayerIndex_ = SortingLayers::Index(sortingLayer);
  }
  return cachedLayerIndex_;
}

void Renderer::Created() { world().System<RenderSystem>().Add(this); }

void Renderer::Destroyed() {
  if (auto* rs = world().FindSystem<RenderSystem>()) rs->Remove(this);
}

void QuadBounds(const Affine2& model, Vec2 lo, Vec2 hi, Vec2& min, Vec2& max) {
  // A rotation can make any corner the outermost, so all four count.
  const Vec2 c[4] = {model.Apply(lo), model.Apply({hi.x, lo.y}), model.Apply(hi), model.Apply({lo.x, hi.y})};
  min = max = c[0];
  for (const Vec2& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
}

}  // namespace tc
