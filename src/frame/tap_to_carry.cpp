/*
 * Answers whether tap-to-carry is on, with one shared test for direct callers and for the callback
 * given to the input.
 */
#include "frame/tap_to_carry.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace tc {

namespace {
// A preference never stored falls back to 1, so it counts as on.
bool storedOn(const Prefs& prefs) { return prefs.getInt(kTapToCarryPref, 1) != 0; }
}  // namespace

bool tapToCarryOn() { return storedOn(engine().prefs()); }

void installTapToCarry(Engine& engine) {
  engine.input().tapToCarry = [&engine] { return storedOn(engine.prefs()); };
}

}  // namespace tc
