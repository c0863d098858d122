#pragma once
namespace tc {
// Registers the cross-promotion manager and its tiles.
void registerCrossPromoTypes();
}  // namespace tc
