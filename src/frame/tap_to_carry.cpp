#include "frame/tap_to_carry.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace tc {

void installTapToCarry(Engine& engine) {
  engine.input().tapToCarry = [&engine] { return engine.prefs().getInt(kTapToCarryPref, 1) != 0; };
}

}  // namespace tc
