#pragma once
// Stepwise routines as C++20 coroutines: a function returning Routine that co_awaits waits.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tc {

struct RoutineState;

/// What a suspended routine waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep, Until };

/// The return type of a routine. Start it with Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

/// Identifies a started routine for StopRoutine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
void SetWait(RoutineState* s, WaitKind kind, double seconds, std::function<bool()> pred);
}

/// Awaitable: resume after `t` seconds of game time (stops while timeScale is 0).
struct Seconds {
  double t;
  explicit Seconds(double seconds) : t(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().state, WaitKind::GameSeconds, t, {}); }
  void await_resume() const noexcept {}
};
/// Awaitable: resume after `t` real seconds, whatever the time scale.
struct RealSeconds {
  double t;
  explicit RealSeconds(double seconds) : t(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().state, WaitKind::RealSeconds, t, {}); }
  void await_resume() const noexcept {}
};
/// Awaitable: resume in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().state, WaitKind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};
/// Awaitable: resume right after the next physics step.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h.promise().state, WaitKind::NextPhysicsStep, 0, {});
  }
  void await_resume() const noexcept {}
};
/// Awaitable: resume in the first routine phase, from the next frame on, where `pred` holds.
/// Name it before awaiting when the predicate captures anything with a destructor
/// (`Until ready([p] {...}); co_await ready;`): g++ 12 destroys temporaries of a co_await
/// expression twice, which frees such captures twice.
struct Until {
  std::function<bool()> pred;
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().state, WaitKind::Until, 0, pred); }
  void await_resume() const noexcept {}
};

}  // namespace tc
