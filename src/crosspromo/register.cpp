/*
 * Makes the manager and tile types known to the registry; a repeated call changes nothing.
 */
#include "crosspromo/register.h"

#include "crosspromo/cp_manager.h"
#include "crosspromo/load_cp.h"

namespace tc {

void registerCrossPromoTypes() {
  Registry& r = Registry::get();
  if (r.has<cpManager>()) return;
  r.add<cpManager>("cpManager");
  r.add<LoadCp>("LoadCp");
}

}  // namespace tc
