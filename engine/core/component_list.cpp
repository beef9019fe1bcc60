/*
 * Keeps components sorted by creation order, so that finding one is a binary search. Removing one
 * blanks its entry but leaves its order in place, which keeps the search valid until compaction
 * erases the holes.
 */
#include "engine/core/component_list.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace tc {

void ComponentList::Add(Component* c, uint64_t order) {
  TC_ASSERT(entries_.empty() || entries_.back().order < order, "components join a list in creation order");
  entries_.push_back({order, c, false});
  ++version_;
}

ComponentList::Entry* ComponentList::Find(const Component* c, uint64_t order) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& e, uint64_t o) { return e.order < o; });
  // The component is compared too, so a hole, whose pointer is null, does not match the component
  // that was there.
  if (at == entries_.end() || at->order != order || at->component != c) return nullptr;
  return &*at;
}

bool ComponentList::SetCallable(const Component* c, uint64_t order, bool callable) {
  Entry* e = Find(c, order);
  if (!e) return false;
  e->callable = callable;
  return true;
}

bool ComponentList::Remove(const Component* c, uint64_t order) {
  Entry* at = Find(c, order);
  if (!at) return false;
  at->component = nullptr;
  at->callable = false;
  ++holes_;
  ++version_;
  return true;
}

void ComponentList::Compact(bool force) {
  // A quarter of holes: the walks over the list stay short and closing them stays rare.
  constexpr size_t kMinHoles = 16;
  // Unforced, 16 holes are closed in a list of 64 entries but not in one of 65. Closing shifts
  // later slots, so no walk by index may be under way.
  if (holes_ == 0 || (!force && (holes_ < kMinHoles || holes_ * 4 < entries_.size()))) return;
  std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
  holes_ = 0;
}

void ComponentList::clear() {
  entries_.clear();
  holes_ = 0;
  ++version_;
}

}  // namespace tc
