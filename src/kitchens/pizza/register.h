#pragma once
namespace tc {
// Registers the pizza kitchen's two managers and its four receivers.
void registerPizzaTypes();
}  // namespace tc
