#include "app/game_types.h"

#include "app/engine_demo.h"
#include "platform/engine_types.h"
#include "platform/registry.h"

namespace tc {

void registerAllTypes() {
  registerEngineTypes();
  Registry& r = Registry::get();
  if (r.find("EngineDemo")) return;
  r.add<EngineDemo>("EngineDemo");
}

}  // namespace tc
