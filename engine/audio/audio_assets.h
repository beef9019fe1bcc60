#pragma once
// The "audio" asset kind: clips read from content/audio/<name>.json, their samples synthesised
// when first needed.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace tc {

class LoadContext;

/// Installs the provider of "audio" assets reading recipes under `contentDir`/audio. Each clip
/// is read once, when first asked for; recipe errors are logged with file and JSON path.
void RegisterAudioAssets(const std::string& contentDir);

/// Reads one recipe file into a clip that synthesises on first need; null when the file cannot
/// be read or parsed. Errors in its fields land in `ctx`, and the clip uses the safe values.
std::unique_ptr<AudioClip> LoadAudioClip(const std::string& path, const std::string& name, LoadContext& ctx);

}  // namespace tc
