#pragma once
namespace tc {
// Registers the burger kitchen's two managers and its receivers (its loading
// panel, "fakeLoading", is the kit's and registered with it).
void registerBurgerTypes();
}  // namespace tc
