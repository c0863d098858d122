#pragma once
namespace tc {
// Registers the cake kitchen's manager and receivers (its loading panel,
// "fake", is the kit's and registered with it).
void registerCakeTypes();
}  // namespace tc
