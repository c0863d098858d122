/*
 * The first object to wake claims the static pointer; a later copy's onDestroy leaves it alone,
 * since only the holder clears it.
 */
#include "sound/bg_sound_controller.h"

namespace tc {

BgSoundController* BgSoundController::instance = nullptr;

void BgSoundController::awake() {
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(&object());
}

void BgSoundController::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace tc
