/*
 * Fills the shared Registry with component types, each under a name. The engine's types go in
 * first, then the game's, some added here and some by the register functions of their own folders.
 * Finding one game type already there marks the whole job as done.
 */
#include "app/game_types.h"

#include "ads/register.h"
#include "app/engine_demo.h"
#include "crosspromo/register.h"
#include "frame/ask_grown_up.h"
#include "frame/dish_photo.h"
#include "frame/loading.h"
#include "frame/main_menu.h"
#include "frame/parent_gate.h"
#include "frame/parents_corner.h"
#include "frame/parents_photos.h"
#include "frame/photo_album.h"
#include "frame/selection.h"
#include "frame/setting_popup.h"
#include "frame/splash.h"
#include "interaction/register.h"
#include "kitchens/burger/register.h"
#include "kitchens/cake/register.h"
#include "kitchens/icecream/register.h"
#include "kitchens/pizza/register.h"
#include "platform/engine_types.h"
#include "platform/registry.h"
#include "sound/bg_sound_controller.h"
#include "sound/sound_hooks.h"
#include "sound/sound_manager.h"
#include "sound/spoken_text.h"

namespace tc {

void registerAllTypes() {
  registerEngineTypes();
  Registry& r = Registry::get();
  // EngineDemo is the first type added below, so finding it means an earlier call came this far,
  // and the game's types are not added twice. Without its add, every call would register them
  // again. registerEngineTypes runs before this check, so a repeated call reaches it again.
  if (r.find("EngineDemo")) return;
  r.add<EngineDemo>("EngineDemo");
  // Sound
  r.add<SoundManager>("SoundManager");
  r.add<BgSoundController>("BgSoundController");
  r.add<Sound>("Sound");
  r.add<SoundForIceCream>("SoundForIceCream");
  r.add<SpokenText>("SpokenText");
  registerAdTypes();
  // Frame
  r.add<splash>("splash");
  r.add<Loading>("Loading");
  r.add<home>("home");
  r.add<_1MainMenu>("_1MainMenu");
  r.add<SelectionManager>("SelectionManager");
  r.add<modelSelection>("modelSelection");
  r.add<CarouselSwipe>("CarouselSwipe");
  r.add<SettingPopup>("SettingPopup");
  r.add<ParentGate>("ParentGate");
  r.add<AskGrownUp>("AskGrownUp");
  r.add<ParentsCorner>("ParentsCorner");
  r.add<ParentsPhotos>("ParentsPhotos");
  r.add<PhotoFlash>("PhotoFlash");
  r.add<PhotoAlbum>("PhotoAlbum");
  r.add<AlbumSwipe>("AlbumSwipe");
  r.add<AlbumFridge>("AlbumFridge");
  registerInteractionTypes();
  registerBurgerTypes();
  registerCakeTypes();
  registerPizzaTypes();
  registerIceCreamTypes();
  registerCrossPromoTypes();
}

}  // namespace tc
