#include "engine/core/component_list.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace tc {

void ComponentList::Add(Component* c, uint64_t order) {
  TC_ASSERT(entries_.empty() || entries_.back().order < order, "components join a list in creation order");
  entries_.push_back({order, c});
  ++version_;
}

bool ComponentList::Remove(const Component* c, uint64_t order) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& e, uint64_t o) { return e.order < o; });
  if (at == entries_.end() || at->order != order || at->component != c) return false;
  at->component = nullptr;
  ++holes_;
  ++version_;
  return true;
}

void ComponentList::Compact(bool force) {
  // A quarter of holes: the walks over the list stay short and closing them stays rare.
  constexpr size_t kMinHoles = 16;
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
