#include "app/game_types.h"

#include "platform/engine_types.h"

namespace tc {

void registerAllTypes() { registerEngineTypes(); }

}  // namespace tc
