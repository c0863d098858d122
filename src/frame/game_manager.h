#pragma once
// The process-wide game record: created on first use, never destroyed, never
// reset. Fields are read and written directly, in the order the game declares them.
#include <cstdint>

namespace tc {

class GameManager {
 public:
  static GameManager& Instance() {
    static GameManager instance;
    return instance;
  }

  bool Tapped = false;
  bool ForUI = false;  // busy latch: Play and the settings button ignore presses while set
  bool Timer = false;
  bool Tutorial = false;
  int32_t SelectedLevel = 10;
  int32_t SelectedCharacter = -1;
  bool NoBurn = false;
  bool QucikCooking = false;
  int32_t SelectedCharater = 0;  // the chosen dish: 0 burger, 1 cake, 2 ice cream, 3 pizza
  bool isChallengeMode = false;
  int32_t selected_Pattie = 0;
  int32_t selected_Cheese = 0;
  int32_t selectedCone = 0;
  int32_t selectedCone2 = 0;
  int32_t selectedKetchup = 0;
  bool mainmenu = false;
  bool selection = false;

 private:
  GameManager() = default;
};

}  // namespace tc
