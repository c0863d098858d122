/*
 * Publishes BurgerManager's fields and methods by name through the class builder, so that they can
 * be reached by string as well as from C++. It holds no game logic: the steps of the stove table
 * run in the methods bound here.
 */
#include "kitchens/burger/burger_manager.h"

namespace tc {

void BurgerManager::bind(ClassBuilder<BurgerManager>& c) {
  // The choice lists run in parallel and need the same order and length: patty 2 uses btns[2],
  // Item_Image_ch1[2] and, once cooked, backedKababs[2].
  c.field("stove", &BurgerManager::stove)
      .field("stoveSwitch", &BurgerManager::stoveSwitch)
      .field("pan", &BurgerManager::pan)
      .field("loadingback", &BurgerManager::loadingback)
      .field("bar", &BurgerManager::bar)
      .field("oil_jug", &BurgerManager::oil_jug)
      .field("grid", &BurgerManager::grid)
      .field("plate", &BurgerManager::plate)
      .field("nextBtn_forGrid", &BurgerManager::nextBtn_forGrid)
      .field("final_nextBtn", &BurgerManager::final_nextBtn)
      .field("oilParticles", &BurgerManager::oilParticles)
      .field("oilJug_hand", &BurgerManager::oilJug_hand)
      .field("kabab_hand", &BurgerManager::kabab_hand)
      .field("baked_pattie_hand", &BurgerManager::baked_pattie_hand)
      .field("fire", &BurgerManager::fire)
      .field("kabab_in_Pan", &BurgerManager::kabab_in_Pan)
      .field("table_burger", &BurgerManager::table_burger)
      .field("table_veg", &BurgerManager::table_veg)
      .field("kabab_pan_wala", &BurgerManager::kabab_pan_wala)
      .field("baked_kabab_in_Pan", &BurgerManager::baked_kabab_in_Pan)
      .field("baked_kabab_in_plate", &BurgerManager::baked_kabab_in_plate)
      .field("backedKababs", &BurgerManager::backedKababs)
      .field("item_pattie", &BurgerManager::item_pattie)
      .field("Item_Image_ch1", &BurgerManager::Item_Image_ch1)
      .field("btns", &BurgerManager::btns)
      .field("smokePuff", &BurgerManager::smokePuff)
      .field("steam", &BurgerManager::steam)
      .field("star", &BurgerManager::star)
      .field("FakeLoading_Panel", &BurgerManager::FakeLoading_Panel)
      .field("loadingBar", &BurgerManager::loadingBar)
      .field("finalParticles", &BurgerManager::finalParticles)
      .field("switchCount", &BurgerManager::switchCount);
  // PattieToOpen starts sceneClear through Invoke with that very string, so renaming the method
  // means changing both places. The private helpers, such as switchOn, fry and cooked, are left
  // out because their callers in the class use them directly.
  c.method("stove_switch_work", &BurgerManager::stove_switch_work)
      .method("index", &BurgerManager::index)
      .method("nextbtn_work", &BurgerManager::nextbtn_work)
      .method("nextBtnForVegetables", &BurgerManager::nextBtnForVegetables)
      .method("Home", &BurgerManager::Home)
      .method("oilDone", &BurgerManager::oilDone)
      .method("kababInPanDone", &BurgerManager::kababInPanDone)
      .method("PattieToOpen", &BurgerManager::PattieToOpen)
      .method("sceneClear", &BurgerManager::sceneClear)
      .method("fake", &BurgerManager::fake);
}

}  // namespace tc
