/*
 * Leaves the pizza kitchen with a click, loading the selection scene.
 */
#include "kitchens/pizza/pizza_manager.h"

#include "frame/loading.h"

namespace tc {

void PizzaManager::home() {
  kit::selectClick();
  Loading::LoadingScene("SelectionScene");
}

}  // namespace tc
