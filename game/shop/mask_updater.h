#pragma once
// Sprite masks shaped like the hero's equipped parts, so an effect can be kept to the hero.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace tc {

class SpriteMask;

/// Each mask's object is named after the hero piece it covers. Setup shapes every mask as the
/// equipped part's sprite for that piece and enables it; Deactivate disables them, shapes kept.
class MaskUpdater : public Component {
  TC_COMPONENT(MaskUpdater, Component)
  std::vector<Ref<SpriteMask>> headSpriteMasks;
  std::vector<Ref<SpriteMask>> bodySpriteMasks;
  std::vector<Ref<SpriteMask>> armsSpriteMasks;
  std::vector<Ref<SpriteMask>> legsSpriteMasks;
  std::string headCode = "head";  // save-store slots of the four parts
  std::string bodyCode = "body";
  std::string armsCode = "arms";
  std::string legsCode = "legs";
  std::string atlasCode = "atlas";  // the slot that holds the skin atlas's name

  template <class D>
  static void Describe(D& d) {
    d.Field("headSpriteMasks", &MaskUpdater::headSpriteMasks);
    d.Field("bodySpriteMasks", &MaskUpdater::bodySpriteMasks);
    d.Field("armsSpriteMasks", &MaskUpdater::armsSpriteMasks);
    d.Field("legsSpriteMasks", &MaskUpdater::legsSpriteMasks);
    d.Field("headCode", &MaskUpdater::headCode);
    d.Field("bodyCode", &MaskUpdater::bodyCode);
    d.Field("armsCode", &MaskUpdater::armsCode);
    d.Field("legsCode", &MaskUpdater::legsCode);
    d.Field("atlasCode", &MaskUpdater::atlasCode);
    d.Method("Setup", &MaskUpdater::Setup);
    d.Method("Deactivate", &MaskUpdater::Deactivate);
  }

  void Setup();
  void Deactivate();
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/render/sprite_mask.h"
