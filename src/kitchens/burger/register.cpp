/*
 * Adds the kitchen's five types to the shared Registry, each under a string that repeats its class
 * name exactly; nothing is created here.
 */
#include "kitchens/burger/register.h"

#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/burger_receivers.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

void registerBurgerTypes() {
  Registry& r = Registry::get();
  r.add<BurgerManager>("BurgerManager");
  r.add<vegetablesManager>("vegetablesManager");
  r.add<burgerCollisions>("burgerCollisions");
  r.add<vegColl>("vegColl");
  r.add<burgeritemcol>("burgeritemcol");
}

}  // namespace tc
