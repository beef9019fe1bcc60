#pragma once
// The three campaign areas.
#include "engine/core/serialize.h"

namespace tc {

/// A campaign area; each has its own look, music and stages.
enum class Area { Swamp = 0, Mountain = 1, City = 2 };
TC_ENUM(Area, Swamp, Mountain, City)

}  // namespace tc
