/*
 * Makes the ice-cream kitchen's manager and its drop receiver known to the shared registry by
 * name.
 */
#include "kitchens/icecream/register.h"

#include "kitchens/icecream/icecream_manager.h"
#include "kitchens/icecream/icecream_receivers.h"

namespace tc {

void registerIceCreamTypes() {
  Registry& r = Registry::get();
  r.add<IceCream_Manager>("IceCream_Manager");
  r.add<IceCreamCollisions>("IceCreamCollisions");
}

}  // namespace tc
