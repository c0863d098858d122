#pragma once
// The game's side of a headless run: what the script runner is given to look
// at the game with (screenshots and the dishes' photos, drawn off-screen; the
// banners' places; the hand watch's checks after every step; the hand guide
// for follow-hand). The command line's run and the soak test set up the same.
#include <memory>

#include "interaction/hand_guide.h"
#include "interaction/hand_watch.h"

namespace tc {

class Engine;
class ScriptRunner;
class OffscreenView;

class HeadlessGame {
 public:
  // With checks, every step also checks the tutorial hands (kit::HandWatch).
  HeadlessGame(Engine& engine, ScriptRunner& runner, const kit::HandGuide& guide, bool checks = true);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

 private:
  Engine& engine_;
  kit::HandWatch watch_;
  std::unique_ptr<OffscreenView> view_;
};

}  // namespace tc
