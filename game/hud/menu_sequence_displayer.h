#pragma once
// Opens and closes a menu as a list of staggered fades, on real time.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "game/hud/menu_sequence.h"

namespace tc {

/// Plays its sequences in list order, each `startNext` real seconds after the previous one
/// began. Only opacity changes; the groups' switches are left to the layout.
class MenuSequenceDisplayer : public Component {
  TC_COMPONENT(MenuSequenceDisplayer, Component)
  std::vector<MenuSequence> sequences;
  /// Real seconds between two opacity updates, and the fade time each update advances.
  float fadeStep = 0.02f;
  /// Opens on the first frame.
  bool startOnStart = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("sequences", &MenuSequenceDisplayer::sequences);
    d.Field("fadeStep", &MenuSequenceDisplayer::fadeStep);
    d.Field("startOnStart", &MenuSequenceDisplayer::startOnStart);
    d.Method("Open", &MenuSequenceDisplayer::Open);
    d.Method("Close", &MenuSequenceDisplayer::Close);
  }

  void FirstFrame() override;

  /// Snaps every sequence to its start and plays the opening.
  void Open();
  /// Plays the closing from wherever the groups are; nothing is reset first.
  void Close();

  /// The step in force: `fadeStep`, or the default when the data gives none above 0.
  float Step() const;
  static constexpr float kDefaultFadeStep = 0.02f;

 private:
  Routine BeginSequences();
  Routine EndSequences();
  /// One sequence from `from` to `to`; stops one step short of `to`.
  Routine Fade(size_t index, bool forward);
  Routine Play(bool forward);
};

}  // namespace tc
