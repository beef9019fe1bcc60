#pragma once
// A copy of an object tree as text: names, tags, layers, active flags, local transforms, and every
// component's class, enabled flag and described fields. Two builds of one template compare equal
// only if they made the same tree with the same values and references.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace tc::test {

// `holder`'s path is cut from references, so copies built under different holders compare.
inline std::string DumpTree(const SceneObject& o, const SceneObject& holder, int depth = 0) {
  std::string out(static_cast<size_t>(depth) * 2, ' ');
  const Vec3 p = o.localPosition(), s = o.localScale();
  out += o.name + " tag=" + o.tag + " layer=" + std::to_string(o.layer) + " active=" + std::to_string(o.activeSelf()) +
         " pos=" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
         " rot=" + std::to_string(o.localRotation()) + " scale=" + std::to_string(s.x) + "," + std::to_string(s.y) +
         "," + std::to_string(s.z) + "\n";
  std::string cut = holder.Path();
  for (auto& c : o.components()) {
    std::string fields = SaveFields(c->Type(), c.get()).dump();
    for (size_t at = fields.find(cut); at != std::string::npos; at = fields.find(cut, at)) fields.replace(at, cut.size(), "~");
    out += std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + c->Type().name + " enabled=" +
           std::to_string(c->IsEnabled()) + " " + fields + "\n";
  }
  for (const SceneObject* child : o.children()) out += DumpTree(*child, holder, depth + 1);
  return out;
}

}  // namespace tc::test
