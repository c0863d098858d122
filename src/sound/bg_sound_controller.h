#pragma once
// Keeps the first background-music object alive across scene loads; the copies
// that later scenes bring remove themselves, so the music never restarts.
#include "platform/behaviour.h"

namespace tc {

class BgSoundController : public Behaviour {
 public:
  static BgSoundController* instance;
  static BgSoundController* Instance() { return instance; }
  void awake() override;
  void onDestroy() override;
};

}  // namespace tc
