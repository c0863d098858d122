#pragma once
// Methods that animation clips call by name to play a sound on a given frame.
// Each plays one cheer sound (or controls the loop source) of the scene's sound service.
#include "platform/behaviour.h"

namespace tc {

class Sound : public Behaviour {
 public:
  void pouringLiQuid();
  void Selection();
  void copVeg();
  void addSugar();
  void addOil();
  void addFlour();
  void addEgg();
  void drop();
  void grinder();
  void grinderStop();
  void creamDrop();
  void adsalt();
  void blend();
  void Stop_blend();
  void frying();
  void ata();
  void liquid();
  void dinggg();
  void ketchup();
  void chop();
  void cheese();
  void Stop_cheese();
  void eat();
  static void bind(ClassBuilder<Sound>& c);
};

class SoundForIceCream : public Behaviour {
 public:
  void addSugar();
  void addOil();
  void addFlour();
  void addEgg();
  void drop();
  void grinder();
  void ketchup();
  void buttCubes();
  void grinderStop();
  static void bind(ClassBuilder<SoundForIceCream>& c);
};

}  // namespace tc
