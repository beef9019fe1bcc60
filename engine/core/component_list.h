#pragma once
// A list of components in creation order that forgets one by index, not by a sweep.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tc {

class Component;

/// Components kept in the order they were attached (their creation index rises along the
/// list). Remove finds an entry by binary search and leaves a hole; holes are read as null
/// until Compact closes them, so removing a few components from a long list costs a few
/// look-ups, not a pass over the list.
///
/// Each entry also keeps whether its component is to be called now, so a walk skips the
/// components that are waiting, inactive or marked without reading them: the components lie
/// scattered on the heap, and reading one is a cache miss.
class ComponentList {
 public:
  /// Appends, not callable; `order` must exceed every order already in the list.
  void Add(Component* c, uint64_t order);
  /// Sets whether `c` (added with `order`) is called; false when it is not in the list.
  bool SetCallable(const Component* c, uint64_t order, bool callable);
  /// Leaves a hole where `c` (added with `order`) was; false when it is not in the list.
  bool Remove(const Component* c, uint64_t order);
  /// Closes the holes once they are a good share of the list (or always with `force`).
  void Compact(bool force = false);

  /// Slots, holes included; a hole reads null.
  size_t slots() const { return entries_.size(); }
  Component* operator[](size_t i) const { return entries_[i].component; }
  /// The component in slot `i` when it is to be called, else null (holes too).
  Component* Callable(size_t i) const { return entries_[i].callable ? entries_[i].component : nullptr; }
  /// Starts fetching slot `i`'s component when it is to be called (a walk asks a few ahead).
  void Prefetch(size_t i) const {
    if (entries_[i].callable) __builtin_prefetch(entries_[i].component);
  }
  /// Components in the list, holes not counted.
  size_t size() const { return entries_.size() - holes_; }
  bool empty() const { return size() == 0; }
  void clear();
  /// Bumped by every Add and every Remove that found its component.
  uint64_t version() const { return version_; }

 private:
  struct Entry {
    uint64_t order;
    Component* component;
    bool callable = false;  // never true for a hole
  };
  Entry* Find(const Component* c, uint64_t order);
  std::vector<Entry> entries_;
  size_t holes_ = 0;
  uint64_t version_ = 0;
};

}  // namespace tc
