#include "platform/render/driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <initializer_list>
#endif

namespace tc {

#if defined(__SANITIZE_ADDRESS__)
namespace {
bool isDriverLibrary(const char* path) {
  for (const char* part : {"/dri/", "_mesa.so", "libgallium", "libglapi.so", "libLLVM"})
    if (std::strstr(path, part)) return true;
  return false;
}
}  // namespace

void keepGraphicsDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // NOLOAD only takes another reference to a library already there; NODELETE keeps it.
        if (info->dlpi_name && isDriverLibrary(info->dlpi_name))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void keepGraphicsDriverLoaded() {}
#endif

}  // namespace tc
