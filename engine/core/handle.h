#pragma once
// Generation-checked handles: a Ref reads empty once its target is destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tc {

/// Identifies one live engine object; index 0 is the null handle.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
  constexpr bool IsNull() const { return index == 0; }
};

/// Process-wide table of handle slots. Releasing a slot bumps its generation.
class HandleTable {
 public:
  static Handle Allocate();
  static void Release(Handle h);
  static bool Alive(Handle h) { return h.index != 0 && h.index < count_ && generations_[h.index] == h.generation; }
  static size_t LiveCount();

 private:
  static std::vector<uint32_t>& Slots();
  // Inline: Ref::Get asks Alive on every use, far too often for a call. Two plain words that
  // mirror the slots (set whenever they grow), so a check does not pass a local static's guard.
  static inline const uint32_t* generations_ = nullptr;
  static inline size_t count_ = 0;
};

/// Weak reference to an object or component; empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
  Ref(T* p) : ptr_(p), handle_(p ? p->handle() : Handle{}) {}  // NOLINT
  Ref(T& p) : ptr_(&p), handle_(p.handle()) {}                  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Get()), handle_(ptr_ ? o.handle() : Handle{}) {}  // NOLINT

  T* Get() const { return ptr_ && HandleTable::Alive(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Handle handle() const { return handle_; }
  void Reset() { ptr_ = nullptr; handle_ = {}; }
  /// Two refs are equal when they name the same target (both empty counts as equal).
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace tc
