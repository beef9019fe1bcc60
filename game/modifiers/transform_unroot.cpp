/*
 * Reparents the object once; when the parent is itself a root, the object becomes one too.
 */
#include "game/modifiers/transform_unroot.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(TransformUnroot);

void TransformUnroot::FirstFrame() {
  SceneObject* parent = object().parent();
  if (!parent) return;
  object().SetParent(parent->parent(), true);
}

}  // namespace tc
