#pragma once
// Dresses a whole decoration (menu or run) in one area's look and starts its music.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class SpriteRenderer;
class AudioSource;

/// Scenery of a screen: every background and ground renderer takes one area's sprites and
/// `bgm` plays that area's music. The area is the current one, or a random one with `random`.
class DecorBgChanger : public Component {
  TC_COMPONENT(DecorBgChanger, Component)
  std::vector<Ref<SpriteRenderer>> backgrounds;
  std::vector<Ref<SpriteRenderer>> grounds;
  Ref<AudioSource> bgm;
  bool main = false;  // menu music rather than battle music
  bool random = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("backgrounds", &DecorBgChanger::backgrounds);
    d.Field("grounds", &DecorBgChanger::grounds);
    d.Field("bgm", &DecorBgChanger::bgm);
    d.Field("main", &DecorBgChanger::main);
    d.Field("random", &DecorBgChanger::random);
  }

  /// Picks the area, dresses the renderers and starts the music.
  void FirstFrame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
