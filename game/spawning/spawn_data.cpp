#include "game/spawning/spawn_data.h"

namespace tc {

TC_REGISTER_DATA_ASSET(SpawnData);

}  // namespace tc
