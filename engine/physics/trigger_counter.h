#pragma once
// A small component that counts the contacts its object hears (test scenes, probes).
#include "engine/core/component.h"

namespace tc {

/// Counts trigger entries and exits and new solid collisions heard by its object.
class TriggerCounter : public Component {
  TC_COMPONENT(TriggerCounter, Component)
 public:
  int enters = 0;
  int exits = 0;
  int collisions = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("enters", &TriggerCounter::enters);
    d.Field("exits", &TriggerCounter::exits);
    d.Field("collisions", &TriggerCounter::collisions);
  }

  /// Counts one entry.
  void TriggerEnter(Collider2D& other) override;
  /// Counts one exit.
  void TriggerExit(Collider2D& other) override;
  /// Counts one new solid contact.
  void CollisionEnter(Collision2D& collision) override;
};

}  // namespace tc
