#pragma once
namespace tc {
// Registers the draggable pieces, pointer controls, the kit's panels and its demo.
void registerInteractionTypes();
}  // namespace tc
