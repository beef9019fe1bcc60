#pragma once
// Every scene change of the game goes through here, so the fading scene changer replaces one line.
#include <string>

namespace tc {

/// Leaves the current scene for `sceneName` at the end of this frame; game time runs again.
void ChangeScene(const std::string& sceneName);

}  // namespace tc
