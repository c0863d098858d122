/*
 * Leaves the kitchen through two methods bound by name, each clicking before it loads its scene.
 */
#include "kitchens/icecream/icecream_manager.h"

#include "frame/loading.h"

namespace tc {

void IceCream_Manager::home() {
  kit::selectClick();
  Loading::LoadingScene("MainMenu");
}

void IceCream_Manager::final_btn_Home() {
  kit::selectClick();
  Loading::LoadingScene("Selection");
}

}  // namespace tc
