/*
 * Adds the pizza kitchen's component classes to the shared type registry, each under a string that
 * matches its C++ class name exactly, odd capitals included.
 */
#include "kitchens/pizza/register.h"

#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"
#include "kitchens/pizza/pizza_receivers.h"

namespace tc {

void registerPizzaTypes() {
  Registry& r = Registry::get();
  r.add<PizzaManager>("PizzaManager");
  r.add<pizzaManager2>("pizzaManager2");
  r.add<PizaCollision>("PizaCollision");
  r.add<newPizaCol>("newPizaCol");
  r.add<doughcollisions>("doughcollisions");
  r.add<OvenCOLIDE>("OvenCOLIDE");
}

}  // namespace tc
