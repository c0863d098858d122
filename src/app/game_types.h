#pragma once
namespace tc {
// Registers every component type of the engine and of the game (once per process).
void registerAllTypes();
}  // namespace tc
