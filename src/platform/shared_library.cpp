#include "platform/shared_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace tc {

#ifndef __EMSCRIPTEN__

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::vector<std::string>& names, std::string& error) {
  std::string tried;
  for (const std::string& n : names) {
    if (void* h = dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL))
      return std::unique_ptr<SharedLibrary>(new SharedLibrary(h, n));
    const char* why = dlerror();
    tried += (tried.empty() ? "" : "; ") + (why ? std::string(why) : n + ": cannot be opened");
  }
  error = names.empty() ? "no library named" : tried;
  return nullptr;
}

// Closing would unmap code that threads or atexit handlers of the library may
// still run; the process ends soon after anyway.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::find(const char* symbol) const { return dlsym(handle_, symbol); }

#else  // the browser links everything into one module: nothing is opened

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::vector<std::string>&, std::string& error) {
  error = "the browser build opens no shared libraries";
  return nullptr;
}
SharedLibrary::~SharedLibrary() = default;
void* SharedLibrary::find(const char*) const { return nullptr; }

#endif

}  // namespace tc
