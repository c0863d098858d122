#pragma once
namespace tc {
// Registers the ice-cream kitchen's manager and its drop receivers.
void registerIceCreamTypes();
}  // namespace tc
