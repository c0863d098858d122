/*
 * Adds the kitchen's three behaviour types to the shared registry, each under its class name.
 */
#include "kitchens/cake/register.h"

#include "kitchens/cake/cake_manager.h"
#include "kitchens/cake/cake_receivers.h"

namespace tc {

void registerCakeTypes() {
  Registry& r = Registry::get();
  r.add<CakeManager>("CakeManager");
  r.add<CakeItemsCol>("CakeItemsCol");
  r.add<cakeCol>("cakeCol");
}

}  // namespace tc
