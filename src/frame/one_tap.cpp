/*
 * Reads the stored one-tap preference; a missing value counts as off.
 */
#include "frame/one_tap.h"

#include "platform/engine.h"
#include "platform/prefs.h"

namespace tc {

bool oneTapOn() { return engine().prefs().getInt(kOneTapPref, 0) == 1; }

}  // namespace tc
