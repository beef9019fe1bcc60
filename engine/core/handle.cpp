#include "engine/core/handle.h"

namespace tc {
namespace {
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
size_t& Live() {
  static size_t live = 0;
  return live;
}
}  // namespace

std::vector<uint32_t>& HandleTable::Slots() {
  // Slot 0 is the null handle and is never handed out.
  static std::vector<uint32_t> slots(1, 0);
  return slots;
}

Handle HandleTable::Allocate() {
  auto& slots = Slots();
  auto& free = FreeList();
  ++Live();
  if (!free.empty()) {
    uint32_t index = free.back();
    free.pop_back();
    return {index, slots[index]};
  }
  slots.push_back(1);
  generations_ = slots.data();
  count_ = slots.size();
  return {static_cast<uint32_t>(slots.size() - 1), 1};
}

void HandleTable::Release(Handle h) {
  if (!Alive(h)) return;
  auto& slots = Slots();
  // Generation 0 never matches a live handle, so skip it when wrapping.
  uint32_t next = slots[h.index] + 1;
  slots[h.index] = next == 0 ? 1 : next;
  FreeList().push_back(h.index);
  --Live();
}

size_t HandleTable::LiveCount() { return Live(); }

}  // namespace tc
