#pragma once
// Multicast events raised synchronously in subscription order.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"

namespace tc {

/// A list of handlers. A raise calls the handlers present when it began: one added during a
/// raise is first called at the next raise, one removed during a raise is still called by it.
/// A handler tied to an owner is skipped and dropped once the owner is destroyed.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  /// Subscribes `fn`; returns an id for Remove.
  Id Add(Fn fn) { return Insert(std::move(fn), Handle{}, false); }
  /// Subscribes `fn` for as long as `owner` (a component or object) lives.
  template <class Owner>
  Id Add(Owner& owner, Fn fn) {
    return Insert(std::move(fn), owner.handle(), true);
  }
  template <class Owner>
  Id Add(Owner* owner, Fn fn) {
    return Insert(std::move(fn), owner->handle(), true);
  }
  void Remove(Id id) {
    for (auto& h : handlers_)
      if (h.id == id && !h.removed) {
        h.removed = true;
        h.removedAt = raiseSerial_;
      }
    for (auto& h : pending_)
      if (h.id == id) h.removed = true;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& h : handlers_)
      if (!h.removed) {
        h.removed = true;
        h.removedAt = raiseSerial_;
      }
    pending_.clear();
    if (depth_ == 0) Compact();
  }

  void Raise(Args... args) {
    if (handlers_.empty()) return;
    ++depth_;
    const uint64_t serial = ++raiseSerial_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      Handler& h = handlers_[i];
      if (h.hasOwner && !HandleTable::Alive(h.owner)) {
        h.removed = true;
        continue;
      }
      // Removal during this raise takes effect at the next one.
      if (h.removed && h.removedAt < serial) continue;
      h.fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  /// Live handlers, counting those added during a raise.
  size_t Count() const {
    size_t n = 0;
    for (auto& h : handlers_) n += (!h.removed && (!h.hasOwner || HandleTable::Alive(h.owner))) ? 1 : 0;
    for (auto& h : pending_) n += h.removed ? 0 : 1;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Handler {
    Id id;
    Fn fn;
    Handle owner;
    bool hasOwner;
    bool removed = false;
    uint64_t removedAt = 0;  // the latest raise begun when it was removed
  };

  Id Insert(Fn fn, Handle owner, bool hasOwner) {
    Id id = nextId_++;
    Handler h{id, std::move(fn), owner, hasOwner};
    // During a raise, appending could move the handler that is running; park it instead.
    if (depth_ > 0)
      pending_.push_back(std::move(h));
    else
      handlers_.push_back(std::move(h));
    return id;
  }
  void Compact() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    for (auto& h : pending_)
      if (!h.removed) handlers_.push_back(std::move(h));
    pending_.clear();
  }

  std::vector<Handler> handlers_;
  std::vector<Handler> pending_;
  Id nextId_ = 1;
  int depth_ = 0;
  uint64_t raiseSerial_ = 0;
};

}  // namespace tc
