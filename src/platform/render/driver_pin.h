#pragma once
// Leak checking and the graphics driver. The driver (Mesa's libraries behind
// EGL and GLX) keeps allocations in its own globals and is unloaded again when
// SDL closes its video subsystem; the leak checker then finds that memory
// unreferenced and reports it from "<unknown module>", where no suppression
// can name it. In builds with the address sanitizer, this keeps the driver's
// libraries loaded until the process ends, so their memory stays reachable
// and anything they do leak is reported under their own names. Elsewhere it
// does nothing.
namespace tc {

// Call once a renderer exists (the driver is loaded by then).
void keepGraphicsDriverLoaded();

}  // namespace tc
