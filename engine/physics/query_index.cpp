/*
 * Sorts fixtures by the state of their body: static ones go into the tree and again into columns
 * of x, other enabled ones into a list per layer, and those with several children or not exactly
 * one layer are only counted. Track takes a fixture out and adds it afresh, and its Entry records
 * where it was put, so removal works even after the body has changed kind. Each change to the tree
 * takes a new stamp.
 */
#include "engine/physics/query_index.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <atomic>

namespace tc {

void QueryIndex::Track(b2Body& body) {
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    // A fixture met for the first time gets a blank entry, for which Remove only counts a change.
    Entry& e = entries_[f];
    Remove(f, e);
    Add(f, e);
  }
}

void QueryIndex::Forget(b2Fixture* f) {
  auto it = entries_.find(f);
  if (it == entries_.end()) return;
  Remove(f, it->second);
  entries_.erase(it);
}

void QueryIndex::ForgetAll(b2Body& body) {
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) Forget(f);
}

void QueryIndex::Clear() {
  // Remove may look up another fixture's entry, but one still in the map, so nothing is inserted
  // during this walk.
  for (auto& [f, e] : entries_) Remove(f, e);
  entries_.clear();
}

void QueryIndex::Place(b2Fixture* f, const b2AABB& box) {
  int32_t first = 0, last = 0;
  if (!ColumnOf(box.lowerBound.x, first) || !ColumnOf(box.upperBound.x, last) || last - first >= kWideColumns) {
    wide_.push_back({box, f, 0});
    return;
  }
  // A box from x = -1 to 3 lies over columns -1, 0 and 1; each copy carries first = -1, by which a
  // query skips repeats.
  for (int32_t c = first; c <= last; ++c) columns_[c].push_back({box, f, first});
}

void QueryIndex::Unplace(b2Fixture* f, const b2AABB& box) {
  const auto drop = [f](std::vector<Placed>& list) {
    auto it = std::find_if(list.begin(), list.end(), [f](const Placed& p) { return p.fixture == f; });
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  int32_t first = 0, last = 0;
  if (!ColumnOf(box.lowerBound.x, first) || !ColumnOf(box.upperBound.x, last) || last - first >= kWideColumns) {
    drop(wide_);
    return;
  }
  for (int32_t c = first; c <= last; ++c) {
    auto it = columns_.find(c);
    if (it == columns_.end()) continue;
    drop(it->second);
    if (it->second.empty()) columns_.erase(it);
  }
}

uint64_t QueryIndex::NextStamp() {
  // One counter for every index: a world made after another never repeats its stamps.
  static std::atomic<uint64_t> next{0};
  // Stamps start at 1, leaving 0 to mean that the index does not answer.
  return ++next;
}

uint64_t QueryIndex::StaticStamp(uint32_t mask) const { return Covers(mask) ? treeStamp_ : 0; }

bool QueryIndex::MovingTouch(uint32_t mask, const b2AABB& box) const {
  bool touch = false;
  // The boxes the queries test moving fixtures by, before their shapes.
  ForEachMoving(mask, [&](b2Fixture* f) { touch = touch || b2TestOverlap(f->GetAABB(0), box); });
  return touch;
}

void QueryIndex::Add(b2Fixture* f, Entry& e) {
  ++changes_;
  b2Body& body = *f->GetBody();
  if (!body.IsEnabled()) return;
  const uint32_t bits = f->GetFilterData().categoryBits;
  // Clearing the lowest bit leaves something when there are several layers: 6 & 5 = 4, but 4 & 3 =
  // 0.
  if (f->GetShape()->GetChildCount() != 1 || bits == 0 || (bits & (bits - 1)) != 0) {
    e.odd = true;
    ++odd_;
    return;
  }
  if (body.GetType() == b2_staticBody) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
    e.proxy = tree_.CreateProxy(box, f);
    Place(f, tree_.GetFatAABB(e.proxy));
    treeStamp_ = NextStamp();
    return;
  }
  e.layer = __builtin_ctz(bits);
  auto& list = moving_[static_cast<size_t>(e.layer)];
  e.slot = list.size();
  list.push_back(f);
  movingLayers_ |= 1u << e.layer;
}

void QueryIndex::Remove(b2Fixture* f, Entry& e) {
  ++changes_;
  if (e.odd) {
    e.odd = false;
    --odd_;
  }
  if (e.proxy >= 0) {
    // The box must be read before the proxy goes: it leads to the same columns Place chose.
    Unplace(f, tree_.GetFatAABB(e.proxy));
    tree_.DestroyProxy(e.proxy);
    e.proxy = -1;
    treeStamp_ = NextStamp();
  }
  if (e.layer >= 0) {
    auto& list = moving_[static_cast<size_t>(e.layer)];
    b2Fixture* last = list.back();
    list[e.slot] = last;
    // The last fixture fills the gap, so its entry needs the new slot; if it is `f` itself,
    // nothing changes.
    entries_[last].slot = e.slot;
    list.pop_back();
    if (list.empty()) movingLayers_ &= ~(1u << e.layer);
    e.layer = -1;
  }
}

}  // namespace tc
