#pragma once
namespace tc {
// Registers the cake kitchen's manager, receivers and loading panel.
void registerCakeTypes();
}  // namespace tc
