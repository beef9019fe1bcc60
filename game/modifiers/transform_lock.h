#pragma once
// Pins chosen axes of an object's position, to fixed or once-drawn random values.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

/// Locks the world position on the chosen axes: on the first frame (`initial`) and again every
/// physics step (`continuous`), at `lockPos` or, with `random`, at values drawn once between
/// `minPos` and `maxPos`.
class TransformLock : public Component {
  TC_COMPONENT(TransformLock, Component)
  Vec3 lockPos;
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  bool initial = true;
  bool continuous = true;
  bool random = false;
  Vec3 minPos;
  Vec3 maxPos;

  template <class D>
  static void Describe(D& d) {
    d.Field("lockPos", &TransformLock::lockPos);
    d.Field("lockX", &TransformLock::lockX);
    d.Field("lockY", &TransformLock::lockY);
    d.Field("lockZ", &TransformLock::lockZ);
    d.Field("initial", &TransformLock::initial);
    d.Field("continuous", &TransformLock::continuous);
    d.Field("random", &TransformLock::random);
    d.Field("minPos", &TransformLock::minPos);
    d.Field("maxPos", &TransformLock::maxPos);
    d.Field("randomPos", &TransformLock::randomPos);
  }

  /// Remembers the start position and, with `initial`, locks (drawing the random values).
  void FirstFrame() override;
  /// Locks again, with `continuous`.
  void PhysicsStep() override;

 private:
  Vec3 randomPos;  // the values drawn (the start position on axes never drawn)
};

}  // namespace tc
