/*
 * Turns the method names in animation clips into sounds. Nearly every hook passes a fixed index to
 * one or loop, which look the clip up in the current scene's cheer list through sounds().
 * Selection plays a named clip instead, and the stop hooks silence the shared loop source. An
 * index works only where the scene's list is long enough; otherwise the lookup throws.
 */
#include "sound/sound_hooks.h"

#include "sound/sound_manager.h"

namespace tc {

namespace {
void one(int k) { sounds().playCheer(k); }
// There is a single loop source, so a new loop replaces the running one and sounds until a stop
// hook is called.
void loop(int k) { sounds().loopCheer(k); }
}  // namespace

void Sound::pouringLiQuid() { one(2); }
void Sound::Selection() { sounds().PlayEffect(sounds().SelectClick); }
void Sound::copVeg() { one(6); }
void Sound::addSugar() { one(1); }
void Sound::addOil() { one(2); }
void Sound::addFlour() { one(3); }
void Sound::addEgg() { one(4); }
void Sound::drop() { one(7); }
void Sound::grinder() { loop(10); }
// Stops whichever loop is running, not just the grinder's; Stop_blend and Stop_cheese do the same.
void Sound::grinderStop() { sounds().StopLoop(); }
void Sound::creamDrop() { one(14); }
void Sound::adsalt() { one(7); }
void Sound::blend() { loop(8); }
void Sound::Stop_blend() { sounds().StopLoop(); }
void Sound::frying() { one(9); }
void Sound::ata() { one(10); }
void Sound::liquid() { one(11); }
void Sound::dinggg() { one(12); }
void Sound::ketchup() { one(13); }
void Sound::chop() { one(15); }
void Sound::cheese() { loop(16); }
void Sound::Stop_cheese() { sounds().StopLoop(); }
void Sound::eat() { one(24); }

void Sound::bind(ClassBuilder<Sound>& c) {
  // The strings are what clips look up, so they must keep their exact spelling; a C++ method can
  // be renamed as long as its string stays.
  c.method("pouringLiQuid", &Sound::pouringLiQuid)
      .method("Selection", &Sound::Selection)
      .method("copVeg", &Sound::copVeg)
      .method("addSugar", &Sound::addSugar)
      .method("addOil", &Sound::addOil)
      .method("addFlour", &Sound::addFlour)
      .method("addEgg", &Sound::addEgg)
      .method("drop", &Sound::drop)
      .method("grinder", &Sound::grinder)
      .method("grinderStop", &Sound::grinderStop)
      .method("creamDrop", &Sound::creamDrop)
      .method("adsalt", &Sound::adsalt)
      .method("blend", &Sound::blend)
      .method("Stop_blend", &Sound::Stop_blend)
      .method("frying", &Sound::frying)
      .method("ata", &Sound::ata)
      .method("liquid", &Sound::liquid)
      .method("dinggg", &Sound::dinggg)
      .method("ketchup", &Sound::ketchup)
      .method("chop", &Sound::chop)
      .method("cheese", &Sound::cheese)
      .method("Stop_cheese", &Sound::Stop_cheese)
      .method("eat", &Sound::eat);
}

// Hooks that share a name with Sound use other indices here, such as 11 against 1 for addSugar, so
// swapping the two classes on an object changes what is heard.
void SoundForIceCream::addSugar() { one(11); }
void SoundForIceCream::addOil() { one(6); }
void SoundForIceCream::addFlour() { one(9); }
void SoundForIceCream::addEgg() { one(8); }
void SoundForIceCream::drop() { one(12); }
void SoundForIceCream::grinder() { loop(5); }
void SoundForIceCream::ketchup() { one(10); }
void SoundForIceCream::buttCubes() { one(7); }
void SoundForIceCream::grinderStop() { sounds().StopLoop(); }

void SoundForIceCream::bind(ClassBuilder<SoundForIceCream>& c) {
  c.method("addSugar", &SoundForIceCream::addSugar)
      .method("addOil", &SoundForIceCream::addOil)
      .method("addFlour", &SoundForIceCream::addFlour)
      .method("addEgg", &SoundForIceCream::addEgg)
      .method("drop", &SoundForIceCream::drop)
      .method("grinder", &SoundForIceCream::grinder)
      .method("ketchup", &SoundForIceCream::ketchup)
      .method("buttCubes", &SoundForIceCream::buttCubes)
      .method("grinderStop", &SoundForIceCream::grinderStop);
}

}  // namespace tc
