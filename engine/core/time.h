#pragma once
// Game and real time of the current frame.

namespace tc {

/// Frame timing. Game code reads time only from here, never from the wall clock.
struct Time {
  /// Game seconds of this frame: real frame time times timeScale, clamped to kMaxFrameTime.
  static float frameTime;
  /// Real seconds of this frame, ignoring timeScale.
  static float realFrameTime;
  static float timeScale;
  /// Game seconds since the world started.
  static double time;
  /// Real seconds since the world started.
  static double realTime;
  static long frameCount;
  /// True while PhysicsStep callbacks and the world step run.
  static bool inPhysicsStep;

  static constexpr float kFixedDeltaTime = 0.02f;  // seconds of game time per physics step
  static constexpr float kMaxFrameTime = 0.1f;      // seconds
  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

  /// The step length of the current phase: kFixedDeltaTime inside physics steps, else frameTime.
  static float DeltaTime() { return inPhysicsStep ? kFixedDeltaTime : frameTime; }
  static void Reset();
};

}  // namespace tc
