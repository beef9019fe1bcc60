#pragma once
// The hero build's fixture (shipped content, catalogue, a save store in memory), with a helper to
// place the arena's templates.
#include "../build/build_fixture.h"

namespace tc::test {

class ArenaTest : public HeroBuildTest {
 protected:
  SceneObject* Spawn(const char* templateName, Vec3 at) {
    auto* t = Assets::Find<ObjectTemplate>(templateName);
    EXPECT_NE(t, nullptr) << templateName;
    return t ? Instantiate(*t, at) : nullptr;
  }
};

}  // namespace tc::test
