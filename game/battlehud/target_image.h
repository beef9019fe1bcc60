#pragma once
// Marks the fill image of one block of a bar.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class Image;

/// On a bar's block template: the image whose fill shows the block's share of the stat.
class TargetImage : public Component {
  TC_COMPONENT(TargetImage, Component)
  Ref<Image> target;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &TargetImage::target);
  }
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/image.h"
