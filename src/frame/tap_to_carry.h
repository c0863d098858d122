#pragma once
// One-finger play for the youngest: a tap on a piece and a tap where it goes
// carry it there as a drag would (platform/input.h). On unless the preference
// "TapToCarry" is 0; the parents' corner switches it, and each tap reads it.
namespace tc {

class Engine;

inline constexpr const char* kTapToCarryPref = "TapToCarry";

// The preference as stored: on unless it is 0.
bool tapToCarryOn();

// Lets the engine's input ask the preference at each tap.
void installTapToCarry(Engine& engine);

}  // namespace tc
