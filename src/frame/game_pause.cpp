/*
 * Holds the game by saving and overwriting shared state, so pause and resume must alternate on one
 * object, and nested objects must resume in reverse order.
 */
#include "frame/game_pause.h"

#include "frame/game_manager.h"
#include "platform/engine.h"
#include "sound/sound_manager.h"

namespace tc {

void GamePause::pause() {
  savedTimeScale_ = engine().time().timeScale;
  engine().setTimeScale(0);
  GameManager& gm = GameManager::Instance();
  savedForUI_ = gm.ForUI;
  gm.ForUI = true;
  muted_.clear();
  if (SoundManager* s = SoundManager::instance) {
    std::vector<Ref<AudioSource>> held = s->ExtraSound;
    held.push_back(s->loopSource);
    for (auto& src : held)
      if (src) {
        // The volume is saved before it is zeroed; resume skips a source that is gone by then.
        muted_.emplace_back(src, src->volume);
        src->setVolume(0);
      }
  }
}

void GamePause::resume() {
  for (auto& [src, volume] : muted_)
    if (src) src->setVolume(volume);
  muted_.clear();
  GameManager::Instance().ForUI = savedForUI_;
  engine().setTimeScale(savedTimeScale_);
}

}  // namespace tc
