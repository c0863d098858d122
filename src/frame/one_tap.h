#pragma once
// One-tap play, for the youngest and for children who cannot drag: any tap in
// a kitchen does what the hand shows (interaction/one_tap.h). Off unless the
// preference "OneTap" is 1; the parents' corner switches it, and each tap reads it.
namespace tc {

inline constexpr const char* kOneTapPref = "OneTap";

// The preference as stored: off unless it is 1.
bool oneTapOn();

}  // namespace tc
